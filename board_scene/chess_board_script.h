#pragma once

#include "board_scene/captured_pieces.h"
#include "board_scene/engine_requests.h"
#include "board_scene/move_log_panel.h"
#include "game/game.h"
#include "game/game_end.h"
#include "notation/notation.h"
#include "opponent/engine.h"
#include "opponent/strength.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/worker.h"
#include "rules/board.h"
#include "rules/move.h"
#include "scene_kit/board_mode.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace korvane::board {

class cgChessPieceScript;
class cgSquareScript;

// The controller of the board scene. It owns the game's rules board and the computer
// opponent, keeps the piece and square views, decides whose turn it is, turns touches into
// moves, runs engine searches in the background and takes their answers back on the main
// thread, applies every move to the board and the views, and after each move writes the log,
// saves the game and tests for the end of the game.
//
// Engine answers are routed by request (see EngineRequests): replacing the game (new game,
// take-back, restore) cancels the requests outstanding, and an answer for a position since
// changed is dropped. Each threaded search runs on its own engine object, so a hint and a
// reply never share one.
class cgChessBoardScript : public platform::Component {
public:
    using MoveCallback = std::function<void(cgMoveList)>;

    // The scene's objects the controller works with, handed over once by the scene's
    // builder before the first frame.
    struct SceneViews {
        platform::GameObject* flipTarget        = nullptr;  // the board's root, turned by FlipBoard
        platform::GameObject* chessPieceHolder  = nullptr;
        platform::GameObject* chessSquareHolder = nullptr;
        platform::Prefab ChessPiecePrefab;
        platform::GameObject* ingameUI          = nullptr;
        platform::Image* p1Bg                   = nullptr;  // white's panel, pulsing on its turn
        platform::Image* p2Bg                   = nullptr;
        platform::Text* p1Name                  = nullptr;
        platform::Text* p2Name                  = nullptr;
        platform::GameObject* engineProgressBar = nullptr;
        platform::Text* stepsValue              = nullptr;  // beside the take-back control
        platform::GameObject* PauseButton       = nullptr;
        platform::GameObject* gameOver          = nullptr;  // the result banner
        platform::Text* gameOverText            = nullptr;
        platform::Text* gameOverDetail          = nullptr;
        platform::GameObject* RateApp           = nullptr;
        std::vector<platform::Image*> whiteLostSlots;  // in black's panel
        std::vector<platform::Image*> blackLostSlots;  // in white's panel
        MoveLogPanel::Parts log;
    };
    void setSceneViews(SceneViews views);

    // Choices made before the game starts (tests and benches set them in the scene's first
    // frame): the notation of the log, the engine's early variety, searching on worker
    // threads or stepped on the frame, and the threads inside each search (0: all hardware
    // threads but one).
    void setNotation(::NotationType type) { NotationType = type; }
    void setEarlyVariety(bool on) { randomizeEarlyEngineMoves = on; }
    void setSearchOnThreads(bool on) { useMultiThreading = on; }
    void setEngineSearchThreads(unsigned threads) { engineSearchThreads = threads; }
    // Who plays which side from now on (the in-scene menu sets it before `start`).
    void setMode(BoardMode mode);

    // --- what the game on the board is ----------------------------------------------------
    // The game shown: its start, moves, players, clocks, hint and outcome. Every rule
    // decision of play is the game's.
    const game::Game& game() const { return _game; }
    // The clocks of the game, run by the game's actions.
    game::GameClock& clock() { return _game.clock(); }
    int movesMade() const { return static_cast<int>(_game.plies()); }
    bool whiteToMove() const { return _game.whiteToMove(); }
    BoardMode mode() const { return Mode; }
    bool isGameOver() const { return _game.over(); }
    bool endedByRepetition() const {
        return _game.end() && _game.end()->reason == game::GameEndReason::Repetition;
    }
    bool twoPlayers() const { return TwoPlayers == 1; }
    // The stored strength the engine plays at, and the level and depths it searches with.
    int storedStrength() const { return Chess_str; }
    const cgLevel& level() const { return _level; }
    cgSearchDepths searchDepths() const { return {searchDepthWeak, searchDepthStrong}; }
    bool displaysIn3d() const { return displayAs3d; }
    // The name the panel shows for a side's player (the whole name, where it was cut short).
    std::string playerName(bool white) const;
    // A piece's move animation, or the two-player board turn, is under way.
    bool moveAnimating() const { return animStart; }
    bool boardTurning() const { return courRunning; }
    cgChessPieceScript* selectedPiece() const { return _downPiece; }
    const std::vector<cgChessPieceScript*>& livePieces() const { return _livePieces; }

    // The app's store page, opened by the rate-the-app panel; read from the store under
    // korvane::pref::STORE_URL, with this default.
    static constexpr const char* DEFAULT_STORE_URL = "https://korvane.org/rate";

    // --- derived properties ---------------------------------------------------------------
    bool _humanPlayerIsWhite() const;
    bool _humanPlayerIsBlack() const;
    bool playerCanMove() const;
    cgEngine* getEngine() const { return _engine.get(); }

    // --- lifecycle -------------------------------------------------------------------------
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // --- board controller ------------------------------------------------------------------
    void start(std::optional<cgBoard> customBoard, BoardMode mode);
    void ResetBoard();
    void setBoardTo(cgBoard board);
    std::vector<cgSquareScript*> getSquares() const;
    void _makeMove(cgSimpleMove move);
    void playSound(const std::string& clip);
    void SwitchPauseButton(bool act);
    void ColliderUpdate();

    // --- piece handling --------------------------------------------------------------------
    // What a piece view asks of its board: whether a touch may select a piece now (not
    // while a move is shown, or in a two-player game while the board turns), and the start
    // and end of its move animation.
    bool acceptsPieceTouch() const;
    void pieceMoveStarted();
    void pieceMoveEnded();
    void _pieceDown(cgChessPieceScript& piece);
    void _pieceUp(cgChessPieceScript& piece);
    cgSquareScript* _findSquareAt(platform::Vec3 position) const;
    cgSquareScript* _getSquare(const std::string& p) const;
    cgChessPieceScript* _getPieceOn(const std::string& p) const;

    // --- game end, take-back, hints, leaving -------------------------------------------
    void _checkGameOver();
    // Ends the game as `end` unless it is over already (the first end stands): the banner
    // above the board names the reason and the score, the board and the log stay in view,
    // and nothing more can be played. A game ended off the board (resigned, agreed drawn, a
    // flag fell) is not kept to be resumed: this mode's saved game is forgotten.
    void endGame(const game::GameEnd& end);
    // How the game ended, once it has.
    const std::optional<game::GameEnd>& gameEnd() const { return _game.end(); }
    // Shows the banner, or puts it aside for a look at the final position (a small
    // "Result" control brings it back).
    void showResult(bool shown);
    void CheckStepBack();
    void RevertLastMove();
    void RestoreWhite();
    void RestoreBlack();
    void SuggestMove();
    void _engineSuggestion(cgMoveList moves);
    void _suggestMove(const cgSimpleMove& move);
    void confirmNewGame();
    void confirmExit();
    void MainMenu();

    // --- saved game and move log ----------------------------------------------------------
    void _copyGameToClipboard();
    void _pasteGameFromClipboard();
    void _writeLog(const cgSimpleMove& move);
    void ShowLog();
    // The move log on screen: its text, the coordinate rows, the end-of-game log panel.
    const MoveLogPanel& moveLogPanel() const { return _log; }

    // --- looking back ------------------------------------------------------------------------
    // The board can show any earlier position of the game, with its last move and check
    // marks, while the game itself stays as it is; nothing is played on an earlier position.
    // The ply shown: movesMade() while the board shows the game.
    int shownPly() const { return _shownPly.value_or(movesMade()); }
    bool lookingBack() const { return _shownPly.has_value(); }
    // Shows the position after `ply` moves (clamped to the game; the last is the game
    // itself). Ignored while a piece moves or the board turns.
    void showPly(int ply);
    void stepShown(int delta) { showPly(shownPly() + delta); }
    void backToGame() { showPly(movesMade()); }
    // Starts a new game from the position shown, against the computer (the player takes the
    // side to move) or for two players; false when that position has no move to play.
    bool continueFromHere(bool twoPlayersGame);
    // What the look-back bar says of the position shown ("Move 12… of 40").
    std::string shownMoveText() const;

    // --- presentation ------------------------------------------------------------------------
    void placePieces();
    // Takes a captured piece's view off the board to its side's tray.
    void _setDeadPiece(cgChessPieceScript& cp);
    // The pieces each side has lost: models beside the board, images in the panels.
    const CapturedPieces& capturedPieces() const { return _captured; }
    CapturedPieces& capturedPieces() { return _captured; }
    void FlipBoard();
    void fadeSwitchDelay();
    void switchViewMode();
    void cameraSwitch();
    void twoPlayersCamera();
    void fadeDelay();
    void FadeImage(int fadeAway);
    void callRateApp();
    void hideRateApp();
    void openURL();

    // --- engine turns ----------------------------------------------------------------------
    // Asks for a search of `board` for the side named; `callback` gets its ranked moves on
    // the main thread unless the request is dropped first. Returns the request's id.
    std::uint64_t MakeEngineMove(cgBoard board, bool moveAsWhiteP, MoveCallback callback);
    void makeAImove();
    void _engineCallback(cgMoveList moves);
    static cgMoveList _findAllMovesNear(const cgMoveList& moves, int spill);
    void _startCoroutine(std::unique_ptr<cgSteppedRoutine> routine);
    // Searches started and not yet answered or dropped (for tests and the frame bench).
    int pendingEngineRequests() const { return _engineRequests.pending(); }
    // A search is running on a worker thread.
    bool engineThinking() const { return _engineRequests.thinking(); }

private:
    // --- scene content and settings -------------------------------------------------------
    std::string moveSound = "move";
    platform::Color baseColor{0.16f, 0.17f, 0.21f, 0.92f};
    platform::Color turnColor{0.32f, 0.46f, 0.70f, 0.95f};
    platform::Prefab MainMenuPrefab;

    // --- game state ----------------------------------------------------------------------
    // The game on the board, and the board as the scene was built with it (the position a
    // new game starts from).
    game::Game _game;
    cgBoard _abstractBoard;
    bool highlightLastMove         = true;
    bool highlightLegalMoves       = true;
    bool displayAs3d               = true;
    BoardMode Mode                 = BoardMode::PlayerVsEngine;
    ::NotationType NotationType    = ::NotationType::Algebraic;
    bool randomizeEarlyEngineMoves = true;
    bool startOnLoad               = true;
    std::uint8_t searchDepthWeak   = 4;
    std::uint8_t searchDepthStrong = 4;
    // The level that plays (the stored "ChessStr"); for the first engine its depths are
    // searchDepthWeak and searchDepthStrong, which a scene may set on their own.
    cgLevel _level         = levelFor(defaultLevel);
    bool useMultiThreading = true;
    std::vector<cgChessPieceScript*> _livePieces;
    std::unique_ptr<cgEngine> _engine;
    cgChessPieceScript* _downPiece = nullptr;
    platform::Vec3 point_At;
    bool animStart   = false;
    bool courRunning = false;
    std::vector<cgSquareScript*> _squares;
    int Chess_str  = 0;
    int TwoPlayers = 0;

    unsigned engineSearchThreads = 0;
    SceneViews _views;
    // Replaces the game on the board by `game` (with its history): pieces, captured pieces
    // and the move log follow it, and a game that ended on its last move ends again.
    void _restoreGame(game::Game game);
    // Starts the game handed over under pref::PENDING_GAME, if any; false when there is none
    // or it does not read (the key is cleared either way).
    bool _startPendingGame();
    // Makes `game` the game on the board, played by the sides of the mode.
    void _setGame(game::Game game);
    void _applyPlayers();
    // Rebuilds the piece views, the log and the square marks from the game.
    void _refreshViews();
    // Sounds and banner for the judgement of the position the game is in.
    void _announce(const game::Judgement& judged);
    // Shows the end of the game (the game has ended already).
    void _showEnd(const game::GameEnd& end);
    // Writes the displayed log anew from the game on the board.
    void _refreshLogText();
    void _readStoredSettings();
    void _keyboardShortcuts();
    void _pulseTurnIndicator();
    // When the side to move last changed (scene seconds), and to which side.
    std::uint32_t _turnPulseRun = 0;  // counts the turn pulses started
    bool _turnPulseWhite        = true;
    void _handOverEngineResult();
    void _handOverEngineProgress();
    void _removeCapturedPieces();
    void _followTouch();
    bool _blockerActive() const;
    bool _saveDue() const;
    // Repaints every square from the game: check, last move, hint, selection and targets.
    void _refreshMarks();
    void _deselect();
    void _playNamedSound(const std::string& objectName);
    platform::GameObject* _findAny(const std::string& name) const;
    void _setButtonInteractable(const std::string& objectName, bool on);
    void _applyTwoDTurn();
    void _refreshBlocker();
    void _placeSidePanels();
    void _refreshControls();
    void _requestEngineReplyIfDue();

    // A finished game from outside is being opened: the saved games stay as they are.
    bool _openingFinishedGame = false;
    // The ply the board shows while looking back through the game.
    std::optional<int> _shownPly;
    // The position the board shows, with its history.
    cgBoard _shownBoard() const;
    // Pieces, marks, log and bar for the position shown.
    void _showLookedAt();
    void _refreshLookBackBar();
    void _lookBackKeys();

    EngineRequests _engineRequests;
    CapturedPieces _captured;
    MoveLogPanel _log;
    std::uint64_t _hintRequest = 0;              // the latest hint search
    std::vector<std::uint8_t> _selectedTargets;  // where the selected piece may go
    float _fadeAlpha                          = 0;
    bool _flip2D                              = false;  // the flat board seen from black's side
    bool _boardFlipped                        = false;  // FlipBoard turned the board round
    bool _controlsFound                       = false;
    int _resultFontSize                       = 0;  // the result text's font before any fitting
    static constexpr int RESULT_MIN_FONT_SIZE = 16;
    platform::Button* _hintButton             = nullptr;
    platform::Button* _undoButton             = nullptr;
};

}  // namespace korvane::board
