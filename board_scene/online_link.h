#pragma once

#include "rules/move.h"

#include <string>

namespace korvane::board {

// What the board needs of a game played on a chess server: the local player's moves, draw
// offers and resignation go out through it, the game's record (with the server's tags) comes
// from it, and leaving the board or asking for the next game is its to handle (the
// connection lives beside the board, not in it).
class OnlineLink {
public:
    virtual ~OnlineLink() = default;

    // A move the local player made on the board (already played there).
    virtual void sendMove(const cgSimpleMove& move) = 0;
    // Offers a draw, or accepts the opponent's offer.
    virtual void offerDraw() = 0;
    virtual void resign()    = 0;
    // The game so far as PGN with the server's tags.
    virtual std::string pgn() const = 0;
    // The player leaves for the menu.
    virtual void leave() = 0;
    // The player asks for another game (the end banner's "New game").
    virtual void nextGame() = 0;
};

}  // namespace korvane::board
