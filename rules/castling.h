#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Castling bookkeeping of one side. Its rooks found when the board was built stand on
// `rooksStart` (every one, in index order); the first two make its two wings, left (the
// first rook) and right (the second). A wing records how often its rook left its start
// square and where king and rook go when the side castles there. The rules core and the
// fast search keep their castling state in this one shape and count moves with the same
// functions.
struct cgCastlingWing {
    // Move counters are 16-bit so that a long game cannot wrap a king's or rook's count
    // back to 0 and hand back a castling right.
    using Counter = std::uint16_t;

    // Moves of this wing's rook away from its start square; NoRook when there was none.
    Counter rookMoves = 0;
    // The squares between the king and this rook, from the king towards the rook.
    std::vector<std::uint8_t> crossSquares;
    std::uint8_t kingTo = 0;
    std::uint8_t rookTo = 0;
};

struct cgCastlingSide {
    using Counter                   = cgCastlingWing::Counter;
    static constexpr Counter NoRook = 255;  // counter of a rook that was not there at the start

    Counter kingMoves      = 0;
    std::uint8_t kingStart = 0;
    std::vector<std::uint8_t> rooksStart;
    cgCastlingWing left;
    cgCastlingWing right;

    cgCastlingWing& wing(bool leftWing) { return leftWing ? left : right; }
    const cgCastlingWing& wing(bool leftWing) const { return leftWing ? left : right; }

    // The right to castle on a wing stays while the king and that rook have not moved and
    // the side has not castled.
    bool keepsRight(bool leftWing, bool hasCastled) const {
        return kingMoves == 0 && wing(leftWing).rookMoves == 0 && !hasCastled;
    }

    // The counter of the rook that started on `square`, or nullptr when none did.
    Counter* rookCounterFor(std::uint8_t square) {
        if (!rooksStart.empty() && square == rooksStart[0]) {
            return &left.rookMoves;
        }
        if (rooksStart.size() >= 2 && square == rooksStart[1]) {
            return &right.rookMoves;
        }
        return nullptr;
    }
};

// White's side first, then black's.
using cgCastlingSides = std::array<cgCastlingSide, 2>;

// The counters after a move (delta +1) or before taking it back (-1): `piece` is the code
// that stands on the target after the move and came from `from`. A rook captured on its own
// start square by a plain move takes that side's right with it, so that a later rook
// arriving there cannot revive it.
inline void cgCountCastlingMove(cgCastlingSides& sides,
                                std::int8_t piece,
                                std::uint8_t from,
                                std::uint8_t to,
                                std::int8_t captured,
                                bool plainMove,
                                int delta) {
    auto bump = [delta](cgCastlingSide::Counter* c) {
        if (c != nullptr) {
            *c = static_cast<cgCastlingSide::Counter>(*c + delta);
        }
    };
    cgCastlingSide& white = sides[0];
    cgCastlingSide& black = sides[1];
    if (piece == -2) {
        bump(black.rookCounterFor(from));
    } else if (piece == 2) {
        bump(white.rookCounterFor(from));
    } else if (piece == 6) {
        bump(&white.kingMoves);
    } else if (piece == -6) {
        bump(&black.kingMoves);
    }
    if (plainMove) {
        if (captured == 2) {
            bump(white.rookCounterFor(to));
        } else if (captured == -2) {
            bump(black.rookCounterFor(to));
        }
    }
}
