#pragma once

#include "rules/board.h"
#include "tests/rules/board_fixtures.h"

#include <string_view>

// A board set up from a FEN placement field, white to move, both kings marked as moved so
// no castling is offered.
inline cgBoard placed(std::string_view fen) {
    cgBoard board(placement(fen), 8, 8, true);
    board.castling(true).kingMoves = board.castling(false).kingMoves = 1;
    return board;
}
