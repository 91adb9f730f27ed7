/*
 * Answers two questions about material by scanning piece codes, where the sign gives the side and
 * the absolute value the kind. isInsufficientMaterial weighs both sides together and canMate only
 * one, so they can differ: with king and knight on each side neither side can mate by canMate, yet
 * isInsufficientMaterial returns false.
 */
#include "game/material.h"

#include <cstdlib>

namespace korvane::game {

namespace {
constexpr int PAWN        = 1;
constexpr int ROOK        = 2;
constexpr int KNIGHT      = 3;
constexpr int BISHOP      = 4;
constexpr int QUEEN       = 5;
constexpr int BOARD_WIDTH = 8;
}  // namespace

bool isInsufficientMaterial(std::span<const std::int8_t> squares) {
    int knights        = 0;
    int bishops        = 0;
    bool bishopOnLight = false;
    bool bishopOnDark  = false;
    for (std::size_t i = 0; i < squares.size(); ++i) {
        const int kind = std::abs(static_cast<int>(squares[i]));
        if (kind == PAWN || kind == ROOK || kind == QUEEN) {
            return false;
        }
        if (kind == KNIGHT) {
            ++knights;
        } else if (kind == BISHOP) {
            ++bishops;
            // a8 (index 0) is a light square; colour alternates with file + rank.
            const bool light                       = ((i / BOARD_WIDTH + i % BOARD_WIDTH) % 2) == 0;
            (light ? bishopOnLight : bishopOnDark) = true;
        }
    }
    if (knights + bishops <= 1) {
        return true;
    }
    // Bishops on c1 (index 58, 7 + 2 = 9) and f8 (index 5, 0 + 5 = 5) both have odd sums, so they
    // share a colour and draw.
    return knights == 0 && !(bishopOnLight && bishopOnDark);
}

bool canMate(std::span<const std::int8_t> squares, bool white) {
    int minors = 0;
    for (std::int8_t p : squares) {
        if (p == 0 || (p > 0) != white) {
            continue;
        }
        const int kind = std::abs(p);
        if (kind == PAWN || kind == ROOK || kind == QUEEN) {
            return true;
        }
        if (kind == KNIGHT || kind == BISHOP) {
            ++minors;
        }
    }
    // Only the number counts, not the kind or the opponent's pieces.
    return minors >= 2;
}

}  // namespace korvane::game
