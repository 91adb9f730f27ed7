#pragma once
// The sound buttons. Both follow the stored "Sounds" every frame (an absent key counts as
// off): they set the listener volume (5 on, 0 off) and show the matching picture, and a
// switch stores the opposite of what they last read. soundScr sits on the menu's button
// and shows the state on its own object; soundInGame sits in the board scene, shows the
// state on `icon`, switches when its object is touched, and decides at start whether the
// take-back button is offered.
//
// A picture is an image name for an Image, or the label for a Button without an image.

#include "platform/component.h"

#include <string>

namespace platform {
class GameObject;
}

namespace korvane::kit {

class soundScr : public platform::Component {
public:
    soundScr();

    int soundsEn = 0;
    std::string soundOn;
    std::string soundOff;

    void update() override;
    void switchSound();
};

class soundInGame : public platform::Component {
public:
    soundInGame();

    int soundsEn                = 0;
    int sbEn                    = 1;
    int TwoPlayers              = 0;
    platform::GameObject* icon  = nullptr;
    platform::GameObject* sbbut = nullptr;
    std::string soundOn;
    std::string soundOff;

    void start() override;
    void update() override;
    void onTouchEnd() override;
    void switchSound();
};

}  // namespace korvane::kit
