#pragma once

#include "opponent/strength.h"

#include <string>

namespace korvane::menus {

// The computer's ten levels, 0 (weakest) to 9, as the strength control shows them: the
// level table of opponent/strength.h gives each its name and measured figure ("Casual ·
// about 1100"), and the detail line says which of the ten it is.
inline constexpr int kMinStrength = minLevel;
inline constexpr int kMaxStrength = maxLevel;

// The label of a stored level; a value outside 0..9 shows the default level, which is the
// one the board then plays.
inline std::string strengthLabel(int stored) {
    return levelLabel(stored);
}

// The detail line under the label: "Level 4 of 8" (counted from 1 for the player).
inline std::string strengthDetail(int stored) {
    return "Level " + std::to_string(levelFromStored(stored) + 1) + " of "
           + std::to_string(levelCount);
}

// How the strength control's three inputs change the level: 1 steps up (not past 9), 0 steps
// down (not below 0), 2 takes the slider's value rounded to the nearest integer with halves
// going to the even neighbour. Any other input keeps the level.
enum class StrengthEdit {
    Down   = 0,
    Up     = 1,
    Slider = 2
};

int editedStrength(int current, int edit, float sliderValue);

}  // namespace korvane::menus
