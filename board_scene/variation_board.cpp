// The controller's side of the analysis board: a variation shown in place of the game, and
// the game put back exactly as it was.
#include "board_scene/chess_board_script.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace korvane::board {

bool cgChessBoardScript::showVariation(game::Game variation) {
    if (_pieces.moveAnimating() || _presentation.boardTurning()) {
        return false;  // the piece under way lands first
    }
    if (!_kept) {
        const bool banner    = _views.gameOver && _views.gameOver->activeSelf();
        const bool fromBlack = _presentation.blackSeenAtBottom();
        _kept = KeptGame{std::move(_game), _shownPly, _openedFinished, banner, fromBlack};
        // A search for the game's position would answer into the variation.
        _engineTurns.cancelAll();
        for (const char* name : {"LookBack", "ShowResult"}) {
            if (platform::GameObject* object = scene().findIncludingInactive(name)) {
                object->setActive(false);
            }
        }
        if (_views.gameOver) {
            _views.gameOver->setActive(false);
        }
    }
    _handMoves.forget();
    _game = std::move(variation);
    // Both sides are the player's.
    _game.setPlayer(true, game::Player::Human);
    _game.setPlayer(false, game::Player::Human);
    _shownPly.reset();
    _rebuildCaptured();
    _refreshViews();
    return true;
}

void cgChessBoardScript::endVariation() {
    if (!_kept) {
        return;
    }
    KeptGame kept = std::move(*_kept);
    _kept.reset();
    _handMoves.forget();
    _game           = std::move(kept.game);
    _shownPly       = kept.shownPly;
    _openedFinished = kept.openedFinished;
    _rebuildCaptured();
    _refreshViews();
    _log.showPly(shownPly());
    if (_game.over() && !lookingBack()) {
        _presentation.showResult(kept.bannerShown);
    }
    _refreshLookBackBar();
    _engineTurns.requestReplyIfDue();
}

}  // namespace korvane::board
