#pragma once

#include "rules/move.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace korvane::board {

// The choice of piece for a pawn reaching its last row. The four promotions stand on the
// promotion square and the three squares behind it on its file (toward the mover's own
// side, so they stay on the board), queen first, each shown as the piece it makes. Picking
// one of those squares plays that promotion; anything else takes the move back.
class PromotionPicker {
public:
    // The pieces offered, in the order they stand from the promotion square: queen, rook,
    // bishop, knight (the record's promotion kinds).
    static constexpr std::uint8_t ORDER[4] = {5, 2, 4, 3};

    // Opens for `moves`, the legal records of one pawn's move to one square (one for each
    // promotion piece). False, and nothing opens, unless they are such a choice on an
    // 8x8 board.
    bool open(const std::vector<cgSimpleMove>& moves, bool white);
    void close();
    bool isOpen() const { return !_choices.empty(); }
    bool white() const { return _white; }

    // The squares the choices stand on, in the order of ORDER.
    const std::vector<std::uint8_t>& squares() const { return _squares; }
    // The piece code shown on each of those squares (negative for black).
    int pieceCodeAt(std::size_t slot) const;
    // The promotion offered on square `index`, or none for any other square.
    std::optional<cgSimpleMove> choiceOn(std::uint8_t index) const;

private:
    std::vector<cgSimpleMove> _choices;  // in the order of _squares
    std::vector<std::uint8_t> _squares;
    bool _white = true;
};

}  // namespace korvane::board
