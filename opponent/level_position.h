#pragma once

#include "rules/board.h"

#include <optional>
#include <string>
#include <string_view>

// Positions for the levels from outside text (a UCI front-end's "position" command). The
// board the levels play on holds what notation/fen.h reads (one king a side, at most
// sixteen pieces a side, castling from the start squares only, ...). Anything else is
// refused with a line that names what does not fit, and the caller keeps no position.
struct cgLevelPosition {
    std::optional<cgBoard> board;
    std::string refusal;    // when board is empty: what the text holds that the board cannot
    int halfMoveClock = 0;  // the FEN's fifty-move count
};

cgLevelPosition levelPositionFromFen(std::string_view fen);

// Plays one coordinate move ("e2e4", "e7e8q", an under-promotion "e7e8n") for the side to
// move; the refusal text when it is not a legal move of the board. The levels' own
// searches promote to queens only, but play on from any piece a move list promoted to.
std::optional<std::string> playLevelMove(cgBoard& board, std::string_view text);
