#pragma once

#include "rules/board.h"

#include <optional>
#include <string>
#include <string_view>

// Positions for the levels from outside text (a UCI front-end's "position" command). The
// board the levels play on holds the standard position and what follows from it: one king
// a side, at most sixteen pieces a side, no pawn on a first or last rank, castling only from
// the kings' and rooks' start squares, and queen promotions only. Anything else is refused
// with a line that names what does not fit, and the caller keeps no position.
struct cgLevelPosition {
    std::optional<cgBoard> board;
    std::string refusal;  // when board is empty: what the text holds that the board cannot
};

// A FEN text of six fields (the two counters may be left out). An en-passant square whose
// capture is impossible is ignored, as the counters are.
cgLevelPosition levelPositionFromFen(std::string_view fen);

// Plays one coordinate move ("e2e4", "e7e8q") for the side to move; the refusal text when
// it is not a legal move of the board or promotes to anything but a queen.
std::optional<std::string> playLevelMove(cgBoard& board, std::string_view text);

// The text of a move of the side to move, with "q" when a pawn reaches its last rank.
std::string levelMoveText(const cgBoard& board, const cgSimpleMove& m);
