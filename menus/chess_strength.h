#pragma once
// The strength control inside the difficulty panel: a slider with step buttons for the
// computer's level 0..5, stored as "ChessStr". The label on the control's own object
// names the level.

#include "platform/component.h"

#include <string>
#include <vector>

namespace platform {
class GameObject;
}

namespace korvane::menus {

class ChessStrength : public platform::Component {
public:
    ChessStrength();

    int chess_str                 = 3;
    platform::GameObject* mSlider = nullptr;
    // One name per level; the label shows the entry of the current level.
    std::vector<std::string> AIlvl;
    // Optional second line under the name (how far the level searches).
    platform::GameObject* detailLabel = nullptr;

    void start() override;
    // 1 steps up, 0 steps down, 2 takes the slider's value; the level is then stored and
    // read back.
    void editStr(int val);

private:
    void showLevel();
};

}  // namespace korvane::menus
