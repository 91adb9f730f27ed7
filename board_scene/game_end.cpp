#include "game/game_end.h"

#include "board_scene/board_store.h"
#include "board_scene/chess_board_script.h"
#include "board_scene/chess_piece_script.h"
#include "board_scene/ingame_player_info.h"
#include "board_scene/square_script.h"
#include "game/judgement.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"
#include "scene_kit/text_fit.h"
#include "scene_kit/translation.h"

namespace korvane::board {

void cgChessBoardScript::_playNamedSound(const std::string& objectName) {
    if (platform::GameObject* object = scene().find(objectName)) {
        if (auto* source = object->getComponent<platform::SoundSource>()) {
            source->play();
        }
    }
}

void cgChessBoardScript::_checkGameOver() {
    // The game judged the position when its last move was played; this shows what it found.
    _announce({_game.inCheck(), _game.end()});
}

void cgChessBoardScript::_announce(const game::Judgement& judged) {
    if (!judged.end) {
        if (judged.inCheck) {
            _playNamedSound("CheckSound");
        }
        return;
    }
    const game::GameEnd& end = *judged.end;
    if (end.reason == game::GameEndReason::Recorded) {
        _showEnd(end);  // a finished game opened: its result is shown, without a sound
        return;
    }
    if (end.reason == game::GameEndReason::Repetition) {
        // A repetition ends the game without a sound of its own (a check still sounds).
        if (judged.inCheck) {
            _playNamedSound("CheckSound");
        }
        _showEnd(end);
        return;
    }
    _showEnd(end);
    if (end.reason == game::GameEndReason::Checkmate) {
        const bool whiteWins = end.outcome == game::GameOutcome::WhiteWins;
        const bool humanWon  = whiteWins ? _humanPlayerIsWhite() : _humanPlayerIsBlack();
        _playNamedSound(humanWon ? "WinSound" : "LoseSound");
    } else {
        _playNamedSound("LoseSound");
    }
}

void cgChessBoardScript::endGame(const game::GameEnd& end) {
    // The first end stands: a flag falling or a resignation after the mate changes nothing.
    if (!_game.finish(end)) {
        return;
    }
    _showEnd(end);
    if (_game.endedOffBoard()) {
        BoardStore(prefs()).forgetGame(TwoPlayers == 1);
    }
}

void cgChessBoardScript::_showEnd(const game::GameEnd& end) {
    // A finished two-player game is not resumed: the next visit starts a new one. A finished
    // game opened from outside leaves the saved one as it was.
    if (TwoPlayers == 1 && !_openingFinishedGame) {
        BoardStore(prefs()).forgetGame(true);
    }
    _downPiece = nullptr;
    _selectedTargets.clear();
    if (auto* info =
            _views.ingameUI ? _views.ingameUI->getComponent<IngamePlayerInfo>() : nullptr) {
        info->ensureFilled();  // a restored game can end before the panel's first frame
        // The winner's picture on the banner; a draw shows none.
        if (info->finImage) {
            info->finImage->setEnabled(end.outcome != game::GameOutcome::Draw);
        }
        info->FinalImage(end.outcome == game::GameOutcome::WhiteWins ? 0 : 1);
    }
    // The side panels may show a long name shortened; the banner names the winner in full
    // where there is room.
    const IngamePlayerInfo* names =
        _views.ingameUI ? _views.ingameUI->getComponent<IngamePlayerInfo>() : nullptr;
    auto nameOn = [names](const platform::Text* label, const char* fallback) {
        if (!label) {
            return std::string(tr(fallback));
        }
        return names ? tr(names->fullName(*label)) : label->text;
    };
    std::string detail;
    if (end.outcome != game::GameOutcome::Draw) {
        const bool white     = end.outcome == game::GameOutcome::WhiteWins;
        const bool engineWon = (white && Mode == BoardMode::EngineVsPlayer)
                               || (!white && Mode == BoardMode::PlayerVsEngine);
        detail = engineWon ? std::string(tr("The computer wins"))
                           : fill(tr("%1 wins"), {white ? nameOn(_views.p1Name, "White")
                                                        : nameOn(_views.p2Name, "Black")});
        // The rate panel follows a win of a person over the board.
        const bool personWon =
            !engineWon && Mode != BoardMode::EngineVsEngine && Mode != BoardMode::Undefined;
        if (personWon) {
            callRateApp();
        }
    } else {
        detail = tr("No winner");
    }
    if (_views.gameOverText) {
        if (_resultFontSize == 0) {
            _resultFontSize = _views.gameOverText->fontSize;
        }
        // A draw shows no winner's picture: the headline takes its place at the left.
        constexpr float PICTURE_ROOM = 46;
        platform::GameObject& title  = _views.gameOverText->gameObject();
        const platform::Vec3 at      = title.localPosition();
        const bool draw              = end.outcome == game::GameOutcome::Draw;
        const float x                = draw ? 16 : 16 + PICTURE_ROOM;
        if (auto* box = title.getComponent<platform::UiRect>(); box && at.x != x) {
            box->size.x += at.x - x;
            title.setLocalPosition({x, at.y, at.z});
        }
        kit::showFitted(
            *_views.gameOverText,
            game::gameEndTitle(end, [](const char* english) { return std::string(tr(english)); }),
            _resultFontSize, RESULT_MIN_FONT_SIZE);
    }
    if (_views.gameOverDetail) {
        kit::showFitted(*_views.gameOverDetail, detail, _views.gameOverDetail->fontSize,
                        RESULT_MIN_FONT_SIZE);
    }
    // The banner follows the last move onto the board: a piece still sliding there (the
    // mating move) lands first.
    if (animStart) {
        startRoutine([this] {
            if (animStart) {
                return true;
            }
            showResult(true);
            return false;
        });
    } else {
        showResult(true);
    }
    _refreshMarks();
}

void cgChessBoardScript::showResult(bool shown) {
    if (_views.gameOver) {
        _views.gameOver->setActive(shown && _game.over());
    }
    if (platform::GameObject* back = _findAny("ShowResult")) {
        back->setActive(!shown && _game.over());
    }
}

void cgChessBoardScript::CheckStepBack() {
    if (_views.stepsValue) {
        _views.stepsValue->text = "\u221E";
    }
    RevertLastMove();
}

void cgChessBoardScript::RevertLastMove() {
    if (!playerCanMove() || animStart || _game.plies() < 2 || _game.over()) {
        ColliderUpdate();
        return;
    }
    BoardStore(prefs()).setLoggedMoves(_game.plies());
    const std::vector<cgSimpleMove>& moves = _game.moves();
    for (auto last = moves.rbegin(); last != moves.rbegin() + 2; ++last) {
        if (last->capturedType < 0) {
            RestoreBlack();
        } else if (last->capturedType > 0) {
            RestoreWhite();
        }
    }
    _game.takeBack(2);
    _log.takeBackRow(scene(), Mode == BoardMode::EngineVsPlayer);
    // Answers still on their way were made for the position before the take-back.
    _engineRequests.cancelAll();
    _refreshViews();
    ColliderUpdate();
}

void cgChessBoardScript::RestoreWhite() {
    _captured.giveBack(true);
}

void cgChessBoardScript::RestoreBlack() {
    _captured.giveBack(false);
}

void cgChessBoardScript::SuggestMove() {
    if (!playerCanMove() || _game.over()) {
        return;
    }
    // One hint search per position: pressing the control again while it runs adds none.
    if (_engineRequests.outstanding(_hintRequest, _game.plies())) {
        return;
    }
    _hintRequest =
        MakeEngineMove(_game.board().duplicate(), _game.whiteToMove(),
                       [this](cgMoveList moves) { _engineSuggestion(std::move(moves)); });
}

void cgChessBoardScript::_engineSuggestion(cgMoveList moves) {
    if (!playerCanMove()) {
        return;
    }
    while (!moves.empty()) {
        if (auto m = _game.legalMove(moves.front())) {
            _suggestMove(*m);
            return;
        }
        moves.erase(moves.begin());
    }
}

void cgChessBoardScript::_suggestMove(const cgSimpleMove& move) {
    if (_game.setHint(move)) {
        _refreshMarks();
    }
}

void cgChessBoardScript::confirmNewGame() {
    // Each mode's new game forgets only that mode's saved game.
    BoardStore(prefs()).forgetGame(TwoPlayers == 1);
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
