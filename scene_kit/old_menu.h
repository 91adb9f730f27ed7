#pragma once
// The older in-scene menu made of touchable 3D buttons: the menu button opens it (showing
// the play panel, or the new-game and resume buttons once "GameState" is 2 or more), the
// options button switches to the options view, the quit button ends the application.

#include "platform/component.h"

namespace platform {
class GameObject;
}

namespace korvane::kit {

struct OldMenuPanels {
    platform::GameObject* playGUI   = nullptr;
    platform::GameObject* optGUI    = nullptr;
    platform::GameObject* newGame   = nullptr;
    platform::GameObject* resGame   = nullptr;
    platform::GameObject* qGUI      = nullptr;
    platform::GameObject* menuGUI   = nullptr;
    platform::GameObject* menuBackB = nullptr;
};

class menuBB : public platform::Component, public OldMenuPanels {
public:
    int GameState = 0;
    void onTouchEnd() override;
};

class Opt : public platform::Component, public OldMenuPanels {
public:
    void onTouchEnd() override;
};

class QuitBut : public platform::Component {
public:
    void onTouchEnd() override;
};

}  // namespace korvane::kit
