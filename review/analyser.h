#pragma once

#include "review/score.h"

#include <atomic>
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

// What the review asks of an engine: the best line of one position, given as a FEN and
// the FENs of the positions before it in the game (oldest first, for repetitions). Runs on
// a worker thread; returns nothing when `cancel` is raised before a line is found, and
// must then return soon. One analyser serves one thread.
class PositionAnalyser {
public:
    virtual ~PositionAnalyser()                                                  = default;
    virtual std::optional<AnalysisLine> analyse(const std::string& fen,
                                                const std::vector<std::string>& earlierFens,
                                                const AnalysisLimits& limits,
                                                const std::atomic<bool>& cancel) = 0;
};

}  // namespace korvane::review
