#include "rules/board.h"
#include "rules/move_placement.h"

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
        (_whiteTurnToMove ? whiteHasCastled : blackHasCastled) = true;
    }
    cgCodeSquares board{squares};
    cgPlacePieces(board, cgMovePlaces::of(m), _whitePromotionBelow, _blackPromotionAbove,
                  m.capturedType, m.queened);

    // A promoted piece counts as the pawn that moved: a pawn that becomes a rook on the
    // square a rook started from is no move of that rook.
    const std::int8_t mover = m.queened ? (squares[m.to] > 0 ? 1 : -1) : squares[m.to];
    cgCountCastlingMove(_castling, mover, m.from, m.to, m.capturedType,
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
        (_whiteTurnToMove ? blackHasCastled : whiteHasCastled) = false;
    }
    cgCodeSquares board{squares};
    cgUnplacePieces(board, cgMovePlaces::of(m), m.capturedType, m.queened);

    cgCountCastlingMove(_castling, squares[m.from], m.from, m.to, m.capturedType,
                        m.kind == cgMoveKind::Simple, -1);
    moves.pop_back();
    _whiteTurnToMove = !_whiteTurnToMove;
}
