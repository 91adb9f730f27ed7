#pragma once
// Orbit camera on the main camera: circles a target point at a pitch and distance.
// Dragging the pointer (a press that did not start on UI) turns it, the scroll wheel
// zooms. The orbit root's yaw puts the camera on white's side (0: behind white, at +z)
// or black's (-180). With acceptInput off it ignores the pointer but still follows its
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
    // Turns the orbit root to white's (yaw 0) or black's (yaw -180) side at once.
    void turnToWhite() { _rootYaw = 0.0f; }
    void turnToBlack() { _rootYaw = -180.0f; }
    void turnToSide(bool white) { white ? turnToWhite() : turnToBlack(); }
    float rootYaw() const { return _rootYaw; }

    void start() override;
    void lateUpdate() override;
    // Places the camera object from the current angles.
    void apply();

private:
    float _rootYaw = 0.0f;
};

}  // namespace platform
