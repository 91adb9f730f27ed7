#include "platform/canvas.h"

#include <algorithm>
#include <cmath>

namespace platform {

Vec2 canvasForWindow(int width, int height) {
    if (width <= 0 || height <= 0) {
        return {CANVAS_SHORT_SIDE * 16.0f / 9.0f, CANVAS_SHORT_SIDE};
    }
    const float aspect = std::clamp(static_cast<float>(width) / static_cast<float>(height),
                                    1.0f / CANVAS_MOST_STRETCH, CANVAS_MOST_STRETCH);
    // Whole pixels on the long side keep widget edges on pixel boundaries.
    if (aspect >= 1.0f) {
        return {std::round(CANVAS_SHORT_SIDE * aspect), CANVAS_SHORT_SIDE};
    }
    return {CANVAS_SHORT_SIDE, std::round(CANVAS_SHORT_SIDE / aspect)};
}

}  // namespace platform
