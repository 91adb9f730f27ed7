#pragma once

#include "platform/component.h"

namespace platform {
class Button;
}

namespace korvane::board {

// The board scene's sound switch. Every frame it follows the stored "Sounds" flag (an absent
// key counts as off): the listener volume is 5 when it is 1 and 0 otherwise, and the button
// shows the state. A press stores the opposite of what it last read.
class SoundToggle : public platform::Component {
public:
    platform::Button* button = nullptr;
    int soundsEn             = 0;

    static constexpr float VOLUME_ON = 5.0f;

    void update() override;
    void switchSound();
};

}  // namespace korvane::board
