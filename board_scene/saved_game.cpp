#include "board_scene/chess_board_script.h"
#include "board_scene/chess_piece_script.h"
#include "board_scene/move_log_rows.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"

namespace korvane::board {

namespace {

// Height in canvas pixels of one row of the coordinate move log.
constexpr float LOG_ROW_HEIGHT = 30.0f;

void setChildText(platform::GameObject* row, std::size_t index, const std::string& text) {
    if (!row) {
        return;
    }
    if (platform::GameObject* child = row->child(index)) {
        if (auto* label = child->getComponent<platform::Text>()) {
            label->text = text;
        }
    }
}

}  // namespace

void cgChessBoardScript::_copyGameToClipboard() {
    curgame =
        cgNotation(_abstractBoard).writeFullNotation(::NotationType::Algebraic, FormatType::None);
    if (!curgame.empty()) {
        prefs().setString(korvane::pref::SAVED_GAME_LIST, curgame);
    }
    prefs().setInt(korvane::pref::LOGGED_MOVES, movesMade);
}

void cgChessBoardScript::_pasteGameFromClipboard() {
    // The saved text is outside input: the reader keeps the moves up to the first one it
    // cannot resolve, and LoadGame plays only moves the rules allow.
    cgBoard restored;
    cgNotation n(restored);
    n.Read(curgame);
    LoadGame(restored, n);
    _abstractBoard = std::move(restored);

    for (const cgSimpleMove& m : _abstractBoard.moves) {
        _writeLog(m);
    }
    // The restored game replaces the one on the board, captured pieces included.
    for (auto* slots : {&w_dead_array, &b_dead_array}) {
        for (platform::Image* slot : *slots) {
            if (slot) {
                slot->setEnabled(false);
            }
        }
    }
    _deadWhitePieces = 0;
    _deadBlackPieces = 0;
    for (const cgSimpleMove& m : _abstractBoard.moves) {
        if (m.capturedType == 0) {
            continue;
        }
        if (m.capturedType > 0) {
            ++_deadWhitePieces;
        } else {
            ++_deadBlackPieces;
        }
        if (platform::GameObject* holder = scene().instantiate(ChessPiecePrefab)) {
            if (auto* piece = holder->getComponent<cgChessPieceScript>()) {
                piece->displayAs3D = false;
                piece->SetType(m.capturedType);
                loadDeadSprites(*piece);
            }
            scene().destroyNow(holder);
        }
    }
    ++_gameGeneration;
    setBoardTo(_abstractBoard);
    // A game saved at its last move (the human mated or stalemated) ends again at once
    // instead of leaving a board on which nobody can move.
    if (!_abstractBoard.moves.empty()) {
        _checkGameOver();
    }
}

void cgChessBoardScript::_writeLog(const cgSimpleMove& move) {
    // The coordinate log also keeps one row object per full move.
    if (NotationType == ::NotationType::Coordinate) {
        const auto& names = _abstractBoard.SquareNames;
        if (move.from >= names.size() || move.to >= names.size()) {
            ++_loggedMoves;
            return;
        }
        const std::string t = names[move.from] + "-" + names[move.to];
        if (_loggedMoves % 2 == 0) {
            platform::GameObject* row = Log ? scene().instantiate(MoveItem, Log) : nullptr;
            if (row) {
                ++createdLogBoxes;
                MovesLog.push_back(row);
                row->setLocalScale({1, 1, 1});
                row->setLocalPosition(
                    {0, -LOG_ROW_HEIGHT * static_cast<float>(createdLogBoxes - 1), 0});
                setChildText(row, 1, t);
                setChildText(row, 3, std::to_string(createdLogBoxes));
            }
        } else {
            const int newest = createdLogBoxes - 1;
            if (newest >= 0 && newest < static_cast<int>(MovesLog.size())) {
                setChildText(MovesLog[static_cast<std::size_t>(newest)], 2, t);
            }
        }
    }
    ++_loggedMoves;
}

void cgChessBoardScript::_refreshLogText() {
    if (moveLog) {
        moveLog->text = MoveLogRows::text(_abstractBoard, NotationType);
    }
}

void cgChessBoardScript::ShowLog() {
    if (!EndGameLog) {
        return;
    }
    if (EndGameLog->activeSelf()) {
        EndGameLog->setActive(false);
        return;
    }
    EndGameLog->setActive(true);
    if (MoveLog) {
        MoveLog->setParent(EndGameLog, true);
    }
}

}  // namespace korvane::board
