#pragma once
// Settings the menu scene applies when it starts: the screen never sleeps, the game runs
// at 60 frames per second, and the old in-game menu's state "GameState" starts at 0.

#include "platform/component.h"

namespace korvane::menus {

class MenuStartup : public platform::Component {
public:
    void start() override;
};

}  // namespace korvane::menus
