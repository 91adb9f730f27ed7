#include "board_scene/chess_board_script.h"
#include "board_scene/chess_piece_script.h"
#include "board_scene/square_script.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "scene_kit/pref_keys.h"

namespace korvane::board {

void cgChessBoardScript::_resetSquareColors() {
    for (cgSquareScript* square : _squares) {
        square->changeColor(square->startColor, square->selectSpr);
    }
}

void cgChessBoardScript::_pieceDown(cgChessPieceScript& piece) {
    if (highlightLastMove) {
        _resetSquareColors();
    }
    if (highlightLegalMoves && playerCanMove() && piece.square) {
        const bool markTargets    = prefs().getInt(korvane::pref::AM_BUT, 1) == 1;
        const std::string& origin = piece.square->uniqueName;
        const auto& names         = _abstractBoard.SquareNames;
        for (const cgSimpleMove& m : _abstractBoard.findStrictLegalMoves(whiteTurnToMove)) {
            if (m.from >= names.size() || names[m.from] != origin) {
                continue;
            }
            if (m.isCastling()) {
                // The king castles by touching its rook's square.
                if (m.secondFrom < names.size()) {
                    if (cgSquareScript* rookSquare = _getSquare(names[m.secondFrom])) {
                        rookSquare->changeColor(rookSquare->legalMoveToColor, rookSquare->legalSpr);
                    }
                }
                continue;
            }
            cgSquareScript* from = _getSquare(origin);
            if (markTargets && m.to < names.size() && from) {
                if (cgSquareScript* to = _getSquare(names[m.to])) {
                    to->changeColor(from->legalMoveToColor, from->legalSpr);
                }
            }
            if (from) {
                from->changeColor(from->fromMoveToColor, from->selectSpr);
            }
        }
    }
    _downPiece = &piece;
}

void cgChessBoardScript::_pieceUp(cgChessPieceScript& piece) {
    if (!playerCanMove()) {
        piece.moveToSquare(piece.square);
        _downPiece = nullptr;
        return;
    }
    cgSquareScript* target = _findSquareAt(point_At);
    if (!target || !piece.square) {
        return;
    }
    const auto& names         = _abstractBoard.SquareNames;
    const std::string& origin = piece.square->uniqueName;
    std::optional<cgSimpleMove> chosen;
    for (const cgSimpleMove& m : _abstractBoard.findLegalMoves(whiteTurnToMove)) {
        if (m.from >= names.size() || names[m.from] != origin) {
            continue;
        }
        const std::uint8_t touched = m.isCastling() ? m.secondFrom : m.to;
        if (touched < names.size() && names[touched] == target->uniqueName) {
            chosen = m;
        }
    }
    if (!chosen || !_abstractBoard.verifyLegality(*chosen)) {
        piece.moveToSquare(piece.square);
        return;
    }
    _makeMove(*chosen);
    _downPiece = nullptr;
    if (highlightLastMove) {
        _resetSquareColors();
    }
}

cgSquareScript* cgChessBoardScript::_findSquareAt(platform::Vec3 position) const {
    cgSquareScript* best = nullptr;
    float bestDistance   = 0;
    for (cgSquareScript* square : _squares) {
        const float d = platform::Vec3::distance(square->gameObject().position(), position);
        if (!best || d < bestDistance) {
            best         = square;
            bestDistance = d;
        }
    }
    return best;
}

cgSquareScript* cgChessBoardScript::_getSquare(const std::string& p) const {
    for (cgSquareScript* square : getSquares()) {
        if (square->uniqueName == p) {
            return square;
        }
    }
    return nullptr;
}

cgChessPieceScript* cgChessBoardScript::_getPieceOn(const std::string& p) const {
    for (cgChessPieceScript* piece : _livePieces) {
        if (piece->square && piece->square->uniqueName == p) {
            return piece;
        }
    }
    return nullptr;
}

}  // namespace korvane::board
