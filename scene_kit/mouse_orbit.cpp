/*
 * Eases a camera around a target in lateUpdate(), while text commands change the yaw offset or
 * distance that the next pass reads. Commands never move the camera themselves. Holding Space
 * freezes both the turn and the zoom.
 */
#include "scene_kit/mouse_orbit.h"

#include "platform/frame_time.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/math.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace korvane::kit {

namespace {

constexpr float kPitchDegrees = 20.0f;
constexpr float kZoomSpeed    = 300.0f;

}  // namespace

MouseOrbit::MouseOrbit() {
    // The callbacks capture this, so they are valid only while this object lives.
    addTextOperation("SetCamOffset", [this](const std::string& s) { SetCamOffset(s); });
    addTextOperation("SetSimulateCamOffset",
                     [this](const std::string& s) { SetSimulateCamOffset(s); });
    addTextOperation("SendTouch", [this](const std::string& s) { SendTouch(s); });
}

float MouseOrbit::parseNumber(const std::string& text) {
    const char* first = text.data();
    const char* last  = text.data() + text.size();
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped first.
    while (first != last && (*first == ' ' || *first == '\t')) {
        ++first;
    }
    if (first != last && *first == '+') {
        ++first;
    }
    while (last != first && (last[-1] == ' ' || last[-1] == '\t')) {
        --last;
    }
    float value       = 0.0f;
    const auto result = std::from_chars(first, last, value);
    // The whole text must be consumed: "12px" gives 0, not 12.
    if (result.ec != std::errc{} || result.ptr != last || !std::isfinite(value)) {
        return 0.0f;
    }
    return value;
}

void MouseOrbit::lateUpdate() {
    control = !input().keyHeld(platform::Key::Space);
    if (!control) {
        return;
    }
    const float dt = time().deltaTime();
    if (target != nullptr && !target->destroyed()) {
        // Compass yaw (clockwise, 180 = white's side) to a right-handed turn about +y, and
        // a downward look of 20 degrees.
        const platform::Quat wanted =
            platform::Quat::fromEuler(-kPitchDegrees, 180.0f - camOffsetFactor, 0.0f);
        auto& camera = gameObject();
        // The fraction scales with frame time: a 0.02 s frame covers 1% of the remaining turn.
        const platform::Quat now =
            platform::Quat::slerp(camera.rotation(), wanted, 0.5f * dt).normalized();
        camera.setRotation(now);
        const platform::Vec3 centre = target->position();
        // Offsetting along the camera's own +z keeps the target centred, even midway through a
        // turn.
        camera.setPosition(centre + now.rotate({0, 0, distance}));
        if (pivot != nullptr) {
            pivot->setPosition(centre);
        }
    }
    // Applied after placement, so a zoom shows in the next frame. A scroll of 0.1 over 0.02 s
    // changes distance by -0.6.
    distance += input().axis(platform::Axis::Scroll) * -kZoomSpeed * dt;
    distance = std::clamp(distance, minDistance, maxDistance);
}

void MouseOrbit::SetCamOffset(const std::string& offset) {
    camOffsetFactor = parseNumber(offset);
}

void MouseOrbit::SetSimulateCamOffset(const std::string& swipe) {
    // The offset is not wrapped: four LEFT swipes take 180 to 540, the same direction. Other words
    // are ignored.
    if (swipe == "LEFT") {
        camOffsetFactor += 90.0f;
    } else if (swipe == "RIGHT") {
        camOffsetFactor -= 90.0f;
    }
}

void MouseOrbit::SendTouch(const std::string& opt) {
    distance = parseNumber(opt);
}

}  // namespace korvane::kit
