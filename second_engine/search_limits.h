#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Vantor::Chess::Engine {

// Time kept back from the clock for answering and for the GUI's own overhead; a clock
// with less than this left is answered at once from a depth-1 search.
constexpr long long CLOCK_MARGIN_MS = 50;
// The longest time any `go` value is read as (about eleven days): larger values, however
// many digits they have, are taken as this, so no later sum or product can overflow.
constexpr long long MAX_GO_TIME_MS = 1'000'000'000;
constexpr long long MAX_GO_NODES   = 1'000'000'000'000'000;
constexpr int MAX_MOVES_TO_GO      = 1000;
// Depth of a bare `go` with neither a depth nor a clock.
constexpr int DEFAULT_GO_DEPTH = 6;

// The arguments of one UCI `go` line, every value clamped to its sane range.
struct GoLimits {
    int depth                = 0;   // 0: none given
    long long moveTimeMs     = -1;  // -1: none given
    long long timeLeftMs[2]  = {-1, -1};
    long long incrementMs[2] = {0, 0};
    int movesToGo            = 0;
    bool infinite            = false;
    int perftDepth           = -1;  // -1: not a perft
    long long nodes          = 0;   // 0: no node limit
    int mate                 = 0;   // moves to find a mate in; 0: none asked
    bool ponder              = false;
    // The words after `searchmoves` that have the form of a move, at most MAX_SEARCH_MOVES.
    std::vector<std::string> searchMoves;
};

constexpr std::size_t MAX_SEARCH_MOVES = 256;

// Reads the words of a `go` line (words[0] is "go"). A keyword without a number after it
// keeps the value's default (the next word counts as a keyword); numbers past the range
// of any type saturate before clamping.
GoLimits readGoLimits(const std::vector<std::string_view>& words);

// What one `go` searches: a depth for GetNextMove and a time budget (-1: none).
struct SearchPlan {
    int depth          = DEFAULT_GO_DEPTH;
    long long budgetMs = -1;
};

// The plan for the side to move `us`: a move time is the budget; a clock gives about 1/30
// of the time left (or time / movestogo) plus 3/4 of the increment, never more than the
// time left minus the margin; a clock under the margin (or a move time of 0) searches
// depth 1 only. Without a depth, a timed or infinite search may go to the largest depth.
// A mate in N moves is looked for to depth 2N (a mate found at ply 2N - 1 is seen one ply
// later), within the largest depth and any depth given.
SearchPlan planSearch(const GoLimits& limits, int us);

}  // namespace Vantor::Chess::Engine
