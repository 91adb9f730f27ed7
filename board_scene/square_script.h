#pragma once

#include "platform/component.h"
#include "platform/math.h"

#include <string>

namespace platform {
class SpriteRenderer;
}

namespace korvane::board {

// The view of one board square. It shows one sprite (image name) in one colour on a flat
// overlay above the tile; selection marks, legal targets, check, the last move and hints are
// all drawn by changing that sprite and colour (see SquareMarks).
class cgSquareScript : public platform::Component {
public:
    std::string uniqueName;                  // "a1" .. "h8"
    std::string legalSpr  = "ui.circle";     // shown on a legal target
    std::string selectSpr = "ui.white";      // resting sprite and the selected square
    std::string hintSpr   = "ui.ring";       // the hint's two squares
    platform::Color startColor{1, 1, 1, 0};  // resting colour
    platform::Color recentMoveColor{1.0f, 0.78f, 0.2f, 0.5f};
    platform::Color legalMoveToColor{0, 1, 0, 1};
    platform::Color fromMoveToColor{0.50f, 0.22f, 0.86f, 0.70f};
    platform::Color checkColor{0.92f, 0.1f, 0.08f, 0.75f};
    platform::Color hintColor{0.2f, 0.55f, 1.0f, 0.95f};

    // The overlay that shows the sprite; the scene sets it.
    platform::SpriteRenderer* sprite = nullptr;

    void changeColor(platform::Color color, const std::string& spr);
    platform::Color currentColor() const;
    std::string currentSprite() const;
};

}  // namespace korvane::board
