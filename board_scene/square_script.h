#pragma once

#include "platform/component.h"
#include "platform/math.h"

#include <string>

namespace platform {
class SpriteRenderer;
}

namespace korvane::board {

// The view of one board square. It shows one sprite (image name) in one colour on a flat
// overlay above the tile; selection marks, legal targets, the last move and hints are all
// drawn by changing that sprite and colour.
class cgSquareScript : public platform::Component {
public:
    std::string uniqueName;                  // "a1" .. "h8"
    std::string legalSpr  = "ui.circle";     // shown on a legal target
    std::string selectSpr = "ui.white";      // resting sprite and the selected square
    platform::Color startColor{1, 1, 1, 0};  // resting colour, read from the sprite
    platform::Color recentMoveColor{1, 0, 0, 1};
    platform::Color legalMoveToColor{0, 1, 0, 1};
    platform::Color fromMoveToColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

    // The overlay that shows the sprite; the scene sets it.
    platform::SpriteRenderer* sprite = nullptr;

    void start() override;

    void changeColor(platform::Color color, const std::string& spr);
    // A colour that stays until the next reset of the square colours; the sprite is kept.
    void highlightTemporarily(platform::Color highlightColor);

    platform::Color currentColor() const;
    std::string currentSprite() const;

private:
    bool _startColorRead = false;
};

}  // namespace korvane::board
