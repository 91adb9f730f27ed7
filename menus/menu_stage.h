#pragma once
// Fits the menu, drawn on the 16:9 canvas (1280x720), into a canvas of any shape: the game
// panel is scaled by one factor and centred, the full-screen layers (background, loading,
// consent, dialogs) cover the whole canvas with their contents scaled alike. Redone when
// the canvas changes (a window resized).

#include "platform/component.h"
#include "platform/math.h"

namespace korvane::menus {

struct MenuStage {
    float scale = 1;
    platform::Vec2 offset;  // canvas position of the 16:9 stage's bottom-left corner
};

MenuStage menuStageFor(platform::Vec2 canvas);

class MenuStageScript : public platform::Component {
public:
    void start() override;
    void update() override;

private:
    void _apply();
    platform::Vec2 _laidOutFor;
};

}  // namespace korvane::menus
