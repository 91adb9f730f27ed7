#pragma once
// The strength control inside the difficulty panel: a slider with step buttons for the
// computer's level 0..9, stored as "ChessStr". The label on the control's own object
// names the level and its measured strength.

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
    // One label per level ("Casual · about 1100"); the label shows the current level's.
    std::vector<std::string> AIlvl;
    // Optional second line under the name ("Level 4 of 8").
    platform::GameObject* detailLabel = nullptr;

    void start() override;
    // 1 steps up, 0 steps down, 2 takes the slider's value; the level is then stored and
    // read back.
    void editStr(int val);

private:
    void showLevel();
};

}  // namespace korvane::menus
