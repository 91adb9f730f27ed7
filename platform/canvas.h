#pragma once
// The canvas that UI positions, pointer input and cameras use: canvas pixels, origin
// bottom-left, y up. Its shorter side is always 720 pixels and its longer side follows the
// window's shape, so a 16:9 window has the 1280x720 canvas the scenes were first drawn for,
// a 21:9 one 1680x720 and a 9:16 phone 720x1280. Shapes beyond 2.5:1 either way keep the
// 2.5:1 canvas and the window shows plain bars beside it.

#include "platform/math.h"

namespace platform {

inline constexpr float CANVAS_SHORT_SIDE   = 720.0f;
inline constexpr float CANVAS_MOST_STRETCH = 2.5f;  // longer side over shorter side, at most

// The canvas for a window of `width` x `height` pixels (the 16:9 canvas for an empty one).
Vec2 canvasForWindow(int width, int height);

}  // namespace platform
