#include "fake_analyser.h"
#include "notation/pgn.h"
#include "review/review_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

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

// Answers each position by its place in the game and the depth asked, as an engine whose
// view changes with depth would, and notes every request in order.
class DepthAnalyser : public PositionAnalyser {
public:
    using Script = std::function<AnalysisLine(std::size_t position, int depth)>;
    DepthAnalyser(Script script, std::vector<std::pair<std::size_t, int>>* asked)
        : _script(std::move(script)), _asked(asked) {}
    std::optional<AnalysisLine> analyse(const PositionTask& task,
                                        const AnalysisLimits& limits) override {
        _asked->emplace_back(task.moves.size(), limits.depth);
        AnalysisLine line = _script(task.moves.size(), limits.depth);
        line.depth        = limits.depth;
        return line;
    }
    void cancel() override {}

private:
    Script _script;
    std::vector<std::pair<std::size_t, int>>* _asked;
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

TEST(ReviewRunner, JudgesEachMoveAsDeepAsItsBestLineAndLooksAgainAtAnApparentBlunder) {
    // 1. e4 e5 2. Qg4 Qh4 3. Nf3 Qxg4. 1. e4 loses 8 points of Win% against 1. d4 (looked
    // at again: 7 or more), 1... e5 loses 6 (not). At depth 16 the engine thinks 2. Qh5
    // wins (a spike that depth 20 takes back, so 2. Qg4 is no blunder); 2... Qh4 and
    // 3. Nf3 really drop the queen at every depth. The position after a move, asked one
    // ply less deep, scores the move.
    PgnReading r = readPgn("1. e4 e5 2. Qg4 Qh4 3. Nf3 Qxg4 *");
    std::vector<std::pair<std::size_t, int>> asked;
    auto script = [](std::size_t position, int depth) -> AnalysisLine {
        switch (position) {
        case 0:
            return {Score::fromCentipawns(30), {"d2d4"}};
        case 1:
            return depth == 16 ? AnalysisLine{Score::fromCentipawns(30), {"g8f6"}}
                               : AnalysisLine{Score::fromCentipawns(-60), {"e7e5"}};
        case 2:
            return depth == 15  ? AnalysisLine{Score::fromCentipawns(95), {"d1h5"}}
                   : depth < 20 ? AnalysisLine{Score::fromCentipawns(400), {"d1h5"}}
                                : AnalysisLine{Score::fromCentipawns(30), {"g1f3"}};
        case 3:
            return {Score::fromCentipawns(20), {"g8f6"}};
        case 4:
            return {Score::fromCentipawns(900), {"g4h4"}};
        case 5:
            return {Score::fromCentipawns(-900), {"h4g4"}};
        default:
            return {Score::fromCentipawns(-900), {"f3e5"}};
        }
    };
    ReviewRunner runner(
        reviewedGameFrom(r.game->board, r.game->start),
        [&] { return std::make_unique<DepthAnalyser>(script, &asked); },
        AnalysisLimits{16, 0, true, 4, 4, 7.0}, 1);
    waitUntil(runner, [](const ReviewRunner& r) { return r.finished(); });
    const GameReview review = runner.review();
    ASSERT_EQ(review.moves.size(), 6u);
    EXPECT_EQ(review.moves[0].judgement.moveClass, MoveClass::Inaccuracy);
    EXPECT_EQ(review.moves[1].judgement.moveClass, MoveClass::Inaccuracy);
    EXPECT_EQ(review.moves[2].judgement.moveClass, MoveClass::Mistake);  // not confirmed
    EXPECT_EQ(review.moves[2].judged, Score::fromCentipawns(20));
    EXPECT_EQ(review.scores[2], Score::fromCentipawns(30));              // the deeper view is shown
    EXPECT_EQ(review.moves[3].judgement.moveClass, MoveClass::Blunder);  // 2... Qh4??
    EXPECT_EQ(review.moves[4].judgement.moveClass, MoveClass::Blunder);  // 3. Nf3??
    EXPECT_EQ(review.moves[4].bestSan, "Qxh4");

    // The played move that was the best line's own (3... Qxg4) needed no search of its own.
    const std::vector<std::pair<std::size_t, int>> expected = {
        {0, 16}, {1, 15}, {0, 20}, {1, 19}, {1, 16}, {2, 15}, {2, 16}, {3, 15}, {2, 20}, {3, 19},
        {3, 16}, {4, 15}, {3, 20}, {4, 19}, {4, 16}, {5, 15}, {4, 20}, {5, 19}, {5, 16}, {6, 16}};
    EXPECT_EQ(asked, expected);
}
