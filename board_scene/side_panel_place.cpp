/*
 * Fits one panel and its optional backdrop to the canvas, taking the free rectangle from
 * boardScreenLayout. The first call records where the children stand, and each later placement
 * starts from those records, so switching between the tall and band forms never adds up shifts.
 */
#include "board_scene/side_panel_place.h"

#include "board_scene/screen_layout.h"
#include "platform/game_object.h"
#include "platform/ui.h"

#include <algorithm>

namespace korvane::board {

void SidePanelPlacer::place(platform::Vec2 canvas,
                            platform::GameObject& panel,
                            platform::GameObject* backdrop,
                            const UpperPart& upper,
                            float bandStrip) {
    // A changed `bandStrip` or `upper` alone does not get past this check; call forget() first.
    if (canvas.x == _placedCanvas.x && canvas.y == _placedCanvas.y) {
        return;
    }
    _placedCanvas = canvas;
    // Recorded once, before anything moves, and kept by forget(). Children added later are not
    // rearranged.
    if (_tallPlaces.empty()) {
        for (platform::GameObject* child : panel.children()) {
            _tallPlaces.emplace_back(child, child->localPosition());
        }
    }
    const BoardScreenLayout layout = boardScreenLayout(canvas);
    const bool band                = layout.shape == ScreenShape::Portrait;
    platform::Rect area            = layout.log;
    // The smallest rectangle holding both the bottom panel and the log, whichever lies further
    // left or lower.
    if (band) {
        const float left = std::min(layout.bottomPanel.x, layout.log.x);
        const float right =
            std::max(layout.bottomPanel.x + layout.bottomPanel.w, layout.log.x + layout.log.w);
        const float low = std::min(layout.bottomPanel.y, layout.log.y);
        const float high =
            std::max(layout.bottomPanel.y + layout.bottomPanel.h, layout.log.y + layout.log.h);
        area = {left, low, right - left, high - low};
    }
    const platform::Rect cover = area;
    if (band) {
        area.h -= bandStrip;
    }
    // 440 - 232 = 208, so an upper child at y 400 in the tall panel stands at 192 in the band.
    const float lift = TALL_SIZE.y - BAND_SIZE.y;
    for (auto& [child, tall] : _tallPlaces) {
        platform::Vec3 at = tall;
        if (band) {
            at = upper(*child, tall) ? platform::Vec3{tall.x, tall.y - lift, tall.z}
                                     : platform::Vec3{tall.x + TALL_SIZE.x, tall.y, tall.z};
        }
        child->setLocalPosition(at);
    }
    const platform::Vec2 size                    = band ? BAND_SIZE : TALL_SIZE;
    panel.getComponent<platform::UiRect>()->size = size;
    // Never enlarged: a 300x600 place gives min(1, 1, 1.36) = 1, leaving 160 spare pixels below
    // the panel.
    const float scale = std::min(1.0f, std::min(area.w / size.x, area.h / size.y));
    // Centred across its place, against its top.
    const float x = area.x + (area.w - size.x * scale) / 2;
    const float y = area.y + area.h - size.y * scale;
    panel.setLocalPosition({x, y, 0});
    panel.setLocalScale({scale, scale, 1});
    if (backdrop) {
        backdrop->setLocalPosition({cover.x, cover.y, 0});
        backdrop->getComponent<platform::UiRect>()->size = {cover.w, cover.h};
    }
}

}  // namespace korvane::board
