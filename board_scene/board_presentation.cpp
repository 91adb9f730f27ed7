#include "board_scene/board_presentation.h"

#include "board_scene/board_pref_keys.h"
#include "board_scene/chess_board_script.h"
#include "board_scene/chess_piece_script.h"
#include "board_scene/engine_turns.h"
#include "board_scene/ingame_player_info.h"
#include "board_scene/piece_handling.h"
#include "board_scene/scene_layout.h"
#include "board_scene/screen_layout.h"
#include "board_scene/square_marks.h"
#include "board_scene/square_script.h"
#include "platform/app.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/frame_time.h"
#include "platform/game_object.h"
#include "platform/orbit_camera.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"
#include "scene_kit/shadow_manager.h"
#include "scene_kit/text_fit.h"
#include "scene_kit/translation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace korvane::board {

namespace {

void setHolderTurned(const cgChessPieceScript& piece, bool turned) {
    if (piece.twoDPieceHolder) {
        piece.twoDPieceHolder->setLocalRotation(
            turned ? platform::Quat::fromAxisAngle({0, 1, 0}, 180.0f) : platform::Quat::identity());
    }
}

}  // namespace

void BoardPresentation::forgetViews() {
    _livePieces.clear();
    _captured.forgetViews();
}

void BoardPresentation::_setButtonInteractable(const char* objectName, bool on) {
    if (platform::GameObject* object = _board.scene().findIncludingInactive(objectName)) {
        if (auto* button = object->getComponent<platform::Button>()) {
            button->interactable = on;
        }
    }
}

void BoardPresentation::placePieces() {
    _board.handMoves().forget();  // the picker's and a drag's views belong to the old board
    if (!_board.views().chessPieceHolder) {
        return;
    }
    std::vector<cgChessPieceScript*> pool;
    for (platform::GameObject* child : _board.views().chessPieceHolder->children()) {
        if (auto* piece = child->getComponent<cgChessPieceScript>(); piece && !child->destroyed()) {
            pool.push_back(piece);
        }
    }
    _livePieces.clear();
    // The position shown: the game's, or an earlier one while the player looks back.
    const cgBoard shown = _board.shownPosition();
    const auto& squares = shown.squares;
    const auto& names   = shown.SquareNames;
    for (std::size_t i = 0; i < squares.size() && i < names.size(); ++i) {
        if (squares[i] == 0) {
            continue;
        }
        if (pool.empty()) {
            platform::GameObject* view = _board.scene().instantiate(
                _board.views().ChessPiecePrefab, _board.views().chessPieceHolder);
            auto* piece = view ? view->getComponent<cgChessPieceScript>() : nullptr;
            if (!piece) {
                return;  // the scene supplies no usable piece template
            }
            view->setLocalScale({1, 1, 1});
            piece->controller  = &_board;
            piece->displayAs3D = displayAs3d;
            view->setActive(true);
            pool.push_back(piece);
        }
        cgChessPieceScript* piece = pool.back();
        pool.pop_back();
        piece->gameObject().setActive(true);  // a view set aside when it was taken
        piece->StartAtSquare(_board.pieces()._getSquare(names[i]));
        _livePieces.push_back(piece);
        piece->dead        = false;
        piece->displayAs3D = displayAs3d;
        piece->SetType(squares[i]);
        setHolderTurned(*piece, _boardFlipped != _flip2D);
    }
    for (cgChessPieceScript* unused : pool) {
        _board.scene().destroyNow(&unused->gameObject());
    }
    for (platform::GameObject* child : _board.views().chessPieceHolder->children()) {
        auto* piece = child->getComponent<cgChessPieceScript>();
        if (piece && !piece->square) {
            _board.scene().destroy(child);
        }
    }
    for (cgChessPieceScript* piece : _livePieces) {
        piece->SetCallbacks([this](cgChessPieceScript& p) { _board.pieces()._pieceDown(p); },
                            [this](cgChessPieceScript& p) { _board.pieces()._pieceUp(p); });
    }
}

void BoardPresentation::_setDeadPiece(cgChessPieceScript& cp) {
    cp.square = nullptr;
    cp.dead   = true;
    if (!_captured.holds(cp)) {
        _board.tweens().stop(cp.gameObject());
        _captured.take(cp);
    }
    // On the flat board a taken piece shows in the winner's panel only; the models stand
    // beside the board in 3D.
    if (!displayAs3d) {
        cp.gameObject().setActive(false);
    }
}

void BoardPresentation::FlipBoard() {
    if (!_board.views().flipTarget) {
        return;
    }
    // The board turns about its upright axis; the flat images turn back so that they stay
    // upright for the viewer, while the models keep facing their opponent.
    _board.views().flipTarget->rotateAround({0, 0, 0}, {0, 1, 0}, 180.0f);
    _boardFlipped = !_boardFlipped;
    for (const std::vector<cgChessPieceScript*>* list :
         {&std::as_const(_livePieces), &_captured.views()}) {
        for (cgChessPieceScript* piece : *list) {
            setHolderTurned(*piece, _boardFlipped != _flip2D);
        }
    }
}

void BoardPresentation::fadeSwitchDelay() {
    if (_board.pieces().moveAnimating() || courRunning) {
        return;
    }
    // Against the computer the view changes on the player's turn, and once the game is over
    // (to look at the final position) when no search is left running.
    const bool overAndIdle = _board.game().over()
                             && _board.engineTurns().pendingEngineRequests() == 0
                             && !_board.pieces().moveAnimating();
    if (!_board.twoPlayers() && !_board.playerCanMove() && !overAndIdle) {
        return;
    }
    courRunning = true;
    FadeImage(2);
    _setButtonInteractable("ViewBut", false);
}

void BoardPresentation::FadeImage(int fadeAway) {
    if (fadeAway < 0 || fadeAway > 2) {
        return;
    }
    auto show = [this](float a) {
        _fadeAlpha = a;
        if (platform::GameObject* panel = _board.scene().find("FadePanel")) {
            if (auto* image = panel->getComponent<platform::Image>()) {
                image->color = {0, 0, 0, std::clamp(a, 0.0f, 1.0f)};
            }
        }
    };
    auto first = std::make_shared<bool>(true);
    _board.startRoutine([this, fadeAway, show, first]() -> bool {
        if (*first) {
            *first = false;
            show(fadeAway == 0 ? 1.0f : 0.0f);
            return true;
        }
        const float step = 5.0f * _board.time().deltaTime();
        if (fadeAway == 0) {
            const float a = _fadeAlpha - step;
            if (a < 0) {
                show(0);
                courRunning = false;
                _setButtonInteractable("ViewBut", true);
                return false;
            }
            show(a);
            return true;
        }
        const float a = _fadeAlpha + step;
        if (a > 1) {
            show(1);
            if (fadeAway == 1) {
                twoPlayersCamera();
            } else {
                switchViewMode();
            }
            FadeImage(0);
            return false;
        }
        show(a);
        return true;
    });
}

void BoardPresentation::switchViewMode() {
    displayAs3d = !displayAs3d;
    if (auto* shadows = _board.gameObject().getComponent<kit::ShadowManager>()) {
        if (displayAs3d) {
            shadows->InitShadows();
        } else {
            shadows->DestroyShadows();
        }
    }
    _board._refreshViews();
    cameraSwitch();
    _board.ColliderUpdate();
}

void BoardPresentation::_applyTwoDTurn() {
    // The flat board is seen from the side whose player sits at the screen's bottom: black
    // against the computer, and the side to move in a two-player game. Board and pieces turn
    // together, the camera half round and each picture with it, so that no piece stands on
    // its head on an upright board.
    const bool turned = !displayAs3d && blackSeenAtBottom();
    _flip2D           = turned;
    if (!displayAs3d) {
        if (platform::Camera* camera = _board.scene().mainCamera()) {
            platform::Quat down = platform::Quat::fromAxisAngle({1, 0, 0}, -90.0f);
            if (turned) {
                down = platform::Quat::fromAxisAngle({0, 1, 0}, 180.0f) * down;
            }
            camera->gameObject().setRotation(down);
        }
    }
    for (const std::vector<cgChessPieceScript*>* list :
         {&std::as_const(_livePieces), &_captured.views()}) {
        for (cgChessPieceScript* piece : *list) {
            setHolderTurned(*piece, _boardFlipped != turned);
        }
    }
}

void BoardPresentation::cameraSwitch() {
    platform::Camera* camera = _board.scene().mainCamera();
    if (camera) {
        const BoardScreenLayout layout = boardScreenLayout(_board.engine().canvasSize());
        camera->frame                  = displayAs3d ? layout.boardFrame : layout.flatFrame;
        if (auto* orbit = camera->gameObject().getComponent<platform::OrbitCamera>()) {
            orbit->setEnabled(displayAs3d);
            if (displayAs3d) {
                orbit->apply();
            }
        }
        camera->orthographic = !displayAs3d;
        if (!displayAs3d) {
            platform::GameObject& object = camera->gameObject();
            object.setPosition(TWO_D_CAMERA_POSITION);
            camera->orthographicSize = layout.twoDViewSize;
        }
    }
    if (_board.views().chessPieceHolder) {
        for (platform::GameObject* child : _board.views().chessPieceHolder->children()) {
            if (auto* piece = child->getComponent<cgChessPieceScript>()) {
                piece->displayAs3D = displayAs3d;
                piece->switchMode();
            }
        }
    }
    twoPlayersCamera();
}

void BoardPresentation::_placeSidePanels() {
    // The panel of the side seen at the bottom of the screen stands at the bottom too.
    const bool blackAtBottom    = blackSeenAtBottom();
    platform::GameObject* white = _board.scene().findIncludingInactive("P1Panel");
    platform::GameObject* black = _board.scene().findIncludingInactive("P2Panel");
    if (!white || !black) {
        return;
    }
    const BoardScreenLayout layout = boardScreenLayout(_board.engine().canvasSize());
    const platform::Vec3 top{layout.topPanel.x, layout.topPanel.y, 0};
    const platform::Vec3 bottom{layout.bottomPanel.x, layout.bottomPanel.y, 0};
    white->setLocalPosition(blackAtBottom ? top : bottom);
    black->setLocalPosition(blackAtBottom ? bottom : top);
}

bool BoardPresentation::blackSeenAtBottom() const {
    // A variation keeps the side the board was seen from when it began.
    return _board.mode() == BoardMode::EngineVsPlayer
           || (_board.twoPlayers() && !_twoPlayersSeenFromWhite())
           || _board.variationSeenFromBlack();
}

bool BoardPresentation::_twoPlayersSeenFromWhite() const {
    if (!turnsForEachPlayer()) {
        return true;  // two players at one table keep the board still, white at the bottom
    }
    // The board turns to the side to move after each move, but not after the last one: a
    // finished game stays seen from the side that made it, in 2D and in 3D alike.
    const game::Game& game = _board.game();
    return game.over() && game.plies() > 0 ? !game.whiteToMove() : game.whiteToMove();
}

void BoardPresentation::twoPlayersCamera() {
    _placeSidePanels();
    _applyTwoDTurn();
    if (_board.twoPlayers() && displayAs3d) {
        if (auto* orbit = _board.scene().findComponent<platform::OrbitCamera>()) {
            _twoPlayersSeenFromWhite() ? orbit->turnToFront()
                                       : orbit->turnToBack();  // white plays at +z
        }
    }
}

bool BoardPresentation::turnsForEachPlayer() const {
    return _board.prefs().getInt(korvane::pref::TURN_BOARD_FOR_PLAYERS, 1) != 0;
}

void BoardPresentation::beginPlayerTurn() {
    courRunning = true;
    _playerTurn = true;
    _board.engine().setInputHeld(true);
}

void BoardPresentation::_endPlayerTurn() {
    ++_turnRun;
    courRunning = false;
    if (_playerTurn) {
        _playerTurn = false;
        _board.engine().setInputHeld(false);
    }
}

void BoardPresentation::settlePlayerTurn() {
    if (_playerTurn) {
        _endPlayerTurn();
    }
}

void BoardPresentation::_showTurnAt(float degrees) {
    if (displayAs3d) {
        if (auto* orbit = _board.scene().findComponent<platform::OrbitCamera>()) {
            orbit->setRootYaw(-degrees);  // white plays at +z, seen from the front
        }
        return;
    }
    // The flat board turns about the camera's axis, each picture with it, so that the
    // pieces stay upright on the way round.
    if (platform::Camera* camera = _board.scene().mainCamera()) {
        camera->gameObject().setRotation(platform::Quat::fromAxisAngle({0, 1, 0}, degrees)
                                         * platform::Quat::fromAxisAngle({1, 0, 0}, -90.0f));
    }
    const float pictures = degrees + (_boardFlipped ? 180.0f : 0.0f);
    for (const std::vector<cgChessPieceScript*>* list :
         {&std::as_const(_livePieces), &_captured.views()}) {
        for (cgChessPieceScript* piece : *list) {
            if (piece->twoDPieceHolder) {
                piece->twoDPieceHolder->setLocalRotation(
                    platform::Quat::fromAxisAngle({0, 1, 0}, pictures));
            }
        }
    }
}

void BoardPresentation::turnForPlayer() {
    if (!_board.twoPlayers()) {
        return;
    }
    const bool white = _twoPlayersSeenFromWhite();
    float from       = _flip2D ? 180.0f : 0.0f;
    if (displayAs3d) {
        auto* orbit = _board.scene().findComponent<platform::OrbitCamera>();
        from        = orbit ? -orbit->rootYaw() : (white ? 0.0f : 180.0f);
    }
    const float to = white ? 0.0f : 180.0f;
    // After the last move, or with the option off, the view stays as it is.
    if (_board.game().over() || std::abs(to - from) < 0.5f) {
        twoPlayersCamera();
        _endPlayerTurn();
        return;
    }
    const std::uint32_t run = ++_turnRun;
    courRunning             = true;
    auto elapsed            = std::make_shared<float>(0.0f);
    auto panelsSwapped      = std::make_shared<bool>(false);
    _board.startRoutine([this, run, from, to, elapsed, panelsSwapped]() -> bool {
        if (run != _turnRun) {
            return false;  // settled or replaced meanwhile
        }
        *elapsed += _board.time().deltaTime();
        const float t = std::clamp(*elapsed / TURN_SECONDS, 0.0f, 1.0f);
        if (t >= 1.0f) {
            twoPlayersCamera();  // the exact view of the player to move
            _endPlayerTurn();
            return false;
        }
        // Slow at both ends (in-out sine), so the turn reads as one motion.
        const float eased = 0.5f - 0.5f * std::cos(t * 3.14159265f);
        _showTurnAt(from + (to - from) * eased);
        if (t >= 0.5f && !*panelsSwapped) {
            *panelsSwapped = true;
            _placeSidePanels();  // each player's panel goes to their side halfway round
        }
        return true;
    });
}

void BoardPresentation::callRateApp() {
    if (_board.views().RateApp) {
        _board.views().RateApp->setLocalScale({1, 1, 1});
        _board.views().RateApp->setActive(true);
    }
}

void BoardPresentation::hideRateApp() {
    if (_board.views().RateApp) {
        _board.views().RateApp->setActive(false);
    }
}

void BoardPresentation::openURL() {
    hideRateApp();
    _board.app().openUrl(_board.prefs().getString(korvane::pref::STORE_URL, DEFAULT_STORE_URL));
}

void BoardPresentation::refreshBlocker() {
    platform::GameObject* blocker = _board.scene().findIncludingInactive("BLOCKER");
    if (!blocker) {
        return;
    }
    auto* collider = blocker->getComponent<platform::BoxCollider>();
    if (!collider) {
        return;
    }
    bool modal = false;
    for (platform::GameObject* panel :
         {_board.views().gameOver, _board.views().RateApp, _board.moveLogPanel().endGamePanel(),
          _board.scene().findIncludingInactive("PausePanel"),
          _board.scene().findIncludingInactive("ConfirmPanel"),
          _board.scene().findIncludingInactive("KeysPanel")}) {
        modal = modal || (panel && panel->activeInHierarchy());
    }
    collider->setEnabled(modal);
}

void BoardPresentation::removeCapturedPieces() {
    for (cgChessPieceScript* piece : _livePieces) {
        if (piece->dead && !_captured.holds(*piece)) {
            _setDeadPiece(*piece);
        }
    }
    const std::vector<cgChessPieceScript*>& dead = _captured.views();
    for (auto it = dead.rbegin(); it != dead.rend(); ++it) {
        auto live = std::find(_livePieces.begin(), _livePieces.end(), *it);
        if (live != _livePieces.end()) {
            _livePieces.erase(live);
        }
    }
}

void BoardPresentation::RestoreWhite() {
    _captured.giveBack(true);
}

void BoardPresentation::RestoreBlack() {
    _captured.giveBack(false);
}

void BoardPresentation::refreshMarks() {
    const game::Game& game = _board.game();
    if (_board.lookingBack()) {
        // An earlier position: its last move and check, nothing of the game's present.
        const auto ply      = static_cast<std::size_t>(_board.shownPly());
        const cgBoard shown = game.positionAt(ply);
        SquareMarks::forPosition(shown, game.inCheckAt(ply), highlightLastMove)
            .paint(_board.getSquares(), shown);
        return;
    }
    const cgBoard& board = game.board();
    SquareMarks marks    = SquareMarks::forPosition(board, game.inCheck(), highlightLastMove);
    if (const std::optional<cgSimpleMove>& hint = game.hint()) {
        marks.hintFrom = hint->from;
        marks.hintTo   = hint->to;
    }
    if (std::optional<std::uint8_t> selected = _board.pieces().selectedSquare()) {
        marks.selected = selected;
        marks.targets  = _board.pieces().targets();
    }
    marks.choices = _board.handMoves().promotionPicker().squares();
    marks.cursor  = _board.handMoves().cursor();
    marks.paint(_board.getSquares(), board);
}

// The side to move glows up in a few steps when the turn passes (and when the board
// starts), then holds the turn colour. Each step is a timed call, so the frame loop sleeps
// between them and draws one frame a step: the pulse costs a handful of frames, and a
// board at rest draws nothing and costs no battery. A step left over from an earlier turn
// finds a newer pulse running and does nothing.
void BoardPresentation::pulseTurnIndicator() {
    const bool whiteTurnToMove = _board.game().whiteToMove();
    if (_turnPulseRun != 0 && whiteTurnToMove == _turnPulseWhite) {
        return;
    }
    static constexpr float LEVELS[]     = {0.5f, 1.0f, 0.55f, 1.0f};
    static constexpr float STEP_SECONDS = 0.16f;
    _turnPulseWhite                     = whiteTurnToMove;
    const std::uint32_t run             = ++_turnPulseRun;
    auto show                           = [this](float level) {
        const platform::Color glow = baseColor + (turnColor - baseColor) * level;
        if (_board.views().p1Bg) {
            _board.views().p1Bg->color = _turnPulseWhite ? glow : baseColor;
        }
        if (_board.views().p2Bg) {
            _board.views().p2Bg->color = _turnPulseWhite ? baseColor : glow;
        }
    };
    show(LEVELS[0]);
    for (std::size_t i = 1; i < std::size(LEVELS); ++i) {
        _board.callLater(
            [this, run, show, level = LEVELS[i]] {
                if (run == _turnPulseRun) {
                    show(level);
                }
            },
            STEP_SECONDS * static_cast<float>(i));
    }
}

void BoardPresentation::showEnd(const game::GameEnd& end) {
    const auto& views = _board.views();
    _board.pieces().forget();
    auto* info = views.ingameUI ? views.ingameUI->getComponent<IngamePlayerInfo>() : nullptr;
    if (info) {
        info->ensureFilled();  // a restored game can end before the panel's first frame
        // The winner's picture on the banner; a draw shows none.
        if (info->finImage) {
            info->finImage->setEnabled(end.outcome != game::GameOutcome::Draw);
        }
        info->FinalImage(end.outcome == game::GameOutcome::WhiteWins ? 0 : 1);
    }
    // The side panels may show a long name shortened; the banner names the winner in full
    // where there is room.
    auto nameOn = [info](const platform::Text* label, const char* fallback) {
        if (!label) {
            return std::string(tr(fallback));
        }
        return info ? tr(info->fullName(*label)) : label->text;
    };
    const BoardMode mode = _board.mode();
    std::string detail;
    if (end.outcome != game::GameOutcome::Draw) {
        const bool white = end.outcome == game::GameOutcome::WhiteWins;
        // A finished game opened was played by the players its record names.
        const bool engineWon = !_board.openedFinished() && !_board.online()
                               && ((white && mode == BoardMode::EngineVsPlayer)
                                   || (!white && mode == BoardMode::PlayerVsEngine));
        detail = engineWon ? std::string(tr("The computer wins"))
                           : fill(tr("%1 wins"), {white ? nameOn(views.p1Name, "White")
                                                        : nameOn(views.p2Name, "Black")});
        // The rate panel follows a win of a person over the board.
        const bool personWon = !engineWon && !_board.openedFinished()
                               && mode != BoardMode::EngineVsEngine && mode != BoardMode::Undefined
                               && (!_board.online() || white == _board._humanPlayerIsWhite());
        if (personWon) {
            callRateApp();
        }
    } else {
        detail = tr("No winner");
    }
    if (views.gameOverText) {
        if (_resultFontSize == 0) {
            _resultFontSize = views.gameOverText->fontSize;
        }
        // A draw shows no winner's picture: the headline takes its place at the left.
        constexpr float PICTURE_ROOM = 46;
        platform::GameObject& title  = views.gameOverText->gameObject();
        const platform::Vec3 at      = title.localPosition();
        const bool draw              = end.outcome == game::GameOutcome::Draw;
        const float x                = draw ? 16 : 16 + PICTURE_ROOM;
        if (auto* box = title.getComponent<platform::UiRect>(); box && at.x != x) {
            box->size.x += at.x - x;
            title.setLocalPosition({x, at.y, at.z});
        }
        kit::showFitted(
            *views.gameOverText,
            game::gameEndTitle(end, [](const char* english) { return std::string(tr(english)); }),
            _resultFontSize, RESULT_MIN_FONT_SIZE);
    }
    if (views.gameOverDetail) {
        kit::showFitted(*views.gameOverDetail, detail, views.gameOverDetail->fontSize,
                        RESULT_MIN_FONT_SIZE);
    }
    // The banner follows the last move onto the board: a piece still sliding there (the
    // mating move) lands first.
    if (_board.pieces().moveAnimating()) {
        _board.startRoutine([this] {
            if (_board.pieces().moveAnimating()) {
                return true;
            }
            showResult(true);
            return false;
        });
    } else {
        showResult(true);
    }
    refreshMarks();
}

void BoardPresentation::showResult(bool shown) {
    const bool over = _board.game().over();
    if (platform::GameObject* banner = _board.views().gameOver) {
        banner->setActive(shown && over);
    }
    if (platform::GameObject* back = _board.scene().findIncludingInactive("ShowResult")) {
        back->setActive(!shown && over);
    }
}

}  // namespace korvane::board
