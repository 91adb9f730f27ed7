/*
 * Compares the canvas with the size last laid out on each update, and calls layOut again only when
 * either dimension differs.
 */
#include "scene_kit/canvas_layout.h"

#include "platform/engine.h"

namespace korvane::kit {

void CanvasLayout::start() {
    _layOutNow();
}

void CanvasLayout::update() {
    const platform::Vec2 canvas = engine().canvasSize();
    if (canvas.x != _laidOutFor.x || canvas.y != _laidOutFor.y) {
        _layOutNow();
    }
}

void CanvasLayout::_layOutNow() {
    _laidOutFor = engine().canvasSize();
    layOut(_laidOutFor);
}

}  // namespace korvane::kit
