#include "rules/board.h"
#include "rules/diagnostic_log.h"

#include <cstdlib>

// A record applies when every square it names is on this board. One that does not (the
// null move, whose target is illegalCellIndex, or a record meant for another board) is
// kept in the history and changes nothing else, so no index from outside the board is
// ever used.
bool cgBoard::_appliesToBoard(const cgSimpleMove& m) const {
    const std::size_t n = squares.size();
    if (m.to >= n || m.from >= n) {
        return false;
    }
    if (m.isCastling()) {
        return m.secondFrom < n && m.secondTo < n;
    }
    return !m.isEnPassant() || m.attackingSquare < n;
}

void cgBoard::move(cgSimpleMove& m) {
    moves.push_back(m);
    if (!_appliesToBoard(m)) {
        return;  // the null move: recorded, nothing else changes and the turn stays
    }
    if (m.isCastling()) {
        std::int8_t rook    = squares[m.secondFrom];
        squares[m.to]       = squares[m.from];
        squares[m.from]     = 0;
        squares[m.secondTo] = rook;
        if (std::abs(squares[m.secondFrom]) == 2) {
            squares[m.secondFrom] = 0;
        }
        (_whiteTurnToMove ? whiteHasCastled : blackHasCastled) = true;
    } else {
        m.capturedType  = squares[m.to];
        squares[m.to]   = squares[m.from];
        squares[m.from] = 0;
    }
    if (m.isEnPassant()) {
        m.capturedType             = squares[m.attackingSquare];
        squares[m.attackingSquare] = 0;
    }
    if (m.to < _whitePromotionBelow && squares[m.to] == 1) {
        writeDiagnostic("White_Pawn_Queened");
        m.queened     = true;
        squares[m.to] = 5;
    } else if (m.to >= _blackPromotionAbove && squares[m.to] == -1) {
        writeDiagnostic("Black_Pawn_Queened-1");
        m.queened     = true;
        squares[m.to] = -5;
    }

    cgCountCastlingMove(_castling, squares[m.to], m.from, m.to, m.capturedType,
                        m.kind == cgMoveKind::Simple, +1);
    moves.back().capturedType = m.capturedType;
    moves.back().queened      = m.queened;
    _whiteTurnToMove          = !_whiteTurnToMove;
}

void cgBoard::revert() {
    if (moves.empty()) {
        return;
    }
    const cgSimpleMove m = moves.back();
    if (!_appliesToBoard(m)) {
        moves.pop_back();
        return;
    }
    if (m.isCastling()) {
        std::int8_t rook = squares[m.secondTo];
        squares[m.from]  = squares[m.to];
        if (m.to != m.from) {
            squares[m.to] = 0;
        }
        squares[m.secondFrom] = rook;
        if (std::abs(squares[m.secondTo]) == 2) {
            squares[m.secondTo] = 0;
        }
        (_whiteTurnToMove ? blackHasCastled : whiteHasCastled) = false;
    } else {
        squares[m.from] = squares[m.to];
        squares[m.to]   = m.capturedType;
        if (m.isEnPassant()) {
            squares[m.attackingSquare] = m.capturedType;
            squares[m.to]              = 0;
        }
    }
    // The queen that came back to the origin becomes a pawn of its own colour again (on the
    // standard board that is the colour that promotes from that half of the board).
    if (m.queened) {
        squares[m.from] = squares[m.from] >= 0 ? 1 : -1;
    }

    cgCountCastlingMove(_castling, squares[m.from], m.from, m.to, m.capturedType,
                        m.kind == cgMoveKind::Simple, -1);
    moves.pop_back();
    _whiteTurnToMove = !_whiteTurnToMove;
}
