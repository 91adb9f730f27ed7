#pragma once

#include "rules/board.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Counting the leaves of the strictly legal move tree (perft), the standard check of a
// move generator against published counts, and reading the coordinate moves ("e2e4",
// "e7e8q") that lead to the position to count from.

// Leaves of the strict-legal tree of the given depth for the side to move; 1 at depth 0.
std::uint64_t perftCount(cgBoard& board, int depth);

// One entry per strictly legal root move: its coordinate text and its leaf count at
// depth - 1, in generation order.
std::vector<std::pair<std::string, std::uint64_t>> perftDivide(cgBoard& board, int depth);

// The coordinate text of a move: origin and target names, plus "q" for a promotion.
std::string coordinateText(const cgBoard& board, const cgSimpleMove& m);

// The strictly legal move of the side to move that the text names, or none when the text
// is no coordinate move or names no legal move. A promotion may carry a trailing "q" (the
// only piece a pawn can become); any other suffix is refused.
std::optional<cgSimpleMove> matchCoordinateMove(cgBoard& board, std::string_view text);
