#include "board_scene/chess_board_script.h"

#include "board_scene/board_store.h"
#include "board_scene/chess_piece_script.h"
#include "board_scene/ingame_player_info.h"
#include "board_scene/square_script.h"
#include "opponent/strength.h"
#include "platform/audio.h"
#include "platform/collider.h"
#include "platform/frame_time.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/orbit_camera.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"
#include "scene_kit/shadow_manager.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace korvane::board {

bool cgChessBoardScript::_humanPlayerIsWhite() const {
    return Mode == BoardMode::PlayerVsPlayer || Mode == BoardMode::PlayerVsEngine;
}

bool cgChessBoardScript::_humanPlayerIsBlack() const {
    return Mode == BoardMode::PlayerVsPlayer || Mode == BoardMode::EngineVsPlayer;
}

bool cgChessBoardScript::playerCanMove() const {
    const bool white = _game.whiteToMove();
    return (_humanPlayerIsBlack() && !white) || (_humanPlayerIsWhite() && white);
}

void cgChessBoardScript::setMode(BoardMode mode) {
    Mode = mode;
    _applyPlayers();
}

void cgChessBoardScript::_applyPlayers() {
    const bool engineWhite = Mode == BoardMode::EngineVsPlayer || Mode == BoardMode::EngineVsEngine;
    const bool engineBlack = Mode == BoardMode::PlayerVsEngine || Mode == BoardMode::EngineVsEngine;
    _game.setPlayer(true, engineWhite ? game::Player::Computer : game::Player::Human);
    _game.setPlayer(false, engineBlack ? game::Player::Computer : game::Player::Human);
}

void cgChessBoardScript::_setGame(game::Game game) {
    // A new game keeps the time control of the one it replaces, with full times.
    if (!game.clock().enabled() && _game.clock().enabled()) {
        game.clock() = game::GameClock(_game.clock().control());
    }
    _game = std::move(game);
    _shownPly.reset();  // a new game is shown at its current position
    _applyPlayers();
}

void cgChessBoardScript::awake() {
    // Operations the scene's controls, timed calls and messages reach by name.
    addOperation("ResetBoard", [this] { ResetBoard(); });
    addOperation("CheckStepBack", [this] { CheckStepBack(); });
    addOperation("RevertLastMove", [this] { RevertLastMove(); });
    addOperation("SuggestMove", [this] { SuggestMove(); });
    addOperation("confirmNewGame", [this] { confirmNewGame(); });
    addOperation("confirmExit", [this] { confirmExit(); });
    addOperation("MainMenu", [this] { MainMenu(); });
    addOperation("ShowLog", [this] { ShowLog(); });
    addOperation("FlipBoard", [this] { FlipBoard(); });
    addOperation("fadeSwitchDelay", [this] { fadeSwitchDelay(); });
    addOperation("fadeDelay", [this] { fadeDelay(); });
    addOperation("callRateApp", [this] { callRateApp(); });
    addOperation("hideRateApp", [this] { hideRateApp(); });
    addOperation("openURL", [this] { openURL(); });
    addOperation("makeAImove", [this] { makeAImove(); });
}

void cgChessBoardScript::_readStoredSettings() {
    const BoardStore::Settings settings = BoardStore(prefs()).readSettings(random());
    Chess_str                           = settings.strength;
    TwoPlayers                          = settings.twoPlayers ? 1 : 0;
    _level                              = levelFor(Chess_str);
    searchDepthWeak                     = _level.depths.weak;
    searchDepthStrong                   = _level.depths.strong;
    if (settings.mode) {
        Mode = *settings.mode;
    }
}

void cgChessBoardScript::start() {
    if (!startOnLoad) {
        return;
    }
    _readStoredSettings();
    _abstractBoard.generateHypotheticalMoves();
    start(_abstractBoard, BoardMode::Undefined);
}

void cgChessBoardScript::start(std::optional<cgBoard> customBoard, BoardMode mode) {
    if (_views.stepsValue) {
        _views.stepsValue->text = "\u221E";
    }
    cgBoard board = customBoard ? std::move(*customBoard) : _abstractBoard;
    _squares      = getSquares();
    if (mode != BoardMode::Undefined) {
        Mode = mode;
    }
    _engine = std::make_unique<cgEngine>(searchDepthWeak, searchDepthStrong);
    _engineRequests.cancelAll();
    setBoardTo(std::move(board));

    // A saved game replaces the board at once; the engine's first move is then asked for
    // the restored position instead of the start position, so no search is wasted.
    if (Mode == BoardMode::EngineVsPlayer) {
        if (auto* orbit = scene().findComponent<platform::OrbitCamera>()) {
            orbit->turnToBack();  // the player has black, at -z
        }
    }
    // At the scene's start a game handed over (pasted or from the command line) comes
    // first; a two-player game resumes from its own key, never from the one-player saved
    // game. A caller that names the mode gets the board it gave.
    const bool sceneStart = mode == BoardMode::Undefined;
    if (!(sceneStart && _startPendingGame())) {
        const bool two = TwoPlayers == 1;
        if (!two || sceneStart) {
            if (std::optional<game::Game> saved = BoardStore(prefs()).savedGame(two)) {
                _restoreGame(std::move(*saved));
                if (!two) {
                    _log.setLoggedMoves(movesMade());
                }
            }
        }
    }
    _requestEngineReplyIfDue();
    ColliderUpdate();
}

void cgChessBoardScript::setBoardTo(cgBoard board) {
    _setGame(
        game::Game::fromBoard(std::move(board), _game.startHalfMoveClock(), _game.startFullMove()));
    _refreshViews();
}

void cgChessBoardScript::_refreshViews() {
    _livePieces.clear();
    _captured.forgetViews();
    _downPiece = nullptr;
    // Every view is placed anew (a moving one stops where it belongs), so no move animation
    // is left running to clear this flag.
    animStart = false;
    twoPlayersCamera();
    ColliderUpdate();
    placePieces();
    if (displayAs3d) {
        if (auto* shadows = gameObject().getComponent<kit::ShadowManager>()) {
            shadows->InitShadows();
        }
    }
    _selectedTargets.clear();
    _refreshLogText();
    _refreshMarks();
}

void cgChessBoardScript::setSceneViews(SceneViews views) {
    // The panels' slots and the log's parts go to the classes that keep them.
    _captured.setSlots(std::move(views.whiteLostSlots), std::move(views.blackLostSlots));
    _log.setParts(std::move(views.log));
    _views = std::move(views);
}

std::string cgChessBoardScript::playerName(bool white) const {
    const platform::Text* label = white ? _views.p1Name : _views.p2Name;
    if (!label) {
        return {};
    }
    const IngamePlayerInfo* info =
        _views.ingameUI ? _views.ingameUI->getComponent<IngamePlayerInfo>() : nullptr;
    return info ? info->fullName(*label) : label->text;
}

void cgChessBoardScript::ResetBoard() {
    // The new game begins where this one began.
    start(_game.startPosition(), Mode);
}

std::vector<cgSquareScript*> cgChessBoardScript::getSquares() const {
    std::vector<cgSquareScript*> squares;
    if (!_views.chessSquareHolder) {
        return squares;
    }
    for (platform::GameObject* child : _views.chessSquareHolder->children()) {
        if (auto* square = child->getComponent<cgSquareScript>()) {
            squares.push_back(square);
        }
    }
    return squares;
}

bool cgChessBoardScript::_saveDue() const {
    if (TwoPlayers == 1) {
        return true;  // kept under its own key after every move
    }
    const int made = movesMade();
    return (Mode == BoardMode::PlayerVsEngine && made % 2 == 0)
           || (Mode == BoardMode::EngineVsPlayer && made % 2 == 1)
           || Mode == BoardMode::PlayerVsPlayer;
}

void cgChessBoardScript::_makeMove(cgSimpleMove move) {
    const cgBoard& board          = _game.board();
    const std::size_t squareCount = board.squares.size();
    if (move.from >= squareCount || move.to >= squareCount) {
        return;  // the null move or a record of another board: nothing to show or play
    }
    const std::string fromName = board.SquareNames[move.from];
    const std::string toName   = board.SquareNames[move.to];
    cgChessPieceScript* moving = _getPieceOn(fromName);
    cgChessPieceScript* victim = move.isCastling() ? nullptr : _getPieceOn(toName);

    // A move played (the computer's, while the player looked back) brings the board back to
    // the game first, so that the views move from the position they show.
    if (lookingBack()) {
        _shownPly.reset();
        _showLookedAt();
        moving = _getPieceOn(fromName);
        victim = move.isCastling() ? nullptr : _getPieceOn(toName);
    }
    // The game plays only a legal move, and none once it is over.
    const std::optional<game::PlayedMove> played = _game.play(move);
    if (!played) {
        return;
    }
    move = played->move;
    _writeLog(move);
    if (_saveDue()) {
        _copyGameToClipboard();
    }

    if (victim && victim != moving) {
        _setDeadPiece(*victim);
    }
    if (move.queened && moving) {
        moving->SetType(board.squares[move.to]);  // the piece the pawn became
        if (displayAs3d) {
            if (auto* shadows = gameObject().getComponent<kit::ShadowManager>()) {
                shadows->InitShadows();
            }
        }
    }
    if (move.isCastling() && move.secondFrom < squareCount && move.secondTo < squareCount) {
        if (cgChessPieceScript* rook = _getPieceOn(board.SquareNames[move.secondFrom])) {
            rook->moveToSquare(_getSquare(board.SquareNames[move.secondTo]));
        }
    } else if (move.isEnPassant() && move.attackingSquare < squareCount) {
        if (cgChessPieceScript* pawn = _getPieceOn(board.SquareNames[move.attackingSquare])) {
            pawn->dead = true;
        }
    }
    if (moving) {
        moving->moveToSquare(_getSquare(toName));
    }

    _downPiece = nullptr;
    _selectedTargets.clear();
    _refreshLogText();
    _announce(played->judgement);
    _refreshMarks();
    // Engine-against-engine play does not wait for animations; it stops when the game ends.
    if (Mode == BoardMode::EngineVsEngine && !_game.over()) {
        MakeEngineMove(_game.board().duplicate(), _game.whiteToMove(),
                       [this](cgMoveList m) { _engineCallback(std::move(m)); });
    }
    ColliderUpdate();
}

void cgChessBoardScript::playSound(const std::string& clip) {
    if (clip.empty()) {
        return;
    }
    auto* source = gameObject().getComponent<platform::SoundSource>();
    if (!source) {
        source = &gameObject().addComponent<platform::SoundSource>();
    }
    source->playOneShot(clip);
}

void cgChessBoardScript::SwitchPauseButton(bool act) {
    if (!_views.PauseButton) {
        return;
    }
    if (auto* button = _views.PauseButton->getComponent<platform::Button>()) {
        button->interactable = act;
    }
}

void cgChessBoardScript::ColliderUpdate() {
    for (platform::GameObject* piece : scene().findAllWithTag("piece")) {
        if (auto* collider = piece->getComponent<platform::BoxCollider>()) {
            collider->setEnabled(false);
            collider->setEnabled(true);
        }
    }
}

platform::GameObject* cgChessBoardScript::_findAny(const std::string& name) const {
    return scene().findIncludingInactive(name);
}

void cgChessBoardScript::_setButtonInteractable(const std::string& objectName, bool on) {
    if (platform::GameObject* object = _findAny(objectName)) {
        if (auto* button = object->getComponent<platform::Button>()) {
            button->interactable = on;
        }
    }
}

bool cgChessBoardScript::_blockerActive() const {
    platform::GameObject* blocker = scene().find("BLOCKER");
    if (!blocker) {
        return false;
    }
    auto* collider = blocker->getComponent<platform::BoxCollider>();
    return collider && collider->enabled();
}

// --- frame loop -----------------------------------------------------------------------------

void cgChessBoardScript::update() {
    _handOverEngineResult();
    _handOverEngineProgress();
    _removeCapturedPieces();
    _refreshBlocker();
    _followTouch();
    _keyboardShortcuts();
    _pulseTurnIndicator();
    SwitchPauseButton(!animStart && !courRunning);
    _refreshControls();
    _engineRequests.reapFinished();
}

void cgChessBoardScript::_refreshControls() {
    // Hint and take-back are offered only when they can act: on the human's turn, between
    // animations (and for the take-back, with a move pair to take back).
    if (!_controlsFound) {
        _controlsFound = true;
        for (auto [name, slot] :
             {std::pair{"Hint", &_hintButton}, std::pair{"StepBack", &_undoButton}}) {
            platform::GameObject* object = _findAny(name);
            *slot = object ? object->getComponent<platform::Button>() : nullptr;
        }
    }
    const bool humanTurn = playerCanMove() && !animStart && !_game.over() && !lookingBack();
    if (_hintButton) {
        _hintButton->interactable = humanTurn;
    }
    if (_undoButton) {
        _undoButton->interactable = humanTurn && _game.plies() >= 2;
    }
}

void cgChessBoardScript::_removeCapturedPieces() {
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

void cgChessBoardScript::_followTouch() {
    if (!_downPiece) {
        return;
    }
    if (_downPiece->destroyed()) {
        _downPiece = nullptr;
        return;
    }
    // A press on a button is a press on the interface, not a touch on the board.
    if (input().pressStartedOnUi()) {
        return;
    }
    const auto hit = scene().raycastFromScreen(input().pointerPosition(), 1000.0f);
    if (!hit || !hit->object || hit->object->name() == "tab1") {
        return;
    }
    point_At = {hit->point.x, _downPiece->gameObject().position().y, hit->point.z};
    // No move is completed behind a fade: the view switch rebuilds the board at its darkest
    // point, which would cut the move's animation short.
    if (input().pointerDown() && !_blockerActive() && !animStart && !courRunning) {
        _pieceUp(*_downPiece);
    }
}

void cgChessBoardScript::_keyboardShortcuts() {
    using platform::Key;
    const platform::Input& in = input();
    auto chord                = [&in](Key k) {
        return (in.keyPressed(k) && in.keyHeld(Key::LeftControl))
               || (in.keyPressed(Key::LeftControl) && in.keyHeld(k));
    };
    if (chord(Key::C)) {
        _copyGameToClipboard();
    }
    if (chord(Key::V)) {
        _pasteGameFromClipboard();
        _requestEngineReplyIfDue();
        return;
    }
    // Escape opens the pause panel, or closes whichever small panel is open.
    if (in.keyPressed(Key::Escape) && !_game.over()) {
        platform::GameObject* pause   = _findAny("PausePanel");
        platform::GameObject* confirm = _findAny("ConfirmPanel");
        if (confirm && confirm->activeSelf()) {
            confirm->setActive(false);
        } else if (pause) {
            pause->setActive(!pause->activeSelf());
        }
    }
    _lookBackKeys();
    // Redrawing stops every piece where it belongs, so it waits for moving pieces: a move
    // cut short would never finish and never hand the turn over.
    if (in.keyHeld(Key::U) && !animStart) {
        placePieces();
    }
    // The castling shortcut plays for the human only, between animations and fades, and never
    // with Control held (that chord restores the saved game).
    if (in.keyHeld(Key::V) && !in.keyHeld(Key::LeftControl) && playerCanMove() && !animStart
        && !courRunning && !_game.over() && !lookingBack()) {
        for (const cgSimpleMove& m : _game.legalMoves()) {
            if (m.isCastling()) {
                _makeMove(m);
                break;
            }
        }
    }
}

// The side to move glows up in a few steps when the turn passes (and when the board
// starts), then holds the turn colour. Each step is a timed call, so the frame loop sleeps
// between them and draws one frame a step: the pulse costs a handful of frames, and a
// board at rest draws nothing and costs no battery. A step left over from an earlier turn
// finds a newer pulse running and does nothing.
void cgChessBoardScript::_pulseTurnIndicator() {
    const bool whiteTurnToMove = _game.whiteToMove();
    if (_turnPulseRun != 0 && whiteTurnToMove == _turnPulseWhite) {
        return;
    }
    static constexpr float LEVELS[]     = {0.5f, 1.0f, 0.55f, 1.0f};
    static constexpr float STEP_SECONDS = 0.16f;
    _turnPulseWhite                     = whiteTurnToMove;
    const std::uint32_t run             = ++_turnPulseRun;
    auto show                           = [this](float level) {
        const platform::Color glow = baseColor + (turnColor - baseColor) * level;
        if (_views.p1Bg) {
            _views.p1Bg->color = _turnPulseWhite ? glow : baseColor;
        }
        if (_views.p2Bg) {
            _views.p2Bg->color = _turnPulseWhite ? baseColor : glow;
        }
    };
    show(LEVELS[0]);
    for (std::size_t i = 1; i < std::size(LEVELS); ++i) {
        callLater(
            [this, run, show, level = LEVELS[i]] {
                if (run == _turnPulseRun) {
                    show(level);
                }
            },
            STEP_SECONDS * static_cast<float>(i));
    }
}

}  // namespace korvane::board
