#pragma once
// Orbit camera on the main camera: circles a target point at a pitch and distance.
// Dragging the pointer (a press that did not start on UI) turns it, the scroll wheel
// zooms. The orbit root's yaw puts the camera at the front (0: on the +z side, looking
// towards -z) or at the back (-180). With acceptInput off it ignores the pointer but still follows its
// root; a disabled component leaves the camera alone.

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class OrbitCamera : public Component {
public:
    Vec3 target{0, 0, 0};
    float distance        = 11.0f;
    float minDistance     = 6.0f;
    float maxDistance     = 20.0f;
    float pitch           = 50.0f;  // degrees above the ground plane
    float minPitch        = 15.0f;
    float maxPitch        = 85.0f;
    float yawOffset       = 0.0f;  // user's turn, degrees
    float degreesPerPixel = 0.3f;
    float zoomPerStep     = 1.0f;
    bool acceptInput      = true;

    void setAcceptInput(bool on) { acceptInput = on; }
    // The press under way belongs to something else (a piece being dragged): the camera
    // does not turn with it, up to its release.
    void ignoreCurrentPress() { _pressIgnored = true; }
    // Turns the orbit root to the front (yaw 0) or the back (yaw -180) at once.
    void turnToFront() { _rootYaw = 0.0f; }
    void turnToBack() { _rootYaw = -180.0f; }
    float rootYaw() const { return _rootYaw; }
    // Any yaw of the root between the two, for a turn shown as it happens.
    void setRootYaw(float degrees) { _rootYaw = degrees; }

    void start() override;
    void lateUpdate() override;
    // Places the camera object from the current angles.
    void apply();

private:
    float _rootYaw     = 0.0f;
    bool _pressIgnored = false;
};

}  // namespace platform
