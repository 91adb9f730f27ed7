#include "rules/board.h"

#include <cstdlib>

// Attack tests look outwards from the attacked square: a slider attacks it when it is the
// first piece on the matching ray, a knight, king or pawn when it stands on one of the
// squares that piece's own table would reach it from. On boards at least three columns
// wide every table is symmetric (a step from s to t is allowed exactly when the opposite
// step from t to s is), so this gives the same answer as walking every enemy piece's
// moves; narrower boards take the walking route.
bool cgBoard::_squareAttackedBy(std::uint8_t square, bool byWhite, bool withPawns) const {
    if (boardWidth < 3) {
        return _squareAttackedBySlow(square, byWhite, withPawns);
    }
    const auto& tables     = *_allHypotheticalMoves;
    const std::int8_t sign = byWhite ? 1 : -1;

    // Queen rays run left, left-down, down, right-down, right, right-up, up, left-up: the
    // even ones are a rook's lines, the odd ones a bishop's.
    const cgMoveSet* queen = tables.find(5, square);
    if (queen == nullptr) {
        return false;
    }
    std::size_t begin = 0;
    int ray           = 0;
    for (std::uint16_t end : queen->rayEnds) {
        for (std::size_t i = begin; i < end; ++i) {
            const int code = squares[static_cast<std::size_t>(queen->moves[i])] * sign;
            if (code == 0) {
                continue;
            }
            if (code == 5 || (code == 2 && ray % 2 == 0) || (code == 4 && ray % 2 == 1)) {
                return true;
            }
            break;
        }
        begin = end + 1u;
        ++ray;
    }
    for (std::int16_t e : tables.find(3, square)->moves) {
        if (squares[static_cast<std::size_t>(e)] == 3 * sign) {
            return true;
        }
    }
    for (std::int16_t e : tables.find(6, square)->moves) {
        if (squares[static_cast<std::size_t>(e)] == 6 * sign) {
            return true;
        }
    }
    if (withPawns) {
        // A white pawn attacks the square from where a black pawn on it would capture, and
        // the other way round.
        bool diagonals = false;
        for (std::int16_t e : tables.find(byWhite ? -1 : 1, square)->moves) {
            if (e == cgMoveSet::PawnMarker) {
                diagonals = true;
            } else if (diagonals && squares[static_cast<std::size_t>(e)] == sign) {
                return true;
            }
        }
    }
    return false;
}

// Walks every piece of the attacking colour with the generation rules (rays stop at the
// first occupied square, pawns count by their diagonals only).
bool cgBoard::_squareAttackedBySlow(std::uint8_t square, bool byWhite, bool withPawns) const {
    const auto& tables = *_allHypotheticalMoves;
    for (std::size_t a = 0; a < squares.size(); ++a) {
        const std::int8_t piece = squares[a];
        if (piece == 0 || (piece > 0) != byWhite) {
            continue;
        }
        const cgMoveSet* set = tables.find(piece, static_cast<int>(a));
        if (set == nullptr) {
            continue;
        }
        const int kind = std::abs(piece);
        if (kind == 1) {
            if (!withPawns) {
                continue;
            }
            bool diagonals = false;
            for (std::int16_t e : set->moves) {
                if (e == cgMoveSet::PawnMarker) {
                    diagonals = true;
                } else if (diagonals && e == square) {
                    return true;
                }
            }
            continue;
        }
        const bool independent = kind == 3 || kind == 6;
        bool rayOpen           = true;
        for (std::int16_t e : set->moves) {
            if (e < 0) {
                rayOpen = true;
                continue;
            }
            if (!rayOpen && !independent) {
                continue;
            }
            if (e == square) {
                return true;
            }
            if (squares[static_cast<std::size_t>(e)] != 0) {
                rayOpen = false;
            }
        }
    }
    return false;
}

bool cgBoard::_kingAttacked(bool whiteKing) const {
    const std::int8_t king = whiteKing ? 6 : -6;
    for (std::size_t i = 0; i < squares.size(); ++i) {
        if (squares[i] == king
            && _squareAttackedBy(static_cast<std::uint8_t>(i), !whiteKing, true)) {
            return true;
        }
    }
    return false;
}
