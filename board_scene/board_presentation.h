#pragma once

#include "board_scene/captured_pieces.h"
#include "game/game_end.h"
#include "platform/math.h"

#include <cstdint>
#include <vector>

namespace korvane::board {

class cgChessBoardScript;
class cgChessPieceScript;

// How the board shows the game: the piece views on their squares and the captured ones
// beside the board, the square marks, the board turned for a player, the 2D/3D switch with
// its fade, the turn mark on the side panels, the result banner and the rate-the-app
// panel. It decides nothing about the game: it shows what the game on the controller holds.
class BoardPresentation {
public:
    explicit BoardPresentation(cgChessBoardScript& board) : _board(board) {}

    // The app's store page, opened by the rate-the-app panel; read from the store under
    // korvane::pref::STORE_URL, with this default.
    static constexpr const char* DEFAULT_STORE_URL = "https://korvane.org/rate";

    bool displaysIn3d() const { return displayAs3d; }
    void setHighlightLastMove(bool on) { highlightLastMove = on; }
    // The two-player board turn, or the fade of a view switch, is under way.
    bool boardTurning() const { return courRunning; }
    void setBoardTurning(bool on) { courRunning = on; }
    // How long the two-player board turn takes, after the moved piece has landed.
    static constexpr float TURN_SECONDS = 0.45f;
    // A two-player move begins: from now until the board has turned for the other player,
    // the player's input is kept and carried out after the turn (see Engine::setInputHeld).
    void beginPlayerTurn();
    // The moved piece has landed: the board turns for the player to move (when the option
    // asks for it and the view is not already theirs), then the kept input is carried out.
    void turnForPlayer();
    // Ends a turn under way at once, the view as it will stay (the board is being replaced).
    void settlePlayerTurn();
    // The two-player game is seen from the side to move: the stored option, on by default.
    bool turnsForEachPlayer() const;

    // One piece view per occupied square of the game's position.
    void placePieces();
    // Forgets every view (the game on the board is replaced).
    void forgetViews();
    // Takes a captured piece's view off the board to its side's tray.
    void _setDeadPiece(cgChessPieceScript& cp);
    // Once a frame: views marked dead are taken off the board.
    void removeCapturedPieces();
    const std::vector<cgChessPieceScript*>& livePieces() const { return _livePieces; }
    // The pieces each side has lost: models beside the board, images in the panels.
    const CapturedPieces& capturedPieces() const { return _captured; }
    CapturedPieces& capturedPieces() { return _captured; }
    // A take-back hides the most recent captured white / black piece.
    void RestoreWhite();
    void RestoreBlack();

    // Repaints every square from the game: check, last move, hint, selection and targets.
    void refreshMarks();

    void FlipBoard();
    void fadeSwitchDelay();
    void switchViewMode();
    void cameraSwitch();
    void twoPlayersCamera();
    void FadeImage(int fadeAway);
    void callRateApp();
    void hideRateApp();
    void openURL();

    // The banner above the board names the reason and the score and the winner; it follows
    // the last move onto the board.
    void showEnd(const game::GameEnd& end);
    // Shows the banner, or puts it aside for a look at the final position (a small
    // "Result" control brings it back).
    void showResult(bool shown);

    // Black's side of the board is at the screen's bottom: against the computer as black, in
    // a two-player game on black's turn, and in a variation begun so.
    bool blackSeenAtBottom() const;

    // Once a frame: the modal blocker follows the open panels, and the side to move glows.
    void refreshBlocker();
    void pulseTurnIndicator();

private:
    // The view of a turn `degrees` round from white's side (0) toward black's (180).
    void _showTurnAt(float degrees);
    void _endPlayerTurn();
    void _applyTwoDTurn();
    // In a two-player game: the board is seen from white's side.
    bool _twoPlayersSeenFromWhite() const;
    void _placeSidePanels();
    void _setButtonInteractable(const char* objectName, bool on);

    cgChessBoardScript& _board;
    std::vector<cgChessPieceScript*> _livePieces;
    CapturedPieces _captured;
    bool displayAs3d       = true;
    bool highlightLastMove = true;
    bool courRunning       = false;
    bool _playerTurn       = false;  // a two-player move and the board's turn after it
    std::uint32_t _turnRun = 0;      // counts the turns started, so a stale one stops
    platform::Color baseColor{0.16f, 0.17f, 0.21f, 0.92f};
    platform::Color turnColor{0.32f, 0.46f, 0.70f, 0.95f};
    std::uint32_t _turnPulseRun               = 0;  // counts the turn pulses started
    bool _turnPulseWhite                      = true;
    float _fadeAlpha                          = 0;
    bool _flip2D                              = false;  // the flat board seen from black's side
    bool _boardFlipped                        = false;  // FlipBoard turned the board round
    int _resultFontSize                       = 0;      // the result text's font before any fitting
    static constexpr int RESULT_MIN_FONT_SIZE = 16;
};

}  // namespace korvane::board
