#pragma once
// Frame-time overlay: a smoothed frame time, shown across the top of the screen as
// "16.7 ms (60 fps)" in a white label the counter makes under its own object.

#include "platform/component.h"

#include <string>

namespace platform {
class GameObject;
}

namespace korvane::kit {

class FPSCounter : public platform::Component {
public:
    float deltaTime = 0.0f;

    void start() override;
    void update() override;
    void lateUpdate() override;

    // The overlay's text for a smoothed frame time in seconds.
    static std::string formatFrameTime(float deltaTime);

private:
    platform::GameObject* _label = nullptr;
};

}  // namespace korvane::kit
