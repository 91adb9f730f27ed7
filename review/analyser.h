#pragma once

#include "review/score.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane::review {

// One line of an engine's analysis: its score from white's side and its moves in
// coordinate text ("e2e4", "e7e8n"), best move first.
struct AnalysisLine {
    Score score;
    std::vector<std::string> moves;
    int depth = 0;  // the depth the search finished, when the engine tells it (0: unknown)
    // The score of the move the game played from this position, found to the same depth
    // as the best line (the review's own method fills it in; see ReviewRunner). Without it
    // a move is judged by the next position's own score.
    std::optional<Score> played;
    // When a deeper look replaced the first one (see AnalysisLimits::verifyDepth): the
    // first search's score of the position, its best move and the played move's score.
    struct FirstLook {
        Score score;
        std::string bestMove;
        Score played;
    };
    std::optional<FirstLook> firstLook;
};

// How each position is analysed: a fixed depth, or a fixed time (milliseconds); when both
// are set the first reached ends the search.
struct AnalysisLimits {
    int depth      = 0;
    int movetimeMs = 0;
    // Judge every move inside one search depth: the played move is scored by searching the
    // position after it one ply less deep than its own position, right after it on the
    // same engine, so both sides of the comparison see equally far.
    bool pairMoves = false;
    // With pairMoves: a move that loses at least verifyFromLoss points of Win% by the
    // paired scores (and is not excused as a move in a game already decided) is searched
    // again, position and move, verifyDepth plies deeper and with verifyTimeFactor times
    // the move time, before it is classed, and judged by both looks (combinedClass); 0:
    // never.
    int verifyDepth       = 0;
    int verifyTimeFactor  = 1;
    double verifyFromLoss = 10.0;
};

// What the game's own review gives each position with its strong search: depth 16, or
// 600 ms where that takes longer, with the moves judged in pairs and every move that
// seems to lose 7 points or more searched again 6 plies deeper (for at most 6 s), so that
// the near-mistakes whose refutation lies deeper are looked at too. Measured against a
// much stronger engine by scripts/review-quality; the review bench measures the time.
inline constexpr AnalysisLimits GAME_REVIEW_LIMITS{16, 600, true, 6, 10, 7.0};

// One position of a game to analyse: its FEN, and the game's start with the coordinate
// moves that led to it, so that an engine can see repetitions.
struct PositionTask {
    std::string fen;
    std::string startFen;
    std::vector<std::string> moves;
};

// What the review asks of an engine: the best line of one position. `analyse` runs on a
// worker thread and returns nothing when it was cancelled before a line was found;
// `cancel` may come from any thread, ends the running analysis soon and every later one.
// One analyser serves one thread.
class PositionAnalyser {
public:
    virtual ~PositionAnalyser()                                               = default;
    virtual std::optional<AnalysisLine> analyse(const PositionTask& task,
                                                const AnalysisLimits& limits) = 0;
    virtual void cancel()                                                     = 0;
};

}  // namespace korvane::review
