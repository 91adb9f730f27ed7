/*
 * Keeps what is seen of the board in step with the game: piece views, camera, side panels, fades
 * and the blocker behind modal panels. A view switch starts in fadeSwitchDelay, darkens the screen
 * through FadeImage, changes the scene in switchViewMode at full black and clears again; a
 * two-player turn goes the same way from fadeDelay to twoPlayersCamera. fadeSwitchDelay sets
 * courRunning and the clearing fade resets it, which keeps a second switch out. _boardFlipped and
 * _flip2D together decide which way the pieces' pictures face.
 */
#include "board_scene/board_pref_keys.h"
#include "board_scene/chess_board_script.h"
#include "board_scene/chess_piece_script.h"
#include "board_scene/scene_layout.h"
#include "board_scene/screen_layout.h"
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

#include <algorithm>
#include <utility>

namespace korvane::board {

namespace {

// Sets the rotation outright instead of adding to it, so repeating a call changes nothing. Callers
// pass whether exactly one of _boardFlipped and _flip2D holds: when both do, the two half turns
// cancel and the picture stays unturned.
void setHolderTurned(const cgChessPieceScript& piece, bool turned) {
    if (piece.twoDPieceHolder) {
        piece.twoDPieceHolder->setLocalRotation(
            turned ? platform::Quat::fromAxisAngle({0, 1, 0}, 180.0f) : platform::Quat::identity());
    }
}

}  // namespace

// Reuses the views already under the holder, creates more only when the pool runs dry and destroys
// the surplus: with 32 views and 30 pieces to show, 30 are placed and 2 destroyed. Views come off
// the pool's end in no fixed pairing, so a piece may be shown by a different view after each call.
void cgChessBoardScript::placePieces() {
    if (!_views.chessPieceHolder) {
        return;
    }
    std::vector<cgChessPieceScript*> pool;
    for (platform::GameObject* child : _views.chessPieceHolder->children()) {
        if (auto* piece = child->getComponent<cgChessPieceScript>(); piece && !child->destroyed()) {
            pool.push_back(piece);
        }
    }
    _livePieces.clear();
    const cgBoard shown = _shownBoard();
    const auto& squares = shown.squares;
    const auto& names   = shown.SquareNames;
    for (std::size_t i = 0; i < squares.size() && i < names.size(); ++i) {
        if (squares[i] == 0) {
            continue;
        }
        if (pool.empty()) {
            platform::GameObject* view =
                scene().instantiate(_views.ChessPiecePrefab, _views.chessPieceHolder);
            auto* piece = view ? view->getComponent<cgChessPieceScript>() : nullptr;
            if (!piece) {
                return;  // the scene supplies no usable piece template
            }
            view->setLocalScale({1, 1, 1});
            piece->controller  = this;
            piece->displayAs3D = displayAs3d;
            view->setActive(true);
            pool.push_back(piece);
        }
        cgChessPieceScript* piece = pool.back();
        pool.pop_back();
        piece->StartAtSquare(_getSquare(names[i]));
        _livePieces.push_back(piece);
        piece->dead        = false;
        piece->displayAs3D = displayAs3d;
        piece->SetType(squares[i]);
        setHolderTurned(*piece, _boardFlipped != _flip2D);
    }
    for (cgChessPieceScript* unused : pool) {
        scene().destroyNow(&unused->gameObject());
    }
    for (platform::GameObject* child : _views.chessPieceHolder->children()) {
        auto* piece = child->getComponent<cgChessPieceScript>();
        if (piece && !piece->square) {
            scene().destroy(child);
        }
    }
    for (cgChessPieceScript* piece : _livePieces) {
        piece->SetCallbacks([this](cgChessPieceScript& p) { _pieceDown(p); },
                            [this](cgChessPieceScript& p) { _pieceUp(p); });
    }
}

void cgChessBoardScript::_setDeadPiece(cgChessPieceScript& cp) {
    cp.square = nullptr;
    cp.dead   = true;
    if (!_captured.holds(cp)) {
        // A move animation still running would go on moving the view after _captured has taken it,
        // so it is stopped first.
        tweens().stop(cp.gameObject());
        _captured.take(cp);
    }
}

void cgChessBoardScript::FlipBoard() {
    if (!_views.flipTarget) {
        return;
    }
    // The board turns about its upright axis; the flat images turn back so that they stay
    // upright for the viewer, while the models keep facing their opponent.
    _views.flipTarget->rotateAround({0, 0, 0}, {0, 1, 0}, 180.0f);
    _boardFlipped = !_boardFlipped;
    // The braced list needs entries of one type; as_const makes the live list's pointer match the
    // captured list's.
    for (const std::vector<cgChessPieceScript*>* list :
         {&std::as_const(_livePieces), &_captured.views()}) {
        for (cgChessPieceScript* piece : *list) {
            setHolderTurned(*piece, _boardFlipped != _flip2D);
        }
    }
}

void cgChessBoardScript::fadeSwitchDelay() {
    if (animStart || courRunning) {
        return;
    }
    // Against the computer the view changes on the player's turn, and once the game is over
    // (to look at the final position) when no search is left running.
    const bool overAndIdle = _game.over() && pendingEngineRequests() == 0 && !animStart;
    if (TwoPlayers == 0 && !playerCanMove() && !overAndIdle) {
        return;
    }
    // Both this lock and the disabled button last until the clearing fade, FadeImage(0), has
    // ended.
    courRunning = true;
    FadeImage(2);
    _setButtonInteractable("ViewBut", false);
}

// 0 clears a black screen, 1 darkens it and calls twoPlayersCamera, 2 darkens it and calls
// switchViewMode; other values are ignored. Both darkening fades change the scene at full black
// and then start a 0 fade. Alpha moves by 5 a second, so each way takes about 0.2 s: a frame of 20
// ms steps it by 0.1.
void cgChessBoardScript::FadeImage(int fadeAway) {
    if (fadeAway < 0 || fadeAway > 2) {
        return;
    }
    // _fadeAlpha keeps the progress even when the scene has no FadePanel, so the fade still ends
    // and the change at its darkest point still happens.
    auto show = [this](float a) {
        _fadeAlpha = a;
        if (platform::GameObject* panel = scene().find("FadePanel")) {
            if (auto* image = panel->getComponent<platform::Image>()) {
                image->color = {0, 0, 0, std::clamp(a, 0.0f, 1.0f)};
            }
        }
    };
    // The routine outlives this call, so its runs share the flag through a pointer. The first run
    // only sets the starting alpha; the steps begin with the next.
    auto first = std::make_shared<bool>(true);
    startRoutine([this, fadeAway, show, first]() -> bool {
        if (*first) {
            *first = false;
            show(fadeAway == 0 ? 1.0f : 0.0f);
            return true;
        }
        const float step = 5.0f * time().deltaTime();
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

void cgChessBoardScript::switchViewMode() {
    // Changed first, because the shadows and the camera below follow the new value.
    displayAs3d = !displayAs3d;
    if (auto* shadows = gameObject().getComponent<kit::ShadowManager>()) {
        if (displayAs3d) {
            shadows->InitShadows();
        } else {
            shadows->DestroyShadows();
        }
    }
    _refreshViews();
    cameraSwitch();
    ColliderUpdate();
}

void cgChessBoardScript::_applyTwoDTurn() {
    // The flat board is seen from the side whose player sits at the screen's bottom: black
    // against the computer, and the side to move in a two-player game. Board and pieces turn
    // together, the camera half round and each picture with it, so that no piece stands on
    // its head on an upright board.
    const bool turned =
        !displayAs3d
        && (Mode == BoardMode::EngineVsPlayer || (TwoPlayers == 1 && !_game.whiteToMove()));
    _flip2D = turned;
    if (!displayAs3d) {
        if (platform::Camera* camera = scene().mainCamera()) {
            platform::Quat down = platform::Quat::fromAxisAngle({1, 0, 0}, -90.0f);
            if (turned) {
                // Multiplied on the left, the half turn acts after the tilt and about the world's
                // upright axis: the camera still looks straight down, with the screen's top and
                // bottom exchanged.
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

// Leaves the flat camera's rotation to _applyTwoDTurn, reached through twoPlayersCamera at the
// end. The pieces change their look even when the scene has no main camera.
void cgChessBoardScript::cameraSwitch() {
    platform::Camera* camera = scene().mainCamera();
    if (camera) {
        const BoardScreenLayout layout = boardScreenLayout(engine().canvasSize());
        camera->frame                  = displayAs3d ? layout.boardFrame : layout.flatFrame;
        if (auto* orbit = camera->gameObject().getComponent<platform::OrbitCamera>()) {
            orbit->setEnabled(displayAs3d);
            if (displayAs3d) {
                // The flat view has moved and turned the camera, so on the way back to 3D the
                // orbit places it again.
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
    if (_views.chessPieceHolder) {
        for (platform::GameObject* child : _views.chessPieceHolder->children()) {
            if (auto* piece = child->getComponent<cgChessPieceScript>()) {
                piece->displayAs3D = displayAs3d;
                piece->switchMode();
            }
        }
    }
    twoPlayersCamera();
}

// Follows the side rule of _applyTwoDTurn without its flat-view condition, so the panels change
// places in 3D too. In a two-player game with black to move, white's panel goes to the top. Unless
// both panels are found, neither moves.
void cgChessBoardScript::_placeSidePanels() {
    // The panel of the side seen at the bottom of the screen stands at the bottom too.
    const bool blackAtBottom =
        Mode == BoardMode::EngineVsPlayer || (TwoPlayers == 1 && !_game.whiteToMove());
    platform::GameObject* white = _findAny("P1Panel");
    platform::GameObject* black = _findAny("P2Panel");
    if (!white || !black) {
        return;
    }
    const BoardScreenLayout layout = boardScreenLayout(engine().canvasSize());
    const platform::Vec3 top{layout.topPanel.x, layout.topPanel.y, 0};
    const platform::Vec3 bottom{layout.bottomPanel.x, layout.bottomPanel.y, 0};
    white->setLocalPosition(blackAtBottom ? top : bottom);
    black->setLocalPosition(blackAtBottom ? bottom : top);
}

// The panels and the flat turn are brought up to date in every mode; only a two-player game in 3D
// also turns the orbit camera.
void cgChessBoardScript::twoPlayersCamera() {
    _placeSidePanels();
    _applyTwoDTurn();
    if (TwoPlayers == 1 && displayAs3d) {
        if (auto* orbit = scene().findComponent<platform::OrbitCamera>()) {
            _game.whiteToMove() ? orbit->turnToFront() : orbit->turnToBack();  // white plays at +z
        }
    }
}

void cgChessBoardScript::fadeDelay() {
    if (animStart) {
        return;
    }
    if (_game.over()) {
        courRunning = false;  // no board turn after the last move; nothing stays locked
        return;
    }
    // The side to move is read when twoPlayersCamera runs at full black, not here.
    FadeImage(1);
}

void cgChessBoardScript::callRateApp() {
    if (_views.RateApp) {
        // Shows the panel at full size, whatever scale it was left with.
        _views.RateApp->setLocalScale({1, 1, 1});
        _views.RateApp->setActive(true);
    }
}

void cgChessBoardScript::hideRateApp() {
    if (_views.RateApp) {
        _views.RateApp->setActive(false);
    }
}

void cgChessBoardScript::openURL() {
    hideRateApp();
    app().openUrl(prefs().getString(korvane::pref::STORE_URL, DEFAULT_STORE_URL));
}

// Sets the blocker from the panels open at this moment, so it has to run again after one opens or
// closes. PieceHandling::blockerActive reads the collider, and while it is enabled followTouch
// completes no move. A panel that is not found counts as closed.
void cgChessBoardScript::_refreshBlocker() {
    platform::GameObject* blocker = scene().findIncludingInactive("BLOCKER");
    if (!blocker) {
        return;
    }
    auto* collider = blocker->getComponent<platform::BoxCollider>();
    if (!collider) {
        return;
    }
    bool modal = false;
    for (platform::GameObject* panel : {_views.gameOver, _views.RateApp, _log.endGamePanel(),
                                        _findAny("PausePanel"), _findAny("ConfirmPanel")}) {
        modal = modal || (panel && panel->activeInHierarchy());
    }
    collider->setEnabled(modal);
}

}  // namespace korvane::board
