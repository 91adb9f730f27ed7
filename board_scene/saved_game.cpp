#include "game/saved_game.h"

#include "board_scene/board_pref_keys.h"
#include "board_scene/chess_board_script.h"
#include "board_scene/chess_piece_script.h"
#include "notation/game_import.h"
#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"

namespace korvane::board {

void cgChessBoardScript::_copyGameToClipboard() {
    if (_endedOffBoard) {
        return;  // a resigned, agreed or lost-on-time game is not resumed
    }
    if (TwoPlayers == 1) {
        _saveTwoPlayerGame();
        return;
    }
    const game::OnePlayerSave save = game::encodeOnePlayerGame(
        game::Game::fromBoard(_abstractBoard, _startHalfMoveClock, _startFullMove));
    if (save.pgn != prefs().getString(korvane::pref::SAVED_GAME_PGN, "")) {
        prefs().setString(korvane::pref::SAVED_GAME_PGN, save.pgn);
    }
    if (save.text) {
        curgame = *save.text;
        prefs().setString(korvane::pref::SAVED_GAME_LIST, curgame);
    }
    prefs().setInt(korvane::pref::LOGGED_MOVES, save.loggedMoves);
}

void cgChessBoardScript::_pasteGameFromClipboard() {
    // The saved text alone: a text that does not read gives the start position.
    if (std::optional<game::Game> saved = game::decodeOnePlayerGame(curgame, "")) {
        _restoreGame(saved->board());
    } else {
        _restoreGame(cgBoard());
    }
}

void cgChessBoardScript::_restoreGame(cgBoard game) {
    _abstractBoard = std::move(game);

    for (const cgSimpleMove& m : _abstractBoard.moves) {
        _writeLog(m);
    }
    // The restored game replaces the one on the board, captured pieces included.
    _captured.clear();
    for (const cgSimpleMove& m : _abstractBoard.moves) {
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
    setBoardTo(_abstractBoard);
    // A game saved at its last move (the human mated or stalemated) ends again at once
    // instead of leaving a board on which nobody can move.
    if (!_abstractBoard.moves.empty()) {
        _checkGameOver();
    }
}

void cgChessBoardScript::_saveTwoPlayerGame() {
    prefs().setString(korvane::pref::SAVED_TWO_PLAYER_GAME,
                      game::encodeTwoPlayerGame(game::Game::fromBoard(
                          _abstractBoard, _startHalfMoveClock, _startFullMove)));
}

bool cgChessBoardScript::_resumeTwoPlayerGame() {
    return _resumeKeptGame(korvane::pref::SAVED_TWO_PLAYER_GAME);
}

bool cgChessBoardScript::_resumeOnePlayerPgn() {
    return _resumeKeptGame(korvane::pref::SAVED_GAME_PGN);
}

bool cgChessBoardScript::_resumeKeptGame(std::string_view key) {
    std::optional<game::Game> kept = game::decodeTwoPlayerGame(prefs().getString(key, ""));
    if (!kept) {
        return false;
    }
    _startHalfMoveClock = kept->startHalfMoveClock();
    _startFullMove      = kept->startFullMove();
    _restoreGame(kept->board());
    return true;
}

bool cgChessBoardScript::_startPendingGame() {
    const std::string text = prefs().getString(korvane::pref::PENDING_GAME, "");
    if (text.empty()) {
        return false;
    }
    prefs().setString(korvane::pref::PENDING_GAME, "");
    GameImport in = importGame(text);
    if (!in.imported) {
        app().log("pending game not started: " + in.error);
        return false;
    }
    _startHalfMoveClock = in.imported->game.start.halfMoveClock;
    _startFullMove      = in.imported->game.start.fullMoveNumber;
    _restoreGame(std::move(in.imported->game.board));
    _copyGameToClipboard();
    return true;
}

void cgChessBoardScript::_clearSavedGame() {
    if (TwoPlayers == 1) {
        prefs().setString(korvane::pref::SAVED_TWO_PLAYER_GAME, "");
        return;
    }
    prefs().setString(korvane::pref::SAVED_GAME_LIST, std::string(game::NEW_SAVED_GAME));
    prefs().setString(korvane::pref::SAVED_GAME_PGN, "");
}

void cgChessBoardScript::_writeLog(const cgSimpleMove& move) {
    _log.writeMove(scene(), _abstractBoard, move, NotationType);
}

void cgChessBoardScript::_refreshLogText() {
    _log.refreshText(_abstractBoard, NotationType, _startFullMove);
}

void cgChessBoardScript::ShowLog() {
    _log.toggleEndGameLog();
}

}  // namespace korvane::board
