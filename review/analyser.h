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
};

// How long each position is analysed: a fixed depth, or a fixed time (milliseconds);
// when both are set the first reached ends the search.
struct AnalysisLimits {
    int depth      = 0;
    int movetimeMs = 0;
};

// What the game's own review gives each position with its strong search: depth 16, or
// 600 ms where that takes longer, so that a 40-move game is reviewed in about 10 s on two
// cores (the review bench measures it).
inline constexpr AnalysisLimits GAME_REVIEW_LIMITS{16, 600};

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
