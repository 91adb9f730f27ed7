#pragma once

#include <cstdint>
#include <vector>

// One precomputed table: the destinations of one kind of piece on one square, with the
// positional gain of each. Entries are square indices, -1 (end of a ray) or -2 (pawn
// marker: forward steps before it, capture diagonals after it). Entries are 16-bit so
// that every square index of the largest board the data model allows (254 squares) fits.
class cgMoveSet {
public:
    static constexpr std::int16_t RayEnd     = -1;
    static constexpr std::int16_t PawnMarker = -2;

    cgMoveSet(const std::vector<int>& movesp, int fromp, int typesp);

    // Gain of moving this set's piece from `from` to `at`: the positional table value at
    // the destination minus the value at the origin; 0 for markers and for the king.
    std::int8_t _findPositionalValueAt(int at) const;

    std::uint8_t from;
    std::vector<std::int16_t> moves;
    std::int8_t type;  // 1 white pawn, -1 black pawn, 2 rook, 3 knight, 4 bishop, 5 queen, 6 king
    std::vector<std::int8_t> positionalValues;
    // Index in `moves` of every ray end (-1), in order, so a walk can skip a blocked ray.
    std::vector<std::uint16_t> rayEnds;
};
