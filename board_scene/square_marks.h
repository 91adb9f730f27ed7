#pragma once

#include "platform/math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class cgBoard;

namespace korvane::board {

class cgSquareScript;

// What the squares of the board show about the game, from the most to the least pressing:
// the legal targets of the selected piece (dots), the selected piece's square, the king in
// check (red), the hint's two squares (a ring of its own) and the last move's two squares (an
// amber tint that is neither the check red nor the dot green). A square shows the most
// pressing mark it has; marks are recomputed from the game each time it changes, so they
// survive selection, take-back, restore and the 2D/3D switch alike.
struct SquareMarks {
    std::optional<std::uint8_t> selected;
    std::vector<std::uint8_t> targets;
    std::optional<std::uint8_t> cursor;  // the keyboard's square cursor, a ring of its own
    std::vector<std::uint8_t> choices;   // the promotion picker's squares, above every other mark
    std::optional<std::uint8_t> checkedKing;
    std::optional<std::uint8_t> hintFrom, hintTo;
    std::optional<std::uint8_t> lastFrom, lastTo;

    // The king of the side to move when the game says it stands in check, and the last
    // move's squares.
    static SquareMarks forPosition(const cgBoard& board, bool inCheck, bool showLastMove);

    // Paints every square view whose name is a square of `board`.
    void paint(const std::vector<cgSquareScript*>& squares, const cgBoard& board) const;
};

}  // namespace korvane::board
