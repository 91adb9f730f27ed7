/*
 * Fits the menu to the canvas, at start and again whenever the canvas size differs from the one
 * last laid out. The position, scale and size each placed element was built with are recorded
 * once, before anything is moved. Each pass then works from that record or from the portrait
 * table, so passes do not add up; of an element's present position it keeps the depth and the axis
 * the slides own. Within a pass the stage is set first, then elements, landscape shifts and
 * visibility, and the canvas-wide layers last.
 */
#include "menus/menu_stage.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace korvane::menus {

namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// A layer meant to cover the canvas: its rect becomes the canvas, whether it hangs off the
// scaled stage or stands alone, and what it holds is scaled as the stage is.
void coverCanvas(GameObject* layer, GameObject* stage, Vec2 canvas, const MenuLayout& m) {
    auto* rect = layer ? layer->getComponent<platform::UiRect>() : nullptr;
    if (!rect) {
        return;
    }
    // The size is divided by the scale because the layer is drawn scaled: a canvas 1600 wide at
    // scale 2 needs a rect 800 wide.
    rect->size         = {canvas.x / m.scale, canvas.y / m.scale};
    const Vec2 pivotAt = {rect->pivot.x * canvas.x, rect->pivot.y * canvas.y};
    const Vec3 z       = layer->localPosition();
    if (layer->parent() == stage) {
        // A child of the stage inherits its offset and scale, so both are undone here. With canvas
        // width 1000, pivot 0.5, offset 100 and scale 2, x is (500 - 100) / 2 = 200, which the
        // stage maps back to 500.
        layer->setLocalPosition(
            {(pivotAt.x - m.offset.x) / m.scale, (pivotAt.y - m.offset.y) / m.scale, z.z});
    } else {
        layer->setLocalPosition({pivotAt.x, pivotAt.y, z.z});
        layer->setLocalScale({m.scale, m.scale, 1});
    }
}

}  // namespace

void MenuStageScript::start() {
    // Must come before _apply, which overwrites the very values recorded here.
    _recordBuilt();
    _apply();
}

void MenuStageScript::update() {
    const Vec2 canvas = engine().canvasSize();
    if (canvas.x != _laidOutFor.x || canvas.y != _laidOutFor.y) {
        _apply();
    }
}

void MenuStageScript::_recordBuilt() {
    // Only the names are used here, so the height passed does not affect what is stored. A name
    // that appears only at another height gets no record, and _place then skips it.
    for (const Placement& p : portraitPlacements(layout::PORTRAIT_LEAST_HEIGHT)) {
        GameObject* o = scene().findIncludingInactive(p.name);
        if (o == nullptr) {
            continue;
        }
        const auto* rect = o->getComponent<platform::UiRect>();
        _built.emplace(std::string(p.name),
                       Built{o->localPosition(), o->localScale(), rect ? rect->size : Vec2{}});
    }
}

void MenuStageScript::_place(const Placement& p, bool portrait) {
    const auto built = _built.find(p.name);
    if (built == _built.end()) {
        return;
    }
    GameObject* o = scene().findIncludingInactive(p.name);
    if (o == nullptr) {
        return;
    }
    const Built& b = built->second;
    const Vec3 now = o->localPosition();
    const Vec2 at  = portrait ? p.at : Vec2{b.position.x, b.position.y};
    // The slid axis stays where the menu's slides have it.
    const bool setX = p.axis == SlideAxis::None || p.axis == SlideAxis::Y;
    const bool setY = p.axis == SlideAxis::None || p.axis == SlideAxis::X;
    o->setLocalPosition({setX ? at.x : now.x, setY ? at.y : now.y, now.z});
    o->setLocalScale(portrait ? Vec3{p.scale, p.scale, 1} : b.scale);
    if (auto* rect = o->getComponent<platform::UiRect>()) {
        // A portrait size counts as given when either side is above zero, and then both sides are
        // taken from it; otherwise the built size stays.
        rect->size = portrait && (p.size.x > 0 || p.size.y > 0) ? p.size : b.size;
    }
}

void MenuStageScript::_shift(const Shift& shift) {
    const auto built = _built.find(shift.name);
    GameObject* o    = scene().findIncludingInactive(shift.name);
    if (built == _built.end() || o == nullptr) {
        return;
    }
    const Vec3 now = o->localPosition();
    // Added to the built x, not the present one: built at 100 with dx -30, the element lands on 70
    // however often this runs.
    o->setLocalPosition({built->second.position.x + shift.dx, now.y, now.z});
    auto* rect = o->getComponent<platform::UiRect>();
    if (rect != nullptr && shift.width > 0) {
        rect->size.x = shift.width;
    }
}

void MenuStageScript::_apply() {
    const Vec2 canvas   = engine().canvasSize();
    _laidOutFor         = canvas;
    const MenuLayout m  = menuLayoutFor(canvas);
    const bool portrait = m.arrangement == MenuArrangement::Portrait;
    platform::Scene& s  = scene();
    GameObject* stage   = s.findIncludingInactive("GamePanel");
    if (stage) {
        const Vec3 z = stage->localPosition();
        stage->setLocalPosition({m.offset.x, m.offset.y, z.z});
        stage->setLocalScale({m.scale, m.scale, 1});
    }
    // Landscape walks this table too, using its names and slide axes to put the built values back
    // after a portrait pass.
    for (const Placement& p : portraitPlacements(m.stage.y)) {
        _place(p, portrait);
    }
    // Shifts follow _place, which would otherwise write the built width and x over them.
    if (!portrait) {
        for (const Shift& shift : landscapeShifts(m.stage.x)) {
            _shift(shift);
        }
    }
    for (std::string_view name : LANDSCAPE_ONLY) {
        if (GameObject* o = s.findIncludingInactive(name)) {
            o->setActive(!portrait);
        }
    }
    for (std::string_view name : PORTRAIT_ONLY) {
        if (GameObject* o = s.findIncludingInactive(name)) {
            o->setActive(portrait);
        }
    }
    for (const char* name :
         {"Background", "loadPanel", "Cookie", "quitPanel", "PastePanel", "EnginePanel"}) {
        coverCanvas(s.findIncludingInactive(name), stage, canvas, m);
    }
    engine().requestRedraw();
}

}  // namespace korvane::menus
