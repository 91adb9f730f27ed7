#pragma once

#include "rules/board.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Counting the leaves of the strictly legal move tree (perft), the standard check of a
// move generator against published counts (moves named as in rules/coordinate_move.h).

// Leaves of the strict-legal tree of the given depth for the side to move; 1 at depth 0.
std::uint64_t perftCount(cgBoard& board, int depth);

// One entry per strictly legal root move: its coordinate text and its leaf count at
// depth - 1, in generation order.
std::vector<std::pair<std::string, std::uint64_t>> perftDivide(cgBoard& board, int depth);
