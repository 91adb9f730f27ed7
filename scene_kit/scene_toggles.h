#pragma once
// Small switches of the board scene: the light-shadow switch (touch its object), the
// camera lock (CallLock) and the 2D/3D chooser that follows the stored "GameMode". The
// pictures are image names shown on the given image objects.

#include "platform/component.h"

#include <string>

namespace platform {
class GameObject;
}

namespace korvane::kit {

class shadowOpt : public platform::Component {
public:
    shadowOpt();

    platform::GameObject* Light1  = nullptr;
    platform::GameObject* Light2  = nullptr;
    bool Shadows                  = false;
    platform::GameObject* lockGUI = nullptr;
    std::string lockOn;
    std::string lockOff;

    void onTouchEnd() override;
};

class CameraLocker : public platform::Component {
public:
    CameraLocker();

    bool CamLocked                   = true;
    platform::GameObject* MainCamera = nullptr;
    platform::GameObject* lockGUI    = nullptr;
    std::string lockOn;
    std::string lockOff;

    void CallLock();
};

class colorChange : public platform::Component {
public:
    colorChange();

    platform::GameObject* image0 = nullptr;
    platform::GameObject* image1 = nullptr;
    platform::GameObject* chMod  = nullptr;
    int GameMode                 = 0;

    void update() override;
    // Stores the chosen view: 0 for 2D, 1 for 3D.
    void AlphaChangeSelected(int but);
};

}  // namespace korvane::kit
