#include "menus/menu_stage.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <algorithm>

namespace korvane::menus {

namespace {

using platform::GameObject;
using platform::Vec2;

constexpr Vec2 STAGE{1280, 720};

// A layer meant to cover the canvas: its rect becomes the canvas, whether it hangs off the
// scaled stage or stands alone, and what it holds is scaled as the stage is.
void coverCanvas(GameObject* layer, GameObject* stage, Vec2 canvas, const MenuStage& m) {
    auto* rect = layer ? layer->getComponent<platform::UiRect>() : nullptr;
    if (!rect) {
        return;
    }
    rect->size             = {canvas.x / m.scale, canvas.y / m.scale};
    const Vec2 pivotAt     = {rect->pivot.x * canvas.x, rect->pivot.y * canvas.y};
    const platform::Vec3 z = layer->localPosition();
    if (layer->parent() == stage) {
        layer->setLocalPosition(
            {(pivotAt.x - m.offset.x) / m.scale, (pivotAt.y - m.offset.y) / m.scale, z.z});
    } else {
        layer->setLocalPosition({pivotAt.x, pivotAt.y, z.z});
        layer->setLocalScale({m.scale, m.scale, 1});
    }
}

}  // namespace

MenuStage menuStageFor(Vec2 canvas) {
    MenuStage m;
    m.scale  = std::min(canvas.x / STAGE.x, canvas.y / STAGE.y);
    m.offset = {(canvas.x - STAGE.x * m.scale) / 2, (canvas.y - STAGE.y * m.scale) / 2};
    return m;
}

void MenuStageScript::start() {
    _apply();
}

void MenuStageScript::update() {
    const Vec2 canvas = engine().canvasSize();
    if (canvas.x != _laidOutFor.x || canvas.y != _laidOutFor.y) {
        _apply();
    }
}

void MenuStageScript::_apply() {
    const Vec2 canvas  = engine().canvasSize();
    _laidOutFor        = canvas;
    const MenuStage m  = menuStageFor(canvas);
    platform::Scene& s = scene();
    GameObject* stage  = s.findIncludingInactive("GamePanel");
    if (stage) {
        const platform::Vec3 z = stage->localPosition();
        stage->setLocalPosition({m.offset.x, m.offset.y, z.z});
        stage->setLocalScale({m.scale, m.scale, 1});
    }
    for (const char* name : {"Background", "loadPanel", "Cookie", "quitPanel", "PastePanel"}) {
        coverCanvas(s.findIncludingInactive(name), stage, canvas, m);
    }
    engine().requestRedraw();
}

}  // namespace korvane::menus
