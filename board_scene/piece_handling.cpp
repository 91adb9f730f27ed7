#include "board_scene/chess_board_script.h"
#include "board_scene/chess_piece_script.h"
#include "board_scene/square_marks.h"
#include "board_scene/square_script.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "scene_kit/pref_keys.h"

#include <algorithm>

namespace korvane::board {

void cgChessBoardScript::_refreshMarks() {
    if (lookingBack()) {
        // An earlier position: its last move and check, nothing of the game's present.
        const auto ply      = static_cast<std::size_t>(shownPly());
        const cgBoard shown = _game.positionAt(ply);
        SquareMarks::forPosition(shown, _game.inCheckAt(ply), highlightLastMove)
            .paint(_squares.empty() ? getSquares() : _squares, shown);
        return;
    }
    const cgBoard& board = _game.board();
    SquareMarks marks    = SquareMarks::forPosition(board, _game.inCheck(), highlightLastMove);
    if (const std::optional<cgSimpleMove>& hint = _game.hint()) {
        marks.hintFrom = hint->from;
        marks.hintTo   = hint->to;
    }
    if (_downPiece && _downPiece->square && !_downPiece->destroyed()) {
        const auto& names = board.SquareNames;
        const auto found  = std::find(names.begin(), names.end(), _downPiece->square->uniqueName);
        if (found != names.end()) {
            marks.selected = static_cast<std::uint8_t>(found - names.begin());
        }
        marks.targets = _selectedTargets;
    }
    marks.paint(_squares.empty() ? getSquares() : _squares, board);
}

void cgChessBoardScript::_deselect() {
    _downPiece = nullptr;
    _selectedTargets.clear();
    _refreshMarks();
}

void cgChessBoardScript::_pieceDown(cgChessPieceScript& piece) {
    if (_game.over() || lookingBack()) {
        return;  // the final position, or an earlier one, is for looking at
    }
    // Touching the selected piece again puts it down.
    if (_downPiece == &piece) {
        _deselect();
        return;
    }
    _downPiece = &piece;
    _selectedTargets.clear();
    if (highlightLegalMoves && playerCanMove() && piece.square) {
        const bool markTargets    = prefs().getInt(korvane::pref::AM_BUT, 1) == 1;
        const std::string& origin = piece.square->uniqueName;
        const auto& names         = _game.board().SquareNames;
        for (const cgSimpleMove& m : _game.legalMoves()) {
            if (m.from >= names.size() || names[m.from] != origin || m.underPromotes()) {
                continue;
            }
            // The king castles by touching its rook's square, which is always shown.
            if (m.isCastling() && m.secondFrom < names.size()) {
                _selectedTargets.push_back(m.secondFrom);
            } else if (markTargets && m.to < names.size()) {
                _selectedTargets.push_back(m.to);
            }
        }
    }
    _refreshMarks();
}

void cgChessBoardScript::_pieceUp(cgChessPieceScript& piece) {
    if (!playerCanMove() || _game.over() || lookingBack()) {
        piece.moveToSquare(piece.square);
        _downPiece = nullptr;
        return;
    }
    cgSquareScript* target = _findSquareAt(point_At);
    if (!target || !piece.square) {
        return;
    }
    // The game's own legal move from the piece's square to the touched one (for castling,
    // the rook's square).
    const auto& names         = _game.board().SquareNames;
    const std::string& origin = piece.square->uniqueName;
    std::optional<cgSimpleMove> chosen;
    for (const cgSimpleMove& m : _game.legalMoves()) {
        // A pawn reaching the last rank by touch becomes a queen.
        if (m.from >= names.size() || names[m.from] != origin || m.underPromotes()) {
            continue;
        }
        const std::uint8_t touched = m.isCastling() ? m.secondFrom : m.to;
        if (touched < names.size() && names[touched] == target->uniqueName) {
            chosen = m;
        }
    }
    if (!chosen) {
        piece.moveToSquare(piece.square);
        return;
    }
    _downPiece = nullptr;
    _selectedTargets.clear();
    _makeMove(*chosen);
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

bool cgChessBoardScript::acceptsPieceTouch() const {
    const bool twoPlayers = prefs().getInt(korvane::pref::TWO_PLAYERS, 0) != 0;
    return twoPlayers ? !courRunning : !animStart;
}

void cgChessBoardScript::pieceMoveStarted() {
    animStart = true;
    if (prefs().getInt(korvane::pref::TWO_PLAYERS, 0) == 1) {
        courRunning = true;
    }
}

// The computer answers once the human's move is shown; in a two-player game the board
// turns to the other player (once, when both pieces of a castling move have arrived).
void cgChessBoardScript::pieceMoveEnded() {
    if (!playerCanMove()) {
        makeAImove();
    } else {
        animStart = false;
    }
    if (prefs().getInt(korvane::pref::TWO_PLAYERS, 0) == 1) {
        cancelInvoke("fadeDelay");
        invoke("fadeDelay", 1.0f);
    }
    playSound(moveSound);
}

}  // namespace korvane::board
