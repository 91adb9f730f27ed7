#pragma once

#include "board_scene/piece_drag.h"
#include "board_scene/promotion_picker.h"
#include "platform/math.h"
#include "rules/move.h"

#include <optional>
#include <vector>

namespace platform {
class GameObject;
class InputField;
class Text;
}  // namespace platform

namespace korvane::board {

class cgChessBoardScript;
class cgChessPieceScript;
class cgSquareScript;

// The ways of making a move beside two touches: dragging a piece, choosing the piece a
// promoting pawn becomes, and typing the move into a small box. Each ends in the
// controller's `_makeMove` with a legal move of the game, or changes nothing.
class HandMoves {
public:
    explicit HandMoves(cgChessBoardScript& board) : _board(board) {}

    // What the picker and the move box took of this frame's input.
    enum class Taken {
        Nothing,
        Keys,  // the move box is open: the board's shortcuts wait, its touches do not
        All,   // the picker is open: it takes the touches and the keys
    };
    // Once a frame, before the board follows its touches.
    Taken followInput();
    // Once a frame, after the board followed its touches: a press on a piece of the side to
    // move that becomes a drag.
    void followDrag();
    // The board's views are being replaced: an open picker closes and a drag ends.
    void forget();
    // The picker or a drag takes the piece views' own touches.
    bool takesPieceTouches() const { return _promotion.isOpen() || _drag.live(); }

    // Offers the promotions in `moves` (one pawn's move, one record for each piece) on the
    // picker; the move waits there for the player's choice.
    void offerPromotion(const std::vector<cgSimpleMove>& moves);
    void closePromotionPicker();
    const PromotionPicker& promotionPicker() const { return _promotion; }

    bool pieceDragged() const { return _drag.live(); }
    // The keyboard's square cursor, once Up or Down has shown it.
    std::optional<std::uint8_t> cursor() const { return _cursor; }
    bool moveBoxOpen() const;

private:
    // The picker's input: a press on a choice plays it; Escape or a press elsewhere takes the
    // move back.
    void _followPicker();
    // Where a canvas point falls on the board's surface; none off the board.
    std::optional<platform::Vec3> _boardPointAt(platform::Vec2 screen) const;
    // Plays the dragged piece's move to the square at `at`, or slides it back to its square.
    void _drop(cgChessPieceScript& piece, std::optional<platform::Vec3> at);
    // The typed move's box: opened by typing the first character of a move, Enter plays the
    // text (or names in the box why it cannot), Escape closes it. True while it is open.
    bool _followMoveBox();
    void _playTypedMove();
    void _closeMoveBox();
    // The square cursor: Up or Down shows it, then the arrows move it as the board is seen,
    // Space or Enter lifts a piece and puts it down, Escape hides it. True when it took the
    // frame's keys.
    bool _followCursor();
    std::optional<std::uint8_t> _cursorNeighbour(platform::Vec2 direction) const;
    void _cursorPick();
    // Plays one move, or offers the promotions of one.
    void _play(const std::vector<cgSimpleMove>& moves);

    cgChessBoardScript& _board;
    PromotionPicker _promotion;
    std::vector<platform::GameObject*> _pickerViews;
    std::vector<cgChessPieceScript*> _pickerCovered;
    PieceDrag _drag;
    std::optional<std::uint8_t> _cursor;
    platform::GameObject* _moveBox   = nullptr;
    platform::InputField* _moveField = nullptr;
    platform::Text* _moveError       = nullptr;
};

}  // namespace korvane::board
