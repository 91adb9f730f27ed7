#pragma once

#include "platform/math.h"
#include "platform/render_data.h"
#include "platform/sdl/draw_list.h"

namespace korvane::sdl {

// What the pointer is doing, for hover and pressed looks of the widgets.
struct PointerState {
    platform::Vec2 position;
    bool held      = false;
    double seconds = 0;  // time since start, for the text caret's blink
};

// Turns the scene's render walk into the renderer's draw list: the camera, the main
// light and its shadow mode, meshes, sprites, blob shadows, and every widget drawn as
// rounded boxes, switches, tracks and text in the game's colours.
void buildFrameDraw(const platform::RenderFrame& scene,
                    const PointerState& pointer,
                    FrameDraw& out);

}  // namespace korvane::sdl
