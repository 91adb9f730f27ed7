#pragma once

#include "notation/notation.h"
#include "platform/scene.h"

#include <string>
#include <string_view>
#include <vector>

class cgBoard;
struct cgSimpleMove;

namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace korvane::board {

class LogView;

// The move log on the board's screen. Its text lists the whole game, one full move a line,
// and is written anew from the game after every change (see MoveLogRows). The coordinate
// log also keeps one row object per full move, made from a template: white's move in its
// child 1, black's in child 2, the move number in child 3; a take-back removes the newest.
// After the game the log can be shown on the end-of-game panel.
class MoveLogPanel {
public:
    // The scene's parts of the log.
    struct Parts {
        platform::Text* text            = nullptr;  // the running text
        platform::GameObject* rowParent = nullptr;  // where the coordinate rows go
        platform::Prefab rowTemplate;
        platform::GameObject* panel        = nullptr;  // the log's own panel
        platform::GameObject* endGamePanel = nullptr;  // the panel that shows it after the game
    };

    void setParts(Parts parts) { _parts = std::move(parts); }
    // The piece letters of the shown SAN (five letters for K Q R B N); empty: English.
    void setPieceLetters(std::string_view letters) { _letters = letters; }

    // Writes the text anew from `game`, numbering its first move `firstMove`; the panel
    // marks the half-move that led to `shownPly`, the position on the board.
    void refreshText(const cgBoard& game, ::NotationType type, int firstMove, int shownPly);
    // Marks the half-move that led to `ply` and keeps it in view.
    void showPly(int ply);
    // Shows a note (the shown move's comment) in the log's lowest line; empty: none.
    void setNote(std::string_view text);
    // Logs `move`, just played on `game`: a white move opens a row, a black one completes it
    // (coordinate log only; the text follows in refreshText).
    void writeMove(platform::Scene& scene,
                   const cgBoard& game,
                   const cgSimpleMove& move,
                   ::NotationType type);
    // A take-back of a move pair removes the newest row; `clearBlackHalf` (the human plays
    // black) also clears black's move in the row before, whose white move was taken back.
    void takeBackRow(platform::Scene& scene, bool clearBlackHalf);
    // The rows count `moves` half-moves as written (a resumed game).
    void setLoggedMoves(int moves) { _logged = moves; }
    // Shows the log on the end-of-game panel, or hides that panel when it is open.
    void toggleEndGameLog();

    platform::Text* text() const { return _parts.text; }
    platform::GameObject* endGamePanel() const { return _parts.endGamePanel; }
    platform::GameObject* panel() const { return _parts.panel; }
    const std::vector<platform::GameObject*>& rows() const { return _rows; }
    int loggedMoves() const { return _logged; }

private:
    LogView* _view() const;

    Parts _parts;
    std::vector<platform::GameObject*> _rows;  // oldest first
    int _logged = 0;                           // half-moves written to the rows
    std::string _letters;                      // the SAN's piece letters, empty: English
};

}  // namespace korvane::board
