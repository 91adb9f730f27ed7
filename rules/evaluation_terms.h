#pragma once

#include "opponent/value_modifiers.h"
#include "rules/castling.h"

#include <cstddef>
#include <cstdint>

// The terms of the static score, from white's point of view with a pawn worth 1000, shared
// by cgBoard::Evaluate and the fast search so that both give the same number.
struct cgEvaluationTerms {
    // Material plus the positional table entry of one piece code on one square (the table
    // entry only when `withTables`, see cgValueModifiers::valueAt); 0 for an empty square
    // or a code that is no piece.
    static constexpr std::int32_t
    pieceValue(std::int8_t code, std::size_t square, bool withTables) {
        using T                   = cgValueModifiers;
        const std::size_t at      = square < T::SquareCount ? square : 0;
        const std::int32_t weight = withTables && square < T::SquareCount ? 1 : 0;
        switch (code) {
        case 1:
            return 1000 + weight * T::Positions_Pawn[at];
        case 2:
            return 5000 + weight * T::Positions_Rook[at];
        case 3:
            return 3000 + weight * T::Positions_Knight[at];
        case 4:
            return 3150 + weight * T::Positions_Bishop[at];
        case 5:
            return 9000;
        case 6:
            return 50000;
        case -1:
            return -(1000 + weight * T::Positions_Pawn[at]);
        case -2:
            return -(5000 + weight * T::Positions_Rook[at]);
        case -3:
            return -(3000 + weight * T::Positions_Knight[at]);
        case -4:
            return -(3150 + weight * T::Positions_Bishop[at]);
        case -5:
            return -9000;
        case -6:
            return -50000;
        default:
            return 0;
        }
    }

    // A pair of bishops or of rooks is worth a bonus to its side.
    static constexpr std::int32_t
    pairBonus(int whiteBishops, int blackBishops, int whiteRooks, int blackRooks) {
        return (whiteBishops >= 2 ? 200 : 0) - (blackBishops >= 2 ? 200 : 0)
               + (whiteRooks >= 2 ? 200 : 0) - (blackRooks >= 2 ? 200 : 0);
    }

    // Keeping a castling right is worth a little (more on the right wing), having castled
    // more.
    static std::int32_t
    castlingTerms(const cgCastlingSides& sides, bool whiteHasCastled, bool blackHasCastled) {
        std::int32_t score = 0;
        if (sides[0].keepsRight(true, whiteHasCastled))
            score += 15;
        if (sides[1].keepsRight(true, blackHasCastled))
            score -= 15;
        if (sides[0].keepsRight(false, whiteHasCastled))
            score += 22;
        if (sides[1].keepsRight(false, blackHasCastled))
            score -= 22;
        if (blackHasCastled)
            score -= 85;
        if (whiteHasCastled)
            score += 85;
        return score;
    }
};
