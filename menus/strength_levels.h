#pragma once

#include "opponent/strength.h"
#include "scene_kit/translation.h"

#include <string>

namespace korvane::menus {

// The computer's levels, as the strength control shows them: the level table of
// opponent/strength.h gives each its number and measured figure ("Computer · Level 4, about
// 1100") and the name of its band ("Casual"), the same words the board and the saved games
// use.
inline constexpr int kMinStrength = minLevel;
inline constexpr int kMaxStrength = maxLevel;

// The label of a stored level; a value outside the table shows the default level, which is
// the one the board then plays.
inline std::string strengthLabel(int stored) {
    const int figure = levelFor(stored).figure;
    return fill(tr("Computer · Level %1, about %2"),
                {std::to_string(levelFromStored(stored) - minLevel + 1),
                 std::to_string((figure + 25) / 50 * 50)});
}

// The detail line under the label: the band the level's figure falls in.
inline std::string strengthDetail(int stored) {
    return tr(std::string(levelName(stored)));
}

// How the strength control's three inputs change the level: 1 steps up (not past 7), 0 steps
// down (not below 0), 2 takes the slider's value rounded to the nearest integer with halves
// going to the even neighbour. Any other input keeps the level.
enum class StrengthEdit {
    Down   = 0,
    Up     = 1,
    Slider = 2
};

int editedStrength(int current, int edit, float sliderValue);

}  // namespace korvane::menus
