#pragma once

#include "rules/move.h"

#include <string>
#include <string_view>
#include <vector>

class cgBoard;

namespace korvane::board {

// What a text typed on the board names for the side to move: standard algebraic notation
// ("e4", "Nf3", "exd5", "O-O", "e8=N", with or without "+"/"#", "0-0" for "O-O") or
// coordinates ("e2e4", "e7e8n", a king's "e1g1" or "e1h1").
struct TypedMove {
    // The legal move named; for a promotion written without its piece, the four promotions
    // of that pawn's move (the player then picks one). Empty when the text names none.
    std::vector<cgSimpleMove> moves;
    // Why the text names no move, beginning with the text as typed (its unprintable bytes as
    // "?"): "Nd2: two knights can go there", "Ke5: not a legal move now". Empty on a move.
    std::string error;
    // The same for showing it in the player's language: the English pattern (%1 the text as
    // typed, %2 a count word), the text as typed and the count word (English, or empty).
    const char* errorPattern = "";
    std::string errorSubject;
    const char* errorCount = "";
};

// Every pattern and count word an error of readTypedMove is made of, for the catalogues.
std::vector<const char*> typedMoveMessages();

// The longest text read as a move ("exd8=Q+!?" and more fit); a longer one is refused whole.
inline constexpr std::size_t TYPED_MOVE_LIMIT = 16;

// Reads `text` against `legal`, the strictly legal moves of `board`'s side to move, one
// record for each promotion piece. Any length and any bytes give an outcome; the board is
// not changed.
TypedMove
readTypedMove(const cgBoard& board, const std::vector<cgSimpleMove>& legal, std::string_view text);

}  // namespace korvane::board
