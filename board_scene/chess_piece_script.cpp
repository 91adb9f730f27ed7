/*
 * Draws one piece and reports touches on it, leaving every decision about moves to the controller.
 * SetType picks the child to show by the name typeName gives, the same function the scene builder
 * names those children with. moveToSquare starts a tween and tells the controller's piece
 * handling; the tween's end calls PlaySound by name, which reports the finish, so each start is
 * meant to be paired with an end.
 */
#include "board_scene/chess_piece_script.h"

#include "board_scene/chess_board_script.h"
#include "board_scene/square_script.h"
#include "platform/collider.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "scene_kit/pref_keys.h"

#include <array>
#include <cstdlib>

namespace korvane::board {

std::string cgChessPieceScript::typeName(int code) {
    // Ordered by piece code: -3 gives kind 3, kinds[2], and so "BlackKnight".
    static const std::array<const char*, 6> kinds = {"Pawn",   "Rook",  "Knight",
                                                     "Bishop", "Queen", "King"};
    const int kind                                = code < 0 ? -code : code;
    if (kind < 1 || kind > 6) {
        return {};
    }
    return std::string(code > 0 ? "White" : "Black") + kinds[kind - 1];
}

void cgChessPieceScript::awake() {
    // The name must match the completion string in moveToSquare, or the end of a move is not
    // reported.
    addOperation("PlaySound", [this] { PlaySound(); });
}

void cgChessPieceScript::onTouchEnd() {
    if (!_onDown || dead) {
        return;
    }
    if (controller != nullptr && controller->pieces().acceptsPieceTouch()) {
        _onDown(*this);
    }
}

void cgChessPieceScript::SetCallbacks(Callback onDown, Callback onUp) {
    _onDown = std::move(onDown);
    _onUp   = std::move(onUp);
}

void cgChessPieceScript::StartAtSquare(cgSquareScript* startSquare) {
    square = startSquare;
    dead   = false;
    if (startSquare) {
        // A tween still running would go on moving the piece away from the position set next.
        tweens().stop(gameObject());
        gameObject().setPosition(startSquare->gameObject().position());
    }
}

void cgChessPieceScript::moveToSquare(cgSquareScript* newSquare) {
    if (!newSquare) {
        return;
    }
    const platform::Vec3 target = newSquare->gameObject().position();
    const platform::Vec3 offset = target - gameObject().position();
    // A piece already there starts no tween, so no start is reported either: no completion would
    // follow to end it.
    if (offset.lengthSquared() < 1e-10f) {
        square = newSquare;
        return;
    }
    platform::TweenOptions options;
    // Constant speed, so longer moves take longer: 3 units at 6 per second last half a second.
    options.time             = offset.length() / MOVE_SPEED;
    options.ease             = platform::Ease::Linear;
    options.completionTarget = this;
    options.completion       = "PlaySound";
    tweens().moveTo(gameObject(), target, options);

    if (controller != nullptr) {
        controller->pieces().pieceMoveStarted();
    }
    // Set at once, so during the animation this names the destination, not where the piece is
    // seen.
    square = newSquare;
}

void cgChessPieceScript::PlaySound() {
    if (controller != nullptr) {
        controller->pieces().pieceMoveEnded();
    }
}

void cgChessPieceScript::SetType(Type toType) {
    const std::string name       = typeName(static_cast<int>(toType));
    platform::GameObject* shown  = displayAs3D ? threeDPieceHolder : twoDPieceHolder;
    platform::GameObject* hidden = displayAs3D ? twoDPieceHolder : threeDPieceHolder;
    if (shown) {
        shown->setActive(true);
        for (platform::GameObject* child : shown->children()) {
            // A code that is no piece gives an empty name, which matches none of the builder's
            // children and hides them all.
            child->setActive(child->name() == name);
        }
    }
    if (hidden) {
        hidden->setActive(false);
    }
    // The touch box follows the model's height, so that a short piece does not hide the
    // squares behind it and a tall one is picked by its top as well.
    if (auto* collider = gameObject().getComponent<platform::BoxCollider>()) {
        static constexpr std::array<float, 6> HEIGHTS = {0.55f, 0.65f, 0.8f, 0.85f, 0.95f, 1.05f};
        const int kind                                = std::abs(static_cast<int>(toType));
        if (kind >= 1 && kind <= 6) {
            collider->size.y   = HEIGHTS[static_cast<std::size_t>(kind - 1)];
            // Half the height keeps the box's bottom at the piece's origin: a pawn's 0.55 puts the
            // centre at 0.275.
            collider->center.y = collider->size.y / 2;
        }
    }
    type = toType;
}

void cgChessPieceScript::switchMode() {
    if (threeDPieceHolder) {
        threeDPieceHolder->setActive(displayAs3D);
    }
}

}  // namespace korvane::board
