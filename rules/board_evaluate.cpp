#include "opponent/value_modifiers.h"
#include "rules/board.h"

namespace {
std::int32_t tableValue(const std::vector<std::int8_t>& table, std::size_t i) {
    return i < table.size() ? table[i] : 0;
}
}  // namespace

// Material plus the positional tables (the same entry for both colours), a bonus for a
// pair of bishops or rooks, and the castling situation: keeping a right is worth a little,
// having castled more.
std::int32_t cgBoard::Evaluate() const {
    std::int32_t score = 0;
    int whiteBishops = 0, blackBishops = 0, whiteRooks = 0, blackRooks = 0;
    const auto& pawn   = cgValueModifiers::Positions_Pawn;
    const auto& rook   = cgValueModifiers::Positions_Rook;
    const auto& knight = cgValueModifiers::Positions_Knight;
    const auto& bishop = cgValueModifiers::Positions_Bishop;
    for (std::size_t i = 0; i < squares.size(); ++i) {
        switch (squares[i]) {
        case 1:
            score += 1000 + tableValue(pawn, i);
            break;
        case 2:
            score += 5000 + tableValue(rook, i);
            ++whiteRooks;
            break;
        case 3:
            score += 3000 + tableValue(knight, i);
            break;
        case 4:
            score += 3150 + tableValue(bishop, i);
            ++whiteBishops;
            break;
        case 5:
            score += 9000;
            break;
        case 6:
            score += 50000;
            break;
        case -1:
            score -= 1000 + tableValue(pawn, i);
            break;
        case -2:
            score -= 5000 + tableValue(rook, i);
            ++blackRooks;
            break;
        case -3:
            score -= 3000 + tableValue(knight, i);
            break;
        case -4:
            score -= 3150 + tableValue(bishop, i);
            ++blackBishops;
            break;
        case -5:
            score -= 9000;
            break;
        case -6:
            score -= 50000;
            break;
        default:
            break;
        }
    }
    if (whiteBishops >= 2)
        score += 200;
    if (blackBishops >= 2)
        score -= 200;
    if (whiteRooks >= 2)
        score += 200;
    if (blackRooks >= 2)
        score -= 200;
    if (_whiteKingMoves == 0 && _whiteLeftRookMoves == 0 && !whiteHasCastled)
        score += 15;
    if (_blackKingMoves == 0 && _blackLeftRookMoves == 0 && !blackHasCastled)
        score -= 15;
    if (_whiteKingMoves == 0 && _whiteRightRookMoves == 0 && !whiteHasCastled)
        score += 22;
    if (_blackKingMoves == 0 && _blackRightRookMoves == 0 && !blackHasCastled)
        score -= 22;
    if (blackHasCastled)
        score -= 85;
    if (whiteHasCastled)
        score += 85;
    return score;
}
