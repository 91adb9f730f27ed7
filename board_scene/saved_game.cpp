#include "board_scene/board_pref_keys.h"
#include "board_scene/board_store.h"
#include "board_scene/chess_board_script.h"
#include "board_scene/chess_piece_script.h"
#include "game/game_pgn.h"
#include "notation/game_import.h"
#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"

namespace korvane::board {

void cgChessBoardScript::_copyGameToClipboard() {
    BoardStore(prefs()).saveGame(_game, TwoPlayers == 1);
}

void cgChessBoardScript::_pasteGameFromClipboard() {
    // The saved text alone: a text that does not read gives the start position.
    _restoreGame(BoardStore(prefs()).savedText());
}

void cgChessBoardScript::_restoreGame(game::Game game) {
    _setGame(std::move(game));
    for (const cgSimpleMove& m : _game.moves()) {
        _writeLog(m);
    }
    // The restored game replaces the one on the board, captured pieces included.
    _captured.clear();
    for (const cgSimpleMove& m : _game.moves()) {
        if (m.capturedType == 0) {
            continue;
        }
        if (platform::GameObject* holder = scene().instantiate(_views.ChessPiecePrefab)) {
            if (auto* piece = holder->getComponent<cgChessPieceScript>()) {
                piece->displayAs3D = false;
                piece->SetType(m.capturedType);
                _captured.countRestored(*piece);
            }
            scene().destroyNow(holder);
        }
    }
    _engineRequests.cancelAll();
    _refreshViews();
    // A game saved at its last move (the human mated or stalemated) ends again at once
    // instead of leaving a board on which nobody can move.
    if (_game.plies() > 0) {
        _checkGameOver();
    }
}

bool cgChessBoardScript::_startPendingGame() {
    const std::string text = BoardStore(prefs()).takePendingGame();
    if (text.empty()) {
        return false;
    }
    GameImport in = importGame(text);
    if (!in.imported) {
        app().log("pending game not started: " + in.error);
        return false;
    }
    // A finished game opens at its end for looking through; the saved game and the settings
    // stay as they were until a game is played or continued from it.
    game::Game opened    = game::gameFromPgn(std::move(in.imported->game));
    _openingFinishedGame = opened.over();
    _restoreGame(std::move(opened));
    _openingFinishedGame = false;
    if (!_game.over()) {
        _copyGameToClipboard();
    }
    return true;
}

void cgChessBoardScript::_writeLog(const cgSimpleMove& move) {
    _log.writeMove(scene(), _game.board(), move, NotationType);
}

void cgChessBoardScript::_refreshLogText() {
    _log.refreshText(_game.board(), NotationType, _game.startFullMove(), shownPly());
}

void cgChessBoardScript::ShowLog() {
    _log.toggleEndGameLog();
}

}  // namespace korvane::board
