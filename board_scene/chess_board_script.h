#pragma once

#include "board_scene/board_presentation.h"
#include "board_scene/engine_turns.h"
#include "board_scene/hand_moves.h"
#include "board_scene/move_log_panel.h"
#include "board_scene/online_link.h"
#include "board_scene/piece_handling.h"
#include "game/game.h"
#include "notation/notation.h"
#include "platform/component.h"
#include "platform/scene.h"
#include "rules/board.h"
#include "rules/move.h"
#include "scene_kit/board_mode.h"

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

// The controller of the board scene: an adapter between the game (game::Game, which makes
// every rule decision) and the scene. It applies each move to the game and to the views,
// writes the log, saves the game when the human is to move again (through BoardStore, the
// one writer of the store) and shows the game's end; it starts the computer's searches
// (EngineTurns) and turns touches into moves (PieceHandling); the board's look is
// BoardPresentation's. Those three are the small classes it owns, reached through it.
class cgChessBoardScript : public platform::Component {
public:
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
    const SceneViews& views() const { return _views; }

    // The notation of the log (tests and benches set it in the scene's first frame).
    void setNotation(::NotationType type) { NotationType = type; }
    // Who plays which side from now on (the in-scene menu sets it before `start`).
    void setMode(BoardMode mode);

    // --- the game and the small classes the controller owns -------------------------------
    // The game shown: its start, moves, players, clocks, hint and outcome.
    const game::Game& game() const { return _game; }
    // The clocks of the game, run by the game's actions.
    game::GameClock& clock() { return _game.clock(); }
    PieceHandling& pieces() { return _pieces; }
    BoardPresentation& presentation() { return _presentation; }
    EngineTurns& engineTurns() { return _engineTurns; }
    // Drags, the promotion picker and typed moves.
    HandMoves& handMoves() { return _handMoves; }
    // The move log on screen: its text, the coordinate rows, the end-of-game log panel.
    const MoveLogPanel& moveLogPanel() const { return _log; }

    int movesMade() const { return static_cast<int>(_game.plies()); }
    BoardMode mode() const { return Mode; }
    // A game of two players at this device, whose board turns for each of them (not while a
    // variation is analysed: both sides' moves are tried from one view).
    bool twoPlayers() const { return TwoPlayers == 1 && !analysing(); }
    // The stored strength the computer plays at.
    int storedStrength() const { return Chess_str; }
    // The name the panel shows for a side's player (the whole name, where it was cut short).
    std::string playerName(bool white) const;
    // A piece's move animation is under way.
    bool moveAnimating() const { return _pieces.moveAnimating(); }

    // The game was over when it came onto the board (a finished game opened or restored).
    bool openedFinished() const { return _openedFinished; }

    // --- a game on a chess server ---------------------------------------------------------
    // Puts the board in online mode before its first frame: no saved or handed-over game is
    // opened and none is saved; the computer, hints and take-back are off; the local
    // player's moves, draw offers and resignation go out through `link` (not owned).
    void setOnline(OnlineLink* link);
    OnlineLink* online() const { return _online; }
    // Shows the server's game `game` from its last position, the local player on the side
    // of `playerWhite` and the other side played from the server; the player moves while
    // `setOnlinePlaying(true)` holds.
    void startOnlineGame(game::Game game, bool playerWhite);
    void setOnlinePlaying(bool playing) { _onlinePlaying = playing; }
    bool onlinePlaying() const { return _online && _onlinePlaying; }
    // Plays a move of the server's game with its animation, as a move of the other side;
    // false when the game does not take it.
    bool playServerMove(const cgSimpleMove& move);

    // --- looking back ----------------------------------------------------------------------
    // The board can show any earlier position of the game, with its last move and check
    // marks, while the game itself stays as it is; nothing is played on an earlier position.
    // The ply shown: movesMade() while the board shows the game.
    int shownPly() const { return _shownPly.value_or(movesMade()); }
    bool lookingBack() const { return _shownPly.has_value(); }
    // The position shown, with the history that led to it.
    cgBoard shownPosition() const;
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
    // What the log's note line says of the position shown: the comments the game's record
    // gave the move that led to it (those before the first move at the start), else what
    // was left out or does not agree in a game just opened; empty for none.
    std::string shownNote() const;

    // --- the analysis board ------------------------------------------------------------------
    // A variation on the board in place of the game (see analysis_board.h): the moves of
    // both sides, by every way a move is made, are played on the variation only. The game,
    // its clocks and its saved form are kept aside as they were: while a variation is shown
    // nothing is saved, the computer does not move, the clocks do not run and no end is
    // announced (the analysis board names the position's state).
    bool analysing() const { return _kept.has_value(); }
    // The game played: the one kept aside while a variation is shown.
    const game::Game& playedGame() const { return _kept ? _kept->game : _game; }
    // Shows `variation` on the board; the first call keeps the game aside. Ignored while a
    // piece moves or the board turns (false then).
    bool showVariation(game::Game variation);
    // Puts the game back exactly as it was, at the position that was shown, and lets the
    // computer move if it is its turn.
    void endVariation();
    // The variation is seen from black's side, as the game was when it began.
    bool variationSeenFromBlack() const { return _kept && _kept->seenFromBlack; }

    // --- derived properties ---------------------------------------------------------------
    bool _humanPlayerIsWhite() const;
    bool _humanPlayerIsBlack() const;
    bool playerCanMove() const;

    // --- lifecycle -------------------------------------------------------------------------
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // --- board controller ------------------------------------------------------------------
    void start(std::optional<cgBoard> customBoard, BoardMode mode);
    void ResetBoard();
    void setBoardTo(cgBoard board);
    // All square views, in the child order of the square holder.
    std::vector<cgSquareScript*> getSquares() const;
    // Applies one move to the game and the views; a move the game does not take (not legal
    // now, or the game is over) changes nothing.
    void _makeMove(cgSimpleMove move);
    void playSound(const std::string& clip);
    void SwitchPauseButton(bool act);
    void ColliderUpdate();

    // --- game end, take-back, hints, leaving -------------------------------------------
    // Shows what the game judged of its position: the check sound, or the end.
    void _checkGameOver();
    // Ends the game as `end` unless it is over already (the first end stands): the banner
    // above the board names the reason and the score, the board and the log stay in view,
    // and nothing more can be played. A game ended off the board (resigned, agreed drawn, a
    // flag fell) is not kept to be resumed: this mode's saved game is forgotten.
    void endGame(const game::GameEnd& end);
    void CheckStepBack();
    void RevertLastMove();
    // Plays again the moves the last take-back took (Ctrl+Shift+Z, Ctrl+Y): the player's and,
    // against the computer, its answer, as the take-back took both. Only after a take-back
    // and before any other move, on the player's turn; false, and nothing changes, else.
    bool redoMoves();
    bool canRedo() const { return !_redo.empty(); }
    // Shows `move` as the hint when the game takes it (a legal move of the side to move).
    void _suggestMove(const cgSimpleMove& move);
    void confirmNewGame();
    void confirmExit();
    void MainMenu();

    // --- saved game and move log ----------------------------------------------------------
    void _copyGameToClipboard();
    void _pasteGameFromClipboard();
    // Starts the game or position on the clipboard, as the menu's "Paste game" does; false,
    // and nothing changes, when the clipboard holds neither.
    bool _startClipboardGame();
    // A clipboard holding more than one game: the game is saved as on leaving, and the menu
    // scene lists the games for the player to pick one (its Cancel comes back here). False,
    // and nothing changes, for anything else.
    bool _listClipboardGames();
    void _writeLog(const cgSimpleMove& move);
    void ShowLog();

private:
    friend class BoardPresentation;

    // Makes `game` the game on the board, played by the sides of the mode.
    void _setGame(game::Game game);
    void _applyPlayers();
    // Rebuilds the piece views, the log and the square marks from the game.
    void _refreshViews();
    // Replaces the game on the board by `game` (with its history): pieces, captured pieces
    // and the move log follow it, and a game that ended on its last move ends again.
    void _restoreGame(game::Game game);
    // Starts the game handed over under pref::PENDING_GAME, if any; false when there is none
    // or it does not read (the key is cleared either way).
    bool _startPendingGame();
    // Sounds and banner for the judgement of the position the game is in.
    void _announce(const game::Judgement& judged);
    void _playNamedSound(const std::string& objectName);
    bool _saveDue() const;
    void _readStoredSettings();
    void _keyboardShortcuts();
    void _refreshControls();

    // The game on the board, and the board as the scene was built with it (the position a
    // new game starts from).
    game::Game _game;
    cgBoard _abstractBoard;
    BoardMode Mode              = BoardMode::PlayerVsEngine;
    int Chess_str               = 0;
    int TwoPlayers              = 0;
    ::NotationType NotationType = ::NotationType::Algebraic;
    bool startOnLoad            = true;
    platform::Prefab MainMenuPrefab;
    SceneViews _views;
    std::vector<cgSquareScript*> _squares;

    MoveLogPanel _log;
    PieceHandling _pieces{*this};
    BoardPresentation _presentation{*this};
    EngineTurns _engineTurns{*this};
    HandMoves _handMoves{*this};

    OnlineLink* _online = nullptr;
    bool _onlinePlaying = false;

    // The ply the board shows while looking back through the game.
    std::optional<int> _shownPly;
    bool _openedFinished = false;
    // A finished game from outside is being opened: the saved games stay as they are.
    bool _openingFinishedGame = false;
    // What the record of the game just opened left out or contradicts, until a move is made.
    std::string _openedNotice;
    // What each take-back took, the last on top, for playing again; any other move or a
    // replaced game forgets it.
    std::vector<std::vector<cgSimpleMove>> _redo;
    bool _redoing = false;
    // A taken piece's image in its side's panel, for a game set up or played again.
    void _countCaptured(int capturedType);
    // Pieces, marks, log and bar for the position shown.
    void _showLookedAt();
    void _refreshLookBackBar();
    void _showNote();
    void _lookBackKeys();

    // The game kept aside while a variation is shown, with how it was shown.
    struct KeptGame {
        game::Game game;
        std::optional<int> shownPly;
        bool openedFinished = false;
        bool bannerShown    = false;  // the end banner was up (not put aside by the player)
        bool seenFromBlack  = false;
    };
    std::optional<KeptGame> _kept;
    // Puts the taken pieces of the game on the board in the trays.
    void _rebuildCaptured();

    // Hint and take-back, offered only when they can act.
    platform::Button* _hintButton = nullptr;
    platform::Button* _undoButton = nullptr;
    bool _controlsFound           = false;
    bool _menuForOver             = false;  // the pause menu is set for a game that is over
    std::size_t _menuForPlies     = 0;      // ... of this many moves
};

}  // namespace korvane::board
