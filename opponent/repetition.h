#pragma once

#include "rules/board.h"
#include "rules/move.h"
#include "rules/repetition_rule.h"

#include <cstdint>
#include <vector>

// Every position a game has passed through, so that a search can tell which of its root
// moves would draw by repetition. A position is the pieces on their squares, the side to
// move, the four castling rights and the en-passant square.
class cgPositionHistory {
public:
    // Reads the positions of `board`'s game: the current one and every earlier one its
    // history leads back to.
    explicit cgPositionHistory(const cgBoard& board);

    // Whether making `m` on `board` (the board this history was read from) ends the game by
    // the board's repetition rule or brings about a position for the third time. The board
    // is back in its position afterwards.
    bool drawsByRepetition(cgBoard& board, cgSimpleMove m) const;

    // Whether making `m` on `board` returns to a position the game has already seen.
    bool revisits(cgBoard& board, cgSimpleMove m) const;

private:
    struct Key {
        std::vector<std::int8_t> squares;
        std::uint8_t flags     = 0;  // side to move and castling rights
        std::uint8_t enPassant = 0;

        friend bool operator==(const Key&, const Key&) = default;
    };
    static Key keyOf(const cgBoard& board);

    std::vector<Key> _seen;
};
