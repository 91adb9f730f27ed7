#pragma once

#include "rules/board.h"
#include "rules/move.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Standard algebraic notation (SAN) for the moves of one position: the piece letter (none
// for a pawn), the origin's file, rank or both when another piece of the same kind could
// also reach the target, "x" for a capture, the target square, "=Q", "=R", "=B" or "=N"
// for a promotion (the piece the record names),
// "O-O" / "O-O-O" for castling, then "+" for check or "#" for mate.
//
// The disambiguation counts only strictly legal moves, as the standard asks: a pinned
// rival does not force the origin's file.

// The SAN of `move`, a strictly legal move of the side to move on `board`, written before
// it is played. The board is not changed.
std::string toSan(const cgBoard& board, const cgSimpleMove& move);

// The SAN of every move of the board's history, replayed from the start of that history.
std::vector<std::string> sanHistory(const cgBoard& board);

// What reading one SAN token can come to.
enum class SanError : std::uint8_t {
    None,
    Unreadable,  // not a move in algebraic form at all
    Illegal,     // a move of that form, but the side to move has no such legal move
    Ambiguous,   // more than one legal move fits and nothing tells them apart
};

struct SanReading {
    std::optional<cgSimpleMove> move;  // the board's own legal record when found
    SanError error = SanError::None;
};

// Reads `text` as a move of the side to move on `board`, as tolerant as PGN readers are:
// "0-0" for "O-O", a missing or wrong "+"/"#", trailing annotations ("!", "?!", "e.p."),
// "x" or "-" between origin and target or none, a promotion as "e8=N", "e8N" or "e8=n"
// (the record's `promotion` says which piece), and a pawn promotion written without its
// piece (it queens). The board is not changed.
SanReading readSan(const cgBoard& board, std::string_view text);

// The move `text` names, or nothing (see readSan for the forms it takes).
std::optional<cgSimpleMove> fromSan(const cgBoard& board, std::string_view text);

// Short English text for a reading error ("illegal move" ...), for messages to the player.
std::string_view sanErrorText(SanError error);
