#pragma once

#include <cstdint>
#include <span>

namespace korvane::game {

// The standard draw by insufficient material on an 8 x 8 board of piece codes (index 0 = a8):
// neither side can ever mate when no pawn, rook or queen is left and the minor pieces are
// - none at all (king against king),
// - a single knight or a single bishop on the whole board, or
// - bishops only (any number, either side) that all stand on squares of one colour.
bool isInsufficientMaterial(std::span<const std::int8_t> squares);

// Whether one side could still mate by some series of moves: not with a lone king, nor with
// a king and one knight or bishop. A side whose opponent runs out of time wins only then;
// otherwise the flag fall draws.
bool canMate(std::span<const std::int8_t> squares, bool white);

}  // namespace korvane::game
