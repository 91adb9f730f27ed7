/*
 * Lays out the active children that have a UiRect as one centred row, moving them only along x.
 */
#include "board_scene/toolbar_row.h"

#include "platform/game_object.h"
#include "platform/ui.h"

namespace korvane::board {

void ToolbarRow::update() {
    std::vector<platform::GameObject*> shown;
    std::vector<const void*> ids;
    for (platform::GameObject* child : gameObject().children()) {
        if (child->activeSelf() && child->getComponent<platform::UiRect>()) {
            shown.push_back(child);
            ids.push_back(child);
        }
    }
    // Positions are recomputed only when the shown children, their order or centreX differ from
    // the last layout.
    if (ids == _laidOut && centreX == _laidOutAt) {
        return;
    }
    _laidOut    = ids;
    _laidOutAt  = centreX;
    float width = 0;
    for (platform::GameObject* b : shown) {
        width += b->getComponent<platform::UiRect>()->size.x;
    }
    // Three buttons 100 wide with gap 10 give 320, so around 640 they start at 480, 590 and 700.
    // The empty case is split off because size() - 1 would wrap.
    width += gap * static_cast<float>(shown.empty() ? 0 : shown.size() - 1);
    // Buttons are placed by their lower-left corner.
    float x = centreX - width / 2;
    for (platform::GameObject* b : shown) {
        const platform::Vec3 at = b->localPosition();
        b->setLocalPosition({x, at.y, at.z});
        x += b->getComponent<platform::UiRect>()->size.x + gap;
    }
}

}  // namespace korvane::board
