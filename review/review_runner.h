#pragma once

#include "review/analyser.h"
#include "review/game_review.h"
#include "review/reviewed_game.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace korvane::review {

// Analyses every position of a game on worker threads of its own, from the first position
// on, so that a caller polling it once a frame can draw the graph as it fills in and never
// waits: each thread takes the next few positions not yet taken, with an analyser of its
// own, so that its table is warm from the position before.
// Cancelling (or destroying the runner) stops the searches and joins the threads; what
// was analysed stays readable.
class ReviewRunner {
public:
    using AnalyserFactory = std::function<std::unique_ptr<PositionAnalyser>()>;

    ReviewRunner(ReviewedGame game,
                 AnalyserFactory makeAnalyser,
                 AnalysisLimits limits,
                 int threads);
    ~ReviewRunner();
    ReviewRunner(const ReviewRunner&)            = delete;
    ReviewRunner& operator=(const ReviewRunner&) = delete;

    // Asks every search to stop and waits for the threads.
    void cancel();
    // Every position analysed (or the runner was cancelled and its threads have ended).
    bool finished() const { return _running.load(std::memory_order_acquire) == 0; }
    bool cancelled() const { return _cancel.load(std::memory_order_acquire); }
    // Positions with an answer so far, and all positions.
    std::size_t analysed() const { return _done.load(std::memory_order_acquire); }
    std::size_t total() const { return _game.fens.size(); }

    const ReviewedGame& game() const { return _game; }
    // The analyses so far, one entry per position (empty where none has come yet).
    std::vector<std::optional<AnalysisLine>> analyses() const;
    // The review over what is known so far.
    GameReview review() const { return buildReview(_game, analyses()); }

private:
    // A worker takes this many neighbouring positions at a time, in order: each search then
    // starts from a table that holds the position before it and the one after its move.
    static constexpr std::size_t POSITIONS_PER_TAKE = 4;

    void work(PositionAnalyser* analyser);
    // Analyses position `i` (and judges its move); false when the runner was cancelled.
    bool analysePosition(PositionAnalyser* analyser, std::size_t i);
    bool stopped() const { return _cancel.load(std::memory_order_acquire); }
    PositionTask task(std::size_t i) const;
    // The score of the game's move `i` searched as deep as `line`, the best line of its
    // position; nothing when cancelled.
    std::optional<Score> playedScore(PositionAnalyser& analyser,
                                     std::size_t i,
                                     const AnalysisLine& line,
                                     const AnalysisLimits& limits) const;
    bool worthVerifying(std::size_t i, const AnalysisLine& line) const;
    void publish(std::size_t i, const std::optional<AnalysisLine>& line);

    const ReviewedGame _game;
    const AnalysisLimits _limits;
    std::atomic<bool> _cancel{false};
    std::atomic<std::size_t> _next{0};
    std::atomic<std::size_t> _done{0};
    std::atomic<int> _running{0};
    mutable std::mutex _lock;
    std::vector<std::optional<AnalysisLine>> _analyses;         // guarded by _lock
    std::vector<std::unique_ptr<PositionAnalyser>> _analysers;  // one per thread
    std::vector<std::thread> _threads;
};

}  // namespace korvane::review
