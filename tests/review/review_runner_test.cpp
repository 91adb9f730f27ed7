#include "fake_analyser.h"
#include "notation/pgn.h"
#include "review/review_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace korvane::review;

namespace {

ReviewedGame shortGame() {
    PgnReading r = readPgn("1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 *");
    return reviewedGameFrom(r.game->board, r.game->start);
}

// Answers every position with the same line, after a pause that ends early on cancel.
class SlowAnalyser : public PositionAnalyser {
public:
    explicit SlowAnalyser(std::chrono::milliseconds pause) : _pause(pause) {}
    std::optional<AnalysisLine> analyse(const PositionTask& task, const AnalysisLimits&) override {
        EXPECT_EQ(task.startFen, STANDARD_START_FEN);
        const auto until = std::chrono::steady_clock::now() + _pause;
        while (std::chrono::steady_clock::now() < until) {
            if (_cancel.load()) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return AnalysisLine{Score::fromCentipawns(20), {"a2a3"}};
    }

    void cancel() override { _cancel.store(true); }

private:
    std::chrono::milliseconds _pause;
    std::atomic<bool> _cancel{false};
};

void waitUntil(const ReviewRunner& runner, bool (*done)(const ReviewRunner&)) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done(runner) && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

TEST(ReviewRunner, AnalysesEveryPositionOnItsThreads) {
    ReviewRunner runner(
        shortGame(), [] { return std::make_unique<SlowAnalyser>(std::chrono::milliseconds(1)); },
        {}, 3);
    waitUntil(runner, [](const ReviewRunner& r) { return r.finished(); });
    ASSERT_TRUE(runner.finished());
    EXPECT_EQ(runner.analysed(), runner.total());
    const GameReview review = runner.review();
    ASSERT_EQ(review.moves.size(), 6u);
    for (const Score& s : review.scores) {
        EXPECT_EQ(s, Score::fromCentipawns(20));
    }
}

TEST(ReviewRunner, ACancelStopsTheSearchesAndKeepsWhatWasFound) {
    ReviewRunner runner(
        shortGame(), [] { return std::make_unique<SlowAnalyser>(std::chrono::seconds(30)); }, {},
        2);
    runner.cancel();
    EXPECT_TRUE(runner.finished());
    EXPECT_TRUE(runner.cancelled());
    EXPECT_LT(runner.analysed(), runner.total());
    EXPECT_EQ(runner.review().moves.size(), 6u);  // a review of what is known still reads
}

TEST(ReviewRunner, ClosingDuringAReviewJoinsItsThreads) {
    auto runner = std::make_unique<ReviewRunner>(
        shortGame(), [] { return std::make_unique<SlowAnalyser>(std::chrono::seconds(30)); },
        AnalysisLimits{}, 4);
    runner.reset();  // the window closed: nothing waits 30 s, nothing is left running
    SUCCEED();
}
