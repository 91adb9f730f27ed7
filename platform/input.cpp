/*
 * Keeps one frame of input and derives pointer motion from the previous frame's position.
 */
#include "platform/input.h"

namespace platform {

float Input::axis(Axis a) const {
    switch (a) {
    case Axis::PointerX:
        return _delta.x;
    case Axis::PointerY:
        return _delta.y;
    case Axis::Scroll:
        return _frame.scroll;
    }
    return 0;
}

void Input::beginFrame(InputFrame frame) {
    _frame   = std::move(frame);
    // The first frame has no earlier position, so its motion is zero.
    _delta   = _hasLast ? _frame.pointer - _last : Vec2{};
    _last    = _frame.pointer;
    _hasLast = true;
}

}  // namespace platform
