#include "opponent/repetition.h"

#include <algorithm>
#include <cstdlib>

cgPositionHistory::Key cgPositionHistory::keyOf(const cgBoard& board) {
    Key key;
    key.squares = board.squares;
    // Castling rights by the king's and rooks' move counters alone: the castled flags of a
    // board copy follow the copy's own construction, and a castled king has moved anyway.
    const bool whiteKingHome = board.castling(true).kingMoves == 0;
    const bool blackKingHome = board.castling(false).kingMoves == 0;
    key.flags                = static_cast<std::uint8_t>(
        (board.whiteTurnToMove() ? 1 : 0)
        | (whiteKingHome && board.castling(true).left.rookMoves == 0 ? 2 : 0)
        | (whiteKingHome && board.castling(true).right.rookMoves == 0 ? 4 : 0)
        | (blackKingHome && board.castling(false).left.rookMoves == 0 ? 8 : 0)
        | (blackKingHome && board.castling(false).right.rookMoves == 0 ? 16 : 0));
    // A pawn that has just stepped two squares can be taken en passant on the square it
    // passed: the same pieces with and without that chance are different positions.
    key.enPassant = board.moves.empty() ? board._startEnPassantSquare : board.illegalCellIndex;
    if (!board.moves.empty()) {
        const cgSimpleMove& last = board.moves.back();
        if (last.to < board.squares.size() && std::abs(board.squares[last.to]) == 1
            && std::abs(int{last.from} - int{last.to}) == 2 * board.boardWidth) {
            key.enPassant = static_cast<std::uint8_t>((int{last.from} + int{last.to}) / 2);
        }
    }
    return key;
}

cgPositionHistory::cgPositionHistory(const cgBoard& board) {
    cgBoard walk = board.duplicate();
    _seen.push_back(keyOf(walk));
    while (!walk.moves.empty()) {
        walk.revert();
        _seen.push_back(keyOf(walk));
    }
}

bool cgPositionHistory::drawsByRepetition(cgBoard& board, cgSimpleMove m) const {
    board.move(m);
    bool draw = repeatsMoveSquares(board.moves);
    if (!draw) {
        const Key after = keyOf(board);
        draw            = std::count(_seen.begin(), _seen.end(), after) >= 2;
    }
    board.revert();
    return draw;
}

bool cgPositionHistory::revisits(cgBoard& board, cgSimpleMove m) const {
    board.move(m);
    const Key after = keyOf(board);
    board.revert();
    return std::find(_seen.begin(), _seen.end(), after) != _seen.end();
}
