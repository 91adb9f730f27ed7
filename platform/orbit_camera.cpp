/*
 * Turns pointer drags and scroll steps into yaw, pitch and distance, then places the camera from
 * them in the late update.
 */
#include "platform/orbit_camera.h"

#include "platform/game_object.h"
#include "platform/input.h"

#include <algorithm>

namespace platform {

void OrbitCamera::start() {
    apply();
}

void OrbitCamera::lateUpdate() {
    const Input& in = input();
    // Cleared ahead of the acceptInput test, so a release is noticed even while input is off.
    if (!in.pointerHeld() && !in.pointerDown())
        _pressIgnored = false;
    if (acceptInput) {
        if (in.pointerHeld() && !in.pointerDown() && !in.pressStartedOnUi() && !_pressIgnored) {
            Vec2 d = in.pointerDelta();
            yawOffset -= d.x * degreesPerPixel;
            pitch = std::clamp(pitch - d.y * degreesPerPixel, minPitch, maxPitch);
        }
        if (in.scroll() != 0)
            distance = std::clamp(distance - in.scroll() * zoomPerStep, minDistance, maxDistance);
    }
    apply();
}

void OrbitCamera::apply() {
    // Other code can write the public pitch directly; this bounds the view without changing the
    // field.
    float p  = std::clamp(pitch, minPitch, maxPitch);
    Quat rot = Quat::fromEuler(-p, _rootYaw + yawOffset, 0);
    gameObject().setPosition(target + rot.rotate({0, 0, distance}));
    gameObject().setRotation(rot);
}

}  // namespace platform
