#include "board_scene/chess_board_script.h"
#include "board_scene/chess_piece_script.h"
#include "board_scene/ingame_player_info.h"
#include "board_scene/material_rule.h"
#include "board_scene/square_script.h"
#include "opponent/repetition.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"
#include "scene_kit/text_fit.h"

namespace korvane::board {

void cgChessBoardScript::_playNamedSound(const std::string& objectName) {
    if (platform::GameObject* object = scene().find(objectName)) {
        if (auto* source = object->getComponent<platform::SoundSource>()) {
            source->play();
        }
    }
}

void cgChessBoardScript::_checkGameOver() {
    const bool inCheck = _abstractBoard.isChecked(whiteTurnToMove);
    cgMoveList legal   = _abstractBoard.findLegalMoves(whiteTurnToMove);
    for (std::size_t i = legal.size(); i-- > 0;) {
        if (!_abstractBoard.verifyLegality(legal[i])) {
            legal.erase(legal.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (legal.empty() && inCheck) {
        const bool whiteWins = !whiteTurnToMove;
        const bool blackWins = whiteTurnToMove;
        _gameOver(whiteWins, blackWins);
        const bool humanWon =
            (whiteWins && _humanPlayerIsWhite()) || (blackWins && _humanPlayerIsBlack());
        _playNamedSound(humanWon ? "WinSound" : "LoseSound");
    } else if (inCheck) {
        _playNamedSound("CheckSound");
    } else if (legal.empty()) {
        _gameOver(false, false);
        _playNamedSound("LoseSound");
    } else if (isInsufficientMaterial(_abstractBoard.squares)) {
        _gameOver(false, false);
        _playNamedSound("LoseSound");
    }
    if (repeatsMoveSquares(_abstractBoard.moves)) {
        threefold = true;
        _gameOver(false, false);
    }
}

void cgChessBoardScript::_gameOver(bool whiteWins, bool blackWins) {
    if (gameOver) {
        gameOver->setActive(true);
    }
    if (ingameUI) {
        ingameUI->setActive(false);
    }
    GameOver = true;
    // A finished two-player game is not resumed: the next visit starts a new one.
    if (TwoPlayers == 1) {
        _clearSavedGame();
    }
    if (auto* info = ingameUI ? ingameUI->getComponent<IngamePlayerInfo>() : nullptr) {
        info->ensureFilled();  // a restored game can end before the panel's first frame
        // The winner's picture on the result panel; a draw shows none.
        if (info->finImage) {
            info->finImage->setEnabled(whiteWins || blackWins);
        }
        info->FinalImage(whiteWins ? 0 : 1);
    }
    // The panel may show a long name shortened; the result names the player in full.
    const IngamePlayerInfo* names = ingameUI ? ingameUI->getComponent<IngamePlayerInfo>() : nullptr;
    auto nameOn                   = [names](const platform::Text* label, const char* fallback) {
        if (!label) {
            return std::string(fallback);
        }
        return names ? names->fullName(*label) : label->text;
    };
    const std::string whiteName = nameOn(p1Name, "White");
    const std::string blackName = nameOn(p2Name, "Black");
    const std::string drawText  = threefold ? "Threefold repetition.Draw!" : "Draw!";
    auto setText                = [this](const std::string& text) {
        if (gameOverText) {
            if (_resultFontSize == 0) {
                _resultFontSize = gameOverText->fontSize;
            }
            kit::showFitted(*gameOverText, text, _resultFontSize, RESULT_MIN_FONT_SIZE);
        }
    };
    const bool draw = !whiteWins && !blackWins;
    switch (Mode) {
    case BoardMode::PlayerVsEngine:
        if (draw) {
            setText(drawText);
        } else if (whiteWins) {
            setText(whiteName + " Wins!");
            callRateApp();
        } else {
            setText("AI Wins!");
        }
        break;
    case BoardMode::EngineVsPlayer:
        if (draw) {
            setText(drawText);
        } else if (whiteWins) {
            setText("AI Wins!");
        } else {
            setText(blackName + " Wins!");
            callRateApp();
        }
        break;
    case BoardMode::PlayerVsPlayer:
        if (draw) {
            setText(drawText);
        } else {
            setText((whiteWins ? whiteName : blackName) + " Wins!");
            callRateApp();
        }
        break;
    case BoardMode::EngineVsEngine:
    case BoardMode::Undefined:
        if (draw) {
            setText(drawText);
        }
        break;
    }
}

void cgChessBoardScript::CheckStepBack() {
    if (stepsValue) {
        stepsValue->text = "\u221E";
    }
    RevertLastMove();
}

void cgChessBoardScript::RevertLastMove() {
    if (!playerCanMove() || animStart || _abstractBoard.moves.size() < 2) {
        ColliderUpdate();
        return;
    }
    prefs().setInt(korvane::pref::LOGGED_MOVES, movesMade);
    for (int half = 0; half < 2; ++half) {
        const cgSimpleMove& last = _abstractBoard.moves.back();
        if (last.capturedType < 0) {
            RestoreBlack();
        } else if (last.capturedType > 0) {
            RestoreWhite();
        }
        _abstractBoard.revert();
    }
    for (cgSquareScript* square : getSquares()) {
        square->changeColor(square->startColor, square->legalSpr);
    }
    if (!MovesLog.empty()) {
        platform::GameObject* row = MovesLog.back();
        MovesLog.pop_back();
        scene().destroyNow(row);
        --createdLogBoxes;
        if (Mode == BoardMode::EngineVsPlayer && !MovesLog.empty()) {
            if (platform::GameObject* blackHalf = MovesLog.back()->child(2)) {
                if (auto* text = blackHalf->getComponent<platform::Text>()) {
                    text->text = "";
                }
            }
        }
    }
    // Answers still on their way were made for the position before the take-back.
    ++_gameGeneration;
    setBoardTo(_abstractBoard);
    ColliderUpdate();
}

namespace {

// Hides the newest filled captured-piece slot and counts it out.
void hideNewestSlot(std::vector<platform::Image*>& slots, int& filled) {
    const int slot = filled - 1;
    if (slot >= 0 && slot < static_cast<int>(slots.size())
        && slots[static_cast<std::size_t>(slot)]) {
        slots[static_cast<std::size_t>(slot)]->setEnabled(false);
    }
    if (filled > 0) {
        --filled;
    }
}

}  // namespace

void cgChessBoardScript::RestoreWhite() {
    hideNewestSlot(w_dead_array, _deadWhitePieces);
}

void cgChessBoardScript::RestoreBlack() {
    hideNewestSlot(b_dead_array, _deadBlackPieces);
}

void cgChessBoardScript::SuggestMove() {
    if (!playerCanMove() || GameOver) {
        return;
    }
    // One hint search per position: pressing the control again while it runs adds none.
    if (auto it = _requests.find(_hintRequest); it != _requests.end()
                                                && it->second.game == _gameGeneration
                                                && it->second.ply == _abstractBoard.moves.size()) {
        return;
    }
    _hintRequest = _nextRequest;
    MakeEngineMove(_abstractBoard.duplicate(), whiteTurnToMove,
                   [this](cgMoveList moves) { _engineSuggestion(std::move(moves)); });
}

void cgChessBoardScript::_engineSuggestion(cgMoveList moves) {
    if (!playerCanMove()) {
        return;
    }
    while (!moves.empty()) {
        if (auto m = _playableMove(moves.front())) {
            _suggestMove(*m);
            return;
        }
        moves.erase(moves.begin());
    }
}

void cgChessBoardScript::_suggestMove(const cgSimpleMove& move) {
    const auto& names = _abstractBoard.SquareNames;
    for (std::uint8_t index : {move.from, move.to}) {
        if (index < names.size()) {
            if (cgSquareScript* square = _getSquare(names[index])) {
                square->highlightTemporarily(HINT_COLOR);
            }
        }
    }
}

void cgChessBoardScript::confirmNewGame() {
    // Each mode's new game forgets only that mode's saved game.
    _clearSavedGame();
    engine().loadScene("Chess_3D");
}

void cgChessBoardScript::confirmExit() {
    if (_saveDue()) {
        _copyGameToClipboard();
    }
    engine().loadScene("Menu_Free");
}

void cgChessBoardScript::MainMenu() {
    // Without an in-scene menu template the menu scene takes its place.
    if (!MainMenuPrefab) {
        confirmExit();
        return;
    }
    scene().instantiate(MainMenuPrefab);
    scene().destroyNow(&gameObject());
}

}  // namespace korvane::board
