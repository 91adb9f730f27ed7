#pragma once
// Lays the menu out for the canvas (menus/menu_layout.h): places the stage, the game
// panel, by the layout's scale and offset; puts every element where the arrangement wants
// it (the portrait one moves, resizes and scales them; the landscape one keeps them as
// built, only moved across on a stage narrower than 16:9); and makes the full-screen layers (background, loading, consent, dialogs) cover
// the whole canvas with their contents scaled as the stage is. Redone when the canvas
// changes (a window resized). The axis an element slides along is the menu controller's.

#include "menus/menu_layout.h"
#include "platform/component.h"
#include "platform/math.h"

#include <map>
#include <string>

namespace korvane::menus {

class MenuStageScript : public platform::Component {
public:
    void start() override;
    void update() override;

private:
    struct Built {
        platform::Vec3 position;
        platform::Vec3 scale;
        platform::Vec2 size;
    };
    void _recordBuilt();
    void _apply();
    void _place(const Placement& p, bool portrait);
    void _shift(const Shift& shift);
    platform::Vec2 _laidOutFor;
    // Each placed element as the scene built it: the landscape arrangement.
    std::map<std::string, Built, std::less<>> _built;
};

}  // namespace korvane::menus
