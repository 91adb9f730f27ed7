#include "rules/board.h"
#include "rules/evaluation_terms.h"

// Material plus the positional tables (the same entry for both colours), a bonus for a
// pair of bishops or rooks, and the castling situation: keeping a right is worth a little,
// having castled more.
std::int32_t cgBoard::Evaluate() const {
    std::int32_t score = 0;
    int whiteBishops = 0, blackBishops = 0, whiteRooks = 0, blackRooks = 0;
    const bool withTables = squares.size() == cgValueModifiers::SquareCount;
    for (std::size_t i = 0; i < squares.size(); ++i) {
        const std::int8_t code = squares[i];
        if (code == 0) {
            continue;
        }
        score += cgEvaluationTerms::pieceValue(code, i, withTables);
        if (code == 4) {
            ++whiteBishops;
        } else if (code == -4) {
            ++blackBishops;
        } else if (code == 2) {
            ++whiteRooks;
        } else if (code == -2) {
            ++blackRooks;
        }
    }
    score += cgEvaluationTerms::pairBonus(whiteBishops, blackBishops, whiteRooks, blackRooks);
    score += cgEvaluationTerms::castlingTerms(_castling, whiteHasCastled, blackHasCastled);
    return score;
}
