#pragma once
// A simple orbit camera: after each frame's updates the camera eases towards 20 degrees of
// pitch and `camOffsetFactor` degrees of yaw around `target`, at `distance`, unless Space
// is held. The scroll wheel zooms within [minDistance, maxDistance]. Outside callers steer
// it with text commands.
//
// Yaw is measured as on a compass seen from above, clockwise, with 180 putting the camera
// on white's side (+z) looking along -z.

#include "platform/component.h"

#include <string>

namespace platform {
class GameObject;
}

namespace korvane::kit {

class MouseOrbit : public platform::Component {
public:
    MouseOrbit();

    platform::GameObject* target = nullptr;
    platform::GameObject* pivot  = nullptr;
    float distance               = 50.0f;
    float minDistance            = 30.0f;
    float maxDistance            = 80.0f;
    float camOffsetFactor        = 180.0f;
    bool control                 = true;

    void lateUpdate() override;

    void SetCamOffset(const std::string& offset);
    void SetSimulateCamOffset(const std::string& swipe);
    void SendTouch(const std::string& opt);

    // A command's number, or 0 when the text is not one.
    static float parseNumber(const std::string& text);
};

}  // namespace korvane::kit
