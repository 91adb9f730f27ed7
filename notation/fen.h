#pragma once

#include "rules/board.h"

#include <optional>
#include <string>
#include <string_view>

// Forsyth-Edwards Notation (FEN) for a position of the standard 8x8 board: piece placement,
// side to move, castling rights, en passant target, half-move clock and full-move number.

// A position to start a game from: the board (empty history), and the two counters of the
// FEN that the board itself does not keep.
struct GameStart {
    cgBoard board;
    int halfMoveClock  = 0;
    int fullMoveNumber = 1;
};

struct FenReading {
    std::optional<GameStart> start;
    std::string error;  // names the field and what is wrong with it, when start is empty
};

// Reads a FEN. The last two fields may be missing (they read as 0 and 1). Refused, with a
// message naming the field: a placement that is not 8 ranks of 8 squares, an unknown piece
// letter, not exactly one king a side, a pawn on the first or last rank, more than 16
// pieces or 8 pawns a side, a castling right whose king or rook is not on its start square,
// an en passant square that no double pawn move can have left, and the side not to move
// in check. An en passant square is kept on the board, so the capture is a legal first move.
FenReading readFen(std::string_view text);

// The FEN of the board's current position. The half-move clock and move number count on
// from `start`'s counters (or 0 and 1) over the board's history.
std::string writeFen(const cgBoard& board, int startHalfMoveClock = 0, int startFullMove = 1);

// The FEN of the standard start position.
inline constexpr std::string_view STANDARD_START_FEN =
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Whether the board's history starts at the standard start position (white to move, every
// castling right).
bool startsFromStandardPosition(const cgBoard& board);
