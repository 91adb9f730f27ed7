#pragma once

#include "rules/board.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Counting the leaves of the strictly legal move tree (perft), the standard check of a
// move generator against published counts (moves named as in rules/coordinate_move.h).

// Leaves of the strict-legal tree of the given depth for the side to move; 1 at depth 0.
// By default a pawn promotes to a queen only, as the computer's search plays: that is its
// tree. cgPromotions::All counts every promotion piece, the tree of the rules of chess
// that published perft counts describe.
std::uint64_t
perftCount(cgBoard& board, int depth, cgPromotions promotions = cgPromotions::QueenOnly);

// One entry per strictly legal root move: its coordinate text and its leaf count at
// depth - 1, in generation order.
std::vector<std::pair<std::string, std::uint64_t>>
perftDivide(cgBoard& board, int depth, cgPromotions promotions = cgPromotions::QueenOnly);
