#include "board_scene/chess_board_script.h"

#include "board_scene/analysis_board.h"
#include "board_scene/board_store.h"
#include "board_scene/chess_piece_script.h"
#include "board_scene/game_actions.h"
#include "board_scene/ingame_player_info.h"
#include "board_scene/keys_panel.h"
#include "board_scene/square_script.h"
#include "game/game_pgn.h"
#include "notation/game_import.h"
#include "notation/pgn_list.h"
#include "opponent/strength.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/orbit_camera.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "scene_kit/piece_letters.h"
#include "scene_kit/pref_keys.h"
#include "scene_kit/shadow_manager.h"
#include "scene_kit/translation.h"

namespace korvane::board {

// --- who plays ------------------------------------------------------------------------------

bool cgChessBoardScript::_humanPlayerIsWhite() const {
    return Mode == BoardMode::PlayerVsPlayer || Mode == BoardMode::PlayerVsEngine;
}

bool cgChessBoardScript::_humanPlayerIsBlack() const {
    return Mode == BoardMode::PlayerVsPlayer || Mode == BoardMode::EngineVsPlayer;
}

bool cgChessBoardScript::playerCanMove() const {
    if (analysing()) {
        return true;  // a variation's moves are the player's for both sides
    }
    if (_online && !_onlinePlaying) {
        return false;  // no server's game runs
    }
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
    // Online, the side the computer would play is the server's.
    const game::Player other = _online ? game::Player::Remote : game::Player::Computer;
    _game.setPlayer(true, engineWhite ? other : game::Player::Human);
    _game.setPlayer(false, engineBlack ? other : game::Player::Human);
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

// --- scene start ----------------------------------------------------------------------------

void cgChessBoardScript::awake() {
    // Operations the scene's controls, timed calls and messages reach by name.
    addOperation("ResetBoard", [this] { ResetBoard(); });
    addOperation("CheckStepBack", [this] { CheckStepBack(); });
    addOperation("RevertLastMove", [this] { RevertLastMove(); });
    addOperation("SuggestMove", [this] { _engineTurns.SuggestMove(); });
    addOperation("confirmNewGame", [this] { confirmNewGame(); });
    addOperation("confirmExit", [this] { confirmExit(); });
    addOperation("MainMenu", [this] { MainMenu(); });
    addOperation("ShowLog", [this] { ShowLog(); });
    addOperation("FlipBoard", [this] { _presentation.FlipBoard(); });
    addOperation("fadeSwitchDelay", [this] { _presentation.fadeSwitchDelay(); });
    addOperation("callRateApp", [this] { _presentation.callRateApp(); });
    addOperation("hideRateApp", [this] { _presentation.hideRateApp(); });
    addOperation("openURL", [this] { _presentation.openURL(); });
    addOperation("makeAImove", [this] { _engineTurns.makeAImove(); });
}

void cgChessBoardScript::setSceneViews(SceneViews views) {
    // The panels' slots and the log's parts go to the classes that keep them.
    _presentation.capturedPieces().setSlots(std::move(views.whiteLostSlots),
                                            std::move(views.blackLostSlots));
    _log.setParts(std::move(views.log));
    _views = std::move(views);
}

void cgChessBoardScript::_readStoredSettings() {
    // Online, the server decides the sides: no side is drawn (and stored) for a game here.
    const BoardStore::Settings settings =
        _online ? BoardStore::Settings{} : BoardStore(prefs()).readSettings(random());
    Chess_str  = settings.strength;
    TwoPlayers = settings.twoPlayers ? 1 : 0;
    _engineTurns.setLevel(levelFor(Chess_str));
    _log.setPieceLetters(prefs().getInt(korvane::pref::LOCAL_PIECE_LETTERS, 0) == 1
                             ? korvane::pieceLettersFor(korvane::textLanguage())
                             : std::string_view{});
    if (settings.mode) {
        Mode = *settings.mode;
    }
    // An outside engine chosen in the menu plays instead of the level.
    _engineTurns.useOutside(settings.twoPlayers ? std::nullopt : OutsideOpponent::stored(prefs()));
}

void cgChessBoardScript::start() {
    if (!startOnLoad) {
        return;
    }
    _readStoredSettings();
    if (_online) {
        // The server's game has one local player and no computer.
        TwoPlayers = 0;
        Mode       = BoardMode::PlayerVsEngine;
        _engineTurns.useOutside(std::nullopt);
    }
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
    _engineTurns.newEngine();
    setBoardTo(std::move(board));

    if (Mode == BoardMode::EngineVsPlayer) {
        if (auto* orbit = scene().findComponent<platform::OrbitCamera>()) {
            orbit->turnToBack();  // the player has black, at -z
        }
    }
    // At the scene's start a game handed over (pasted or from the command line) comes
    // first; a two-player game resumes from its own key, never from the one-player saved
    // game. A saved game replaces the board at once, so the engine's first move is asked
    // for the restored position and no search is wasted.
    const bool sceneStart = mode == BoardMode::Undefined;
    if (!_online && !(sceneStart && _startPendingGame())) {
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
    _engineTurns.requestReplyIfDue();
    ColliderUpdate();
}

void cgChessBoardScript::ResetBoard() {
    // The new game begins where this one began.
    start(_game.startPosition(), Mode);
}

void cgChessBoardScript::setBoardTo(cgBoard board) {
    _setGame(
        game::Game::fromBoard(std::move(board), _game.startHalfMoveClock(), _game.startFullMove()));
    _refreshViews();
}

void cgChessBoardScript::_setGame(game::Game game) {
    // A new game keeps the time control of the one it replaces, with full times.
    if (!game.clock().enabled() && _game.clock().enabled()) {
        game.clock() = game::GameClock(_game.clock().control());
    }
    _game = std::move(game);
    _redo.clear();
    _shownPly.reset();  // a new game is shown at its current position
    _openedNotice.clear();
    _openedFinished = _game.over();
    _applyPlayers();
}

void cgChessBoardScript::_refreshViews() {
    _presentation.forgetViews();
    _pieces.forget();
    // Every view is placed anew (a moving one stops where it belongs), so no move animation
    // is left running to clear this flag.
    _pieces.setMoveAnimating(false);
    _presentation.settlePlayerTurn();
    _presentation.twoPlayersCamera();
    ColliderUpdate();
    _presentation.placePieces();
    if (_presentation.displaysIn3d()) {
        if (auto* shadows = gameObject().getComponent<kit::ShadowManager>()) {
            shadows->InitShadows();
        }
    }
    if (!analysing()) {
        _log.refreshText(_game.board(), NotationType, _game.startFullMove(), shownPly());
        _showNote();
    }
    _presentation.refreshMarks();
}

std::vector<cgSquareScript*> cgChessBoardScript::getSquares() const {
    if (!_squares.empty()) {
        return _squares;
    }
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

// --- moves ----------------------------------------------------------------------------------

bool cgChessBoardScript::_saveDue() const {
    if (_online) {
        return false;  // a server's game never replaces the saved games of this device
    }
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
    // A move played (the computer's, while the player looked back) brings the board back to
    // the game first, so that the views move from the position they show.
    if (lookingBack()) {
        _shownPly.reset();
        _showLookedAt();
    }
    cgChessPieceScript* moving = _pieces._getPieceOn(fromName);
    cgChessPieceScript* victim = move.isCastling() ? nullptr : _pieces._getPieceOn(toName);

    // A move of the local player in a server's game goes out once it is played here.
    const bool sendOut =
        _online && !analysing() && _game.player(_game.whiteToMove()) == game::Player::Human;
    // The game plays only a legal move, and none once it is over.
    const std::optional<game::PlayedMove> played = _game.play(move);
    if (!played) {
        return;
    }
    if (!analysing()) {
        _redo.clear();  // a new move: what was taken back is no longer to be played again
    }
    move = played->move;
    // A variation's move goes into neither the log nor the saved game.
    if (!analysing()) {
        _writeLog(move);
        if (_saveDue()) {
            _copyGameToClipboard();
        }
    }

    if (victim && victim != moving) {
        _presentation._setDeadPiece(*victim);
    }
    if (move.queened && moving) {
        moving->SetType(board.squares[move.to]);  // the piece the pawn became
        if (_presentation.displaysIn3d()) {
            if (auto* shadows = gameObject().getComponent<kit::ShadowManager>()) {
                shadows->InitShadows();
            }
        }
    }
    if (move.isCastling() && move.secondFrom < squareCount && move.secondTo < squareCount) {
        if (cgChessPieceScript* rook = _pieces._getPieceOn(board.SquareNames[move.secondFrom])) {
            rook->moveToSquare(_pieces._getSquare(board.SquareNames[move.secondTo]));
        }
    } else if (move.isEnPassant() && move.attackingSquare < squareCount) {
        if (cgChessPieceScript* pawn =
                _pieces._getPieceOn(board.SquareNames[move.attackingSquare])) {
            pawn->dead = true;
        }
    }
    if (moving) {
        moving->moveToSquare(_pieces._getSquare(toName));
    }

    _pieces.forget();
    if (analysing()) {
        // The analysis board names a variation's end; a check still sounds.
        _announce({played->judgement.inCheck, std::nullopt});
    } else {
        _openedNotice.clear();
        _log.refreshText(_game.board(), NotationType, _game.startFullMove(), shownPly());
        _showNote();
        _announce(played->judgement);
    }
    _presentation.refreshMarks();
    // Engine-against-engine play does not wait for animations; it stops when the game ends.
    if (Mode == BoardMode::EngineVsEngine && !_game.over() && !analysing()) {
        _engineTurns.continueEngineGame();
    }
    ColliderUpdate();
    if (sendOut) {
        _online->sendMove(move);
    }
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

void cgChessBoardScript::_playNamedSound(const std::string& objectName) {
    if (platform::GameObject* object = scene().find(objectName)) {
        if (auto* source = object->getComponent<platform::SoundSource>()) {
            source->play();
        }
    }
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

// --- game end, take-back, hints, leaving ----------------------------------------------------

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
    // A finished two-player game is not resumed: the next visit starts a new one. A finished
    // game opened from outside leaves the saved one as it was.
    if (TwoPlayers == 1 && !_openingFinishedGame) {
        BoardStore(prefs()).forgetGame(true);
    }
    if (end.reason == game::GameEndReason::Recorded) {
        _presentation.showEnd(end);  // a finished game opened: its result, without a sound
        return;
    }
    if (end.reason == game::GameEndReason::Repetition) {
        // A repetition ends the game without a sound of its own (a check still sounds).
        if (judged.inCheck) {
            _playNamedSound("CheckSound");
        }
        _presentation.showEnd(end);
        return;
    }
    _presentation.showEnd(end);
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
    _presentation.showEnd(end);
    // A finished two-player game is not resumed, nor is a game ended off the board; a
    // server's game touches no saved game.
    if (!_online && (TwoPlayers == 1 || _game.endedOffBoard())) {
        BoardStore(prefs()).forgetGame(TwoPlayers == 1);
    }
}

void cgChessBoardScript::CheckStepBack() {
    if (_views.stepsValue) {
        _views.stepsValue->text = "\u221E";
    }
    RevertLastMove();
}

void cgChessBoardScript::RevertLastMove() {
    if (analysing() || _online || !playerCanMove() || _pieces.moveAnimating() || _game.plies() < 2
        || _game.over()) {
        ColliderUpdate();
        return;
    }
    BoardStore(prefs()).setLoggedMoves(_game.plies());
    const std::vector<cgSimpleMove>& moves = _game.moves();
    _redo.emplace_back(moves.end() - 2, moves.end());
    for (auto last = moves.rbegin(); last != moves.rbegin() + 2; ++last) {
        if (last->capturedType < 0) {
            _presentation.RestoreBlack();
        } else if (last->capturedType > 0) {
            _presentation.RestoreWhite();
        }
    }
    _game.takeBack(2);
    _log.takeBackRow(scene(), Mode == BoardMode::EngineVsPlayer);
    // Answers still on their way were made for the position before the take-back.
    _engineTurns.cancelAll();
    _refreshViews();
    ColliderUpdate();
}

bool cgChessBoardScript::redoMoves() {
    if (_redo.empty() || !playerCanMove() || _pieces.moveAnimating() || _presentation.boardTurning()
        || _game.over() || lookingBack()) {
        return false;
    }
    const std::vector<cgSimpleMove> moves = std::move(_redo.back());
    _redo.pop_back();
    _handMoves.forget();
    for (const cgSimpleMove& move : moves) {
        const std::optional<game::PlayedMove> played = _game.play(move);
        if (!played) {
            break;  // not legal here after all: what was played stays, the rest is dropped
        }
        _writeLog(played->move);
        if (played->move.capturedType != 0) {
            _countCaptured(played->move.capturedType);
        }
    }
    if (_saveDue()) {
        _copyGameToClipboard();
    }
    _engineTurns.cancelAll();
    _refreshViews();
    ColliderUpdate();
    if (_game.over()) {
        _checkGameOver();
    }
    _engineTurns.requestReplyIfDue();
    return true;
}

void cgChessBoardScript::_countCaptured(int capturedType) {
    if (platform::GameObject* holder = scene().instantiate(_views.ChessPiecePrefab)) {
        if (auto* piece = holder->getComponent<cgChessPieceScript>()) {
            piece->displayAs3D = false;
            piece->SetType(capturedType);
            _presentation.capturedPieces().countRestored(*piece);
        }
        scene().destroyNow(holder);
    }
}

void cgChessBoardScript::_suggestMove(const cgSimpleMove& move) {
    if (_game.setHint(move)) {
        _presentation.refreshMarks();
    }
}

void cgChessBoardScript::confirmNewGame() {
    if (_online) {
        _online->nextGame();
        return;
    }
    // Each mode's new game forgets only that mode's saved game.
    BoardStore(prefs()).forgetGame(TwoPlayers == 1);
    engine().loadScene("Chess_3D");
}

void cgChessBoardScript::confirmExit() {
    if (_online) {
        _online->leave();
        return;
    }
    if (_saveDue()) {
        _copyGameToClipboard();
    }
    engine().loadScene("Menu_Free");
}

void cgChessBoardScript::MainMenu() {
    // Without an in-scene menu template the menu scene takes its place.
    if (!MainMenuPrefab || _online) {
        confirmExit();
        return;
    }
    scene().instantiate(MainMenuPrefab);
    scene().destroyNow(&gameObject());
}

// --- saved game and move log ----------------------------------------------------------------

void cgChessBoardScript::_copyGameToClipboard() {
    BoardStore(prefs()).saveGame(playedGame(), TwoPlayers == 1);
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
    _rebuildCaptured();
    _engineTurns.cancelAll();
    _refreshViews();
    // A game saved at its last move (the human mated or stalemated) ends again at once
    // instead of leaving a board on which nobody can move.
    if (_game.plies() > 0) {
        _checkGameOver();
    }
}

void cgChessBoardScript::_rebuildCaptured() {
    CapturedPieces& captured = _presentation.capturedPieces();
    captured.clear();
    for (const cgSimpleMove& m : _game.moves()) {
        if (m.capturedType != 0) {
            _countCaptured(m.capturedType);
        }
    }
}

bool cgChessBoardScript::_startClipboardGame() {
    const std::optional<std::string> text = app().clipboardText();
    if (!text || text->empty()) {
        return false;
    }
    GameImport in = importGame(*text);
    if (!in.imported) {
        return false;  // no game or position there: the saved game is restored instead
    }
    std::string notice = std::move(in.imported->game.notice);
    _restoreGame(game::gameFromPgn(std::move(in.imported->game)));
    _openedNotice = std::move(notice);
    _showNote();
    _copyGameToClipboard();
    return true;
}

bool cgChessBoardScript::_listClipboardGames() {
    const std::optional<std::string> text = app().clipboardText();
    if (!text || listPgnGames(*text).games.size() < 2) {
        return false;
    }
    if (_saveDue()) {
        _copyGameToClipboard();
    }
    prefs().setInt(korvane::pref::LIST_PASTED_GAMES, 1);
    engine().loadScene("Menu_Free");
    return true;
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
    std::string notice   = std::move(in.imported->game.notice);
    game::Game opened    = game::gameFromPgn(std::move(in.imported->game));
    _openingFinishedGame = opened.over();
    _restoreGame(std::move(opened));
    _openingFinishedGame = false;
    _openedNotice        = std::move(notice);
    _showNote();
    if (!_game.over()) {
        _copyGameToClipboard();
    }
    // The panels name the players the game's record names.
    if (auto* info =
            _views.ingameUI ? _views.ingameUI->getComponent<IngamePlayerInfo>() : nullptr) {
        info->refill();
    }
    return true;
}

void cgChessBoardScript::_writeLog(const cgSimpleMove& move) {
    _log.writeMove(scene(), _game.board(), move, NotationType);
}

void cgChessBoardScript::ShowLog() {
    _log.toggleEndGameLog();
}

// --- frame loop -----------------------------------------------------------------------------

void cgChessBoardScript::update() {
    _engineTurns.handOver();
    _presentation.removeCapturedPieces();
    _presentation.refreshBlocker();
    // The promotion picker, while open, takes the touches and keys; the move box the keys.
    const HandMoves::Taken taken = _handMoves.followInput();
    if (taken != HandMoves::Taken::All) {
        _pieces.followTouch();
        _handMoves.followDrag();
    }
    if (taken == HandMoves::Taken::Nothing) {
        _keyboardShortcuts();
    }
    _presentation.pulseTurnIndicator();
    SwitchPauseButton(!_pieces.moveAnimating() && !_presentation.boardTurning() && !analysing());
    _refreshControls();
}

void cgChessBoardScript::onDestroy() {
    _engineTurns.stopAll();
}

void cgChessBoardScript::_refreshControls() {
    // Hint and take-back are offered only when they can act: on the human's turn, between
    // animations (and for the take-back, with a move pair to take back).
    if (!_controlsFound) {
        _controlsFound = true;
        for (auto [name, slot] :
             {std::pair{"Hint", &_hintButton}, std::pair{"StepBack", &_undoButton}}) {
            platform::GameObject* object = scene().findIncludingInactive(name);
            *slot = object ? object->getComponent<platform::Button>() : nullptr;
        }
    }
    const bool humanTurn = !_online && playerCanMove() && !_pieces.moveAnimating() && !_game.over()
                           && !lookingBack() && !analysing();
    if (_hintButton) {
        _hintButton->interactable = humanTurn;
        // A server's game has no hints: the button leaves the toolbar.
        if (_online && _hintButton->gameObject().activeSelf()) {
            _hintButton->gameObject().setActive(false);
        }
    }
    if (_undoButton) {
        _undoButton->interactable = humanTurn && _game.plies() >= 2;
    }
    // Once the game is over its menu offers no way back into it, no resignation and no
    // draw: the first button only closes the menu, and in the place of resigning and the
    // draw it offers a new game from the position shown, where that position has a move.
    const bool over = playedGame().over();
    if (over != _menuForOver || playedGame().plies() != _menuForPlies) {
        _menuForOver  = over;
        _menuForPlies = playedGame().plies();
        for (const char* name : {"Resign", "OfferDraw"}) {
            if (platform::GameObject* object = scene().findIncludingInactive(name)) {
                object->setActive(!over);
            }
        }
        cgBoard last         = playedGame().board();
        const bool movesLeft = !last.findStrictLegalMoves(last.whiteTurnToMove()).empty();
        if (platform::GameObject* row = scene().findIncludingInactive("PauseContinue")) {
            row->setActive(over && movesLeft);
        }
        if (platform::GameObject* resume = scene().findIncludingInactive("Resume")) {
            if (auto* button = resume->getComponent<platform::Button>()) {
                button->label = tr(over ? "Close" : "Resume");
            }
        }
    }
}

void cgChessBoardScript::_keyboardShortcuts() {
    using platform::Key;
    const platform::Input& in = input();
    const bool control        = in.keyHeld(Key::LeftControl) || in.keyHeld(Key::RightControl);
    auto chord                = [&in, control](Key k) {
        return (in.keyPressed(k) && control)
               || ((in.keyPressed(Key::LeftControl) || in.keyPressed(Key::RightControl))
                   && in.keyHeld(k));
    };
    if (chord(Key::C) && !analysing()) {  // the analysis board copies its variation
        if (!_online) {
            _copyGameToClipboard();
        }
        // ... and puts it on the clipboard as PGN, as "Copy PGN" does.
        if (auto* actions = gameObject().getComponent<cgGameActions>()) {
            actions->copyPgn();
        }
    }
    if (chord(Key::V) && !_online && !analysing()) {
        if (_listClipboardGames()) {
            return;
        }
        if (!_startClipboardGame()) {
            _pasteGameFromClipboard();
        }
        _engineTurns.requestReplyIfDue();
        return;
    }
    // Escape or a right-click puts a lifted piece back; with none, Escape opens the pause
    // panel, or closes whichever small panel is open.
    if ((in.keyPressed(Key::Escape) || in.secondaryDown()) && _pieces.selectedPiece()) {
        _pieces.deselect();
    } else if (in.keyPressed(Key::Escape) && closeKeysPanel(scene())) {
        // Escape on the Keys panel goes back to the pause panel, as its Back button does.
    } else if (in.keyPressed(Key::Escape) && !_game.over() && !analysing()) {
        platform::GameObject* pause   = scene().findIncludingInactive("PausePanel");
        platform::GameObject* confirm = scene().findIncludingInactive("ConfirmPanel");
        if (confirm && confirm->activeSelf()) {
            confirm->setActive(false);
        } else if (pause) {
            pause->setActive(!pause->activeSelf());
        }
    }
    if (!analysing()) {
        _lookBackKeys();  // the analysis board steps through its variation instead
    }
    if (auto* analysis = gameObject().getComponent<AnalysisBoard>()) {
        analysis->followKeys();
    }
    const bool moving = _pieces.moveAnimating();
    // Ctrl+Z takes back as the Undo button does, when that button may act; Ctrl+Shift+Z or
    // Ctrl+Y plays it again.
    const bool shifted = in.keyHeld(Key::LeftShift) || in.keyHeld(Key::RightShift);
    if (chord(Key::Z) && !shifted && _undoButton && _undoButton->interactable) {
        CheckStepBack();
    } else if ((chord(Key::Z) && shifted) || chord(Key::Y)) {
        redoMoves();
    }
    // Shift+F turns the board in a one-player game, the view only (a lower-case f begins a
    // typed move on the f-file); not while a piece moves, whose path the turn would bend.
    if (in.keyPressed(Key::F) && shifted && !twoPlayers() && !moving
        && !_handMoves.pieceDragged()) {
        _presentation.FlipBoard();
    }
    // Redrawing stops every piece where it belongs, so it waits for moving pieces: a move
    // cut short would never finish and never hand the turn over.
    if (in.keyHeld(Key::U) && !moving) {
        _presentation.placePieces();
    }
    // The castling shortcut plays for the human only, between animations and fades, and never
    // with Control held (that chord restores the saved game).
    if (in.keyHeld(Key::V) && !in.keyHeld(Key::LeftControl) && playerCanMove() && !moving
        && !_presentation.boardTurning() && !_game.over() && !lookingBack()) {
        for (const cgSimpleMove& m : _game.legalMoves()) {
            if (m.isCastling()) {
                _makeMove(m);
                break;
            }
        }
    }
}

}  // namespace korvane::board
