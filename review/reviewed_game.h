#pragma once

#include "notation/fen.h"
#include "rules/board.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane::review {

// The positions and moves of a game as the review needs them: every position as a FEN,
// every move in SAN and in coordinate text, and how the last position stands.
struct ReviewedGame {
    std::vector<std::string> fens;  // positions 0..n
    std::vector<std::string> sans;  // moves 1..n, the move from fens[i] to fens[i + 1]
    std::vector<std::string> coordinates;
    bool whiteMovesFirst = true;
    int firstMoveNumber  = 1;
    bool endsInMate      = false;  // the last position is checkmate
    bool endsInStalemate = false;

    std::size_t moveCount() const { return sans.size(); }
    bool moverIsWhite(std::size_t move) const { return (move % 2 == 0) == whiteMovesFirst; }
    // "14." for a white move, "14..." for a black one.
    std::string moveNumberText(std::size_t move) const;
};

// The game on `board` (its whole history, from `start`'s counters), replayed on a copy.
ReviewedGame reviewedGameFrom(const cgBoard& board, const GameStart& start);

}  // namespace korvane::review
