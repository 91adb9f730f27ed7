#pragma once

#include "platform/component.h"

#include <functional>
#include <string>

namespace platform {
class GameObject;
}

namespace korvane::board {

class cgChessBoardScript;
class cgSquareScript;

// The view of one piece. It holds a 3D model and a flat image for each of the twelve piece
// types as named children of two holders and shows the one of its current type. A touch that
// began on the piece selects it through the controller; a move animates the view in a
// straight line to its target square.
class cgChessPieceScript : public platform::Component {
public:
    // The board's piece codes.
    enum class Type : int {
        WhitePawn   = 1,
        WhiteRook   = 2,
        WhiteKnight = 3,
        WhiteBishop = 4,
        WhiteQueen  = 5,
        WhiteKing   = 6,
        BlackPawn   = -1,
        BlackRook   = -2,
        BlackKnight = -3,
        BlackBishop = -4,
        BlackQueen  = -5,
        BlackKing   = -6,
    };
    using Callback = std::function<void(cgChessPieceScript&)>;

    // "WhitePawn" ... "BlackKing"; "" for a code that is no piece.
    static std::string typeName(int code);

    // The board controller this view belongs to; set by the controller when it makes the view.
    cgChessBoardScript* controller          = nullptr;
    Type type                               = Type::WhitePawn;
    cgSquareScript* square                  = nullptr;
    bool dead                               = false;
    bool displayAs3D                        = false;
    platform::GameObject* twoDPieceHolder   = nullptr;
    platform::GameObject* threeDPieceHolder = nullptr;
    Callback _onDown;
    Callback _onUp;

    // Scene units per second of a move animation.
    static constexpr float MOVE_SPEED = 6.0f;

    bool white() const { return static_cast<int>(type) > 0; }

    void awake() override;
    void onTouchEnd() override;

    void SetCallbacks(Callback onDown, Callback onUp);
    void StartAtSquare(cgSquareScript* startSquare);
    void moveToSquare(cgSquareScript* newSquare);
    // End of the move animation.
    void PlaySound();
    void SetType(Type toType);
    void SetType(int code) { SetType(static_cast<Type>(code)); }
    void switchMode();
};

}  // namespace korvane::board
