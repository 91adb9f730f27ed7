/*
 * Writes a square's image and tint straight to its overlay; with no overlay, changes are dropped
 * and the getters return default values.
 */
#include "board_scene/square_script.h"

#include "platform/render.h"

namespace korvane::board {

void cgSquareScript::changeColor(platform::Color color, const std::string& spr) {
    if (sprite) {
        sprite->image = spr;
        sprite->color = color;
    }
}

platform::Color cgSquareScript::currentColor() const {
    return sprite ? sprite->color : platform::Color{};
}

std::string cgSquareScript::currentSprite() const {
    return sprite ? sprite->image : std::string{};
}

}  // namespace korvane::board
