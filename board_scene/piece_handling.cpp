#include "board_scene/piece_handling.h"

#include "board_scene/board_presentation.h"
#include "board_scene/chess_board_script.h"
#include "board_scene/chess_piece_script.h"
#include "board_scene/engine_turns.h"
#include "board_scene/square_script.h"
#include "platform/collider.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "scene_kit/pref_keys.h"

#include <algorithm>

namespace korvane::board {

std::optional<std::uint8_t> PieceHandling::selectedSquare() const {
    if (!_downPiece || !_downPiece->square || _downPiece->destroyed()) {
        return std::nullopt;
    }
    const auto& names = _board.game().board().SquareNames;
    const auto found  = std::find(names.begin(), names.end(), _downPiece->square->uniqueName);
    if (found == names.end()) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(found - names.begin());
}

void PieceHandling::forget() {
    _downPiece = nullptr;
    _selectedTargets.clear();
}

void PieceHandling::deselect() {
    forget();
    _board.presentation().refreshMarks();
}

void PieceHandling::_pieceDown(cgChessPieceScript& piece) {
    const game::Game& game = _board.game();
    if (game.over() || _board.lookingBack()) {
        return;  // the final position, or an earlier one, is for looking at
    }
    // Touching the selected piece again puts it down.
    if (_downPiece == &piece) {
        deselect();
        return;
    }
    _downPiece = &piece;
    _selectedTargets.clear();
    if (highlightLegalMoves && _board.playerCanMove() && piece.square) {
        const bool markTargets    = _board.prefs().getInt(korvane::pref::AM_BUT, 1) == 1;
        const std::string& origin = piece.square->uniqueName;
        const auto& names         = game.board().SquareNames;
        for (const cgSimpleMove& m : game.legalMoves()) {
            if (m.from >= names.size() || names[m.from] != origin || m.underPromotes()) {
                continue;
            }
            // The king castles by its two-square move or by touching its rook's square; the
            // rook's square is always shown.
            if (m.isCastling() && m.secondFrom < names.size()) {
                _selectedTargets.push_back(m.secondFrom);
            }
            if (markTargets && m.to < names.size()) {
                _selectedTargets.push_back(m.to);
            }
        }
    }
    _board.presentation().refreshMarks();
}

void PieceHandling::_pieceUp(cgChessPieceScript& piece) {
    const game::Game& game = _board.game();
    if (!_board.playerCanMove() || game.over() || _board.lookingBack()) {
        piece.moveToSquare(piece.square);
        _downPiece = nullptr;
        return;
    }
    cgSquareScript* target = _findSquareAt(point_At);
    if (!target || !piece.square) {
        return;
    }
    const std::vector<cgSimpleMove> chosen = movesTouching(piece, *target);
    if (chosen.empty()) {
        piece.moveToSquare(piece.square);
        return;
    }
    forget();
    if (chosen.size() > 1) {
        _board.handMoves().offerPromotion(chosen);  // the move waits for the choice of piece
        return;
    }
    _board._makeMove(chosen.front());
}

std::vector<cgSimpleMove> PieceHandling::movesTouching(const cgChessPieceScript& piece,
                                                       const cgSquareScript& target) const {
    std::vector<cgSimpleMove> chosen;
    if (!piece.square) {
        return chosen;
    }
    const game::Game& game    = _board.game();
    const auto& names         = game.board().SquareNames;
    const std::string& origin = piece.square->uniqueName;
    auto touches              = [&](std::uint8_t index) {
        return index < names.size() && names[index] == target.uniqueName;
    };
    for (const cgSimpleMove& m : game.legalMoves()) {
        if (m.from >= names.size() || names[m.from] != origin) {
            continue;
        }
        if (touches(m.to) || (m.isCastling() && touches(m.secondFrom))) {
            chosen.push_back(m);
        }
    }
    return chosen;
}

cgSquareScript* PieceHandling::_findSquareAt(platform::Vec3 position) const {
    cgSquareScript* best = nullptr;
    float bestDistance   = 0;
    for (cgSquareScript* square : _board.getSquares()) {
        const float d = platform::Vec3::distance(square->gameObject().position(), position);
        if (!best || d < bestDistance) {
            best         = square;
            bestDistance = d;
        }
    }
    return best;
}

cgSquareScript* PieceHandling::_getSquare(const std::string& p) const {
    for (cgSquareScript* square : _board.getSquares()) {
        if (square->uniqueName == p) {
            return square;
        }
    }
    return nullptr;
}

cgChessPieceScript* PieceHandling::_getPieceOn(const std::string& p) const {
    for (cgChessPieceScript* piece : _board.presentation().livePieces()) {
        if (piece->square && piece->square->uniqueName == p) {
            return piece;
        }
    }
    return nullptr;
}

bool PieceHandling::acceptsPieceTouch() const {
    if (_board.handMoves().takesPieceTouches()) {
        return false;  // the picker takes the touches until the choice is made; a drag its release
    }
    return _board.twoPlayers() ? !_board.presentation().boardTurning() : !animStart;
}

void PieceHandling::pieceMoveStarted() {
    animStart = true;
    if (_board.twoPlayers()) {
        _board.presentation().beginPlayerTurn();
    }
}

// The computer answers once the human's move is shown; in a two-player game the board
// turns to the other player (once, when both pieces of a castling move have arrived).
void PieceHandling::pieceMoveEnded() {
    if (!_board.playerCanMove()) {
        _board.engineTurns().makeAImove();
    } else {
        animStart = false;
    }
    if (_board.twoPlayers()) {
        _board.presentation().turnForPlayer();
    }
    _board.playSound(moveSound);
}

bool PieceHandling::blockerActive() const {
    platform::GameObject* blocker = _board.scene().find("BLOCKER");
    if (!blocker) {
        return false;
    }
    auto* collider = blocker->getComponent<platform::BoxCollider>();
    return collider && collider->enabled();
}

void PieceHandling::followTouch() {
    if (!_downPiece) {
        return;
    }
    if (_downPiece->destroyed()) {
        _downPiece = nullptr;
        return;
    }
    // A press on a button is a press on the interface, not a touch on the board.
    const platform::Input& input = _board.input();
    if (input.pressStartedOnUi()) {
        return;
    }
    const auto hit = _board.scene().raycastFromScreen(input.pointerPosition(), 1000.0f);
    if (!hit || !hit->object || hit->object->name() == "tab1") {
        return;
    }
    point_At = {hit->point.x, _downPiece->gameObject().position().y, hit->point.z};
    // No move is completed behind a fade: the view switch rebuilds the board at its darkest
    // point, which would cut the move's animation short.
    if (input.pointerDown() && !blockerActive() && !animStart
        && !_board.presentation().boardTurning()) {
        _pieceUp(*_downPiece);
    }
}

}  // namespace korvane::board
