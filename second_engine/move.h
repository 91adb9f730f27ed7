#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Vantor::Chess::Engine {

// A move of the mailbox engine. `promote` is 0 or the kind promoted to (1 knight ...
// 4 queen); `bits` carries the move's flags (see the MOVE_* constants).
struct Move {
    std::uint8_t from    = 0;
    std::uint8_t to      = 0;
    std::uint8_t promote = 0;
    std::uint8_t bits    = 0;

    static constexpr Move Empty() { return Move{}; }

    // Reads coordinate text such as "e2e4" (a fifth character is ignored). Fewer than
    // four characters, or characters outside a1..h8, give the empty move.
    static Move ParseRegularCAN(std::string_view can);

    // "e2e4", "e7e8q"; the empty string for a move whose from, to and promote are all 0.
    std::string ToString() const;

    bool isEmpty() const { return from == 0 && to == 0 && promote == 0; }

    // Moves compare by squares and promotion only: flags are a by-product of generation.
    friend bool operator==(const Move& a, const Move& b) {
        return a.from == b.from && a.to == b.to && a.promote == b.promote;
    }
};

constexpr std::uint8_t MOVE_CAPTURE    = 1;
constexpr std::uint8_t MOVE_CASTLE     = 2;
constexpr std::uint8_t MOVE_EN_PASSANT = 4;
constexpr std::uint8_t MOVE_DOUBLE     = 8;
constexpr std::uint8_t MOVE_PAWN       = 16;
constexpr std::uint8_t MOVE_PROMOTION  = 32;

// A generated move with the ordering score it was given.
struct ValuedMove {
    Move move;
    int score = 0;
};

// The undo record of one made move.
struct HistoryMove {
    Move move;
    int capture = 0;
    int castle  = 0;
    int ep      = -1;
    int fifty   = 0;
};

}  // namespace Vantor::Chess::Engine
