#pragma once

#include <array>
#include <string_view>

namespace korvane::menus {

// The computer's six strengths, 0 (weakest) to 5, as the strength control names them. The
// board turns each level into a weak and a strong search depth in half-moves; the detail
// line quotes that pair, the one figure we have for how hard a level plays.
inline constexpr int kMinStrength = 0;
inline constexpr int kMaxStrength = 5;

struct StrengthLevel {
    std::string_view name;
    std::string_view detail;
};

inline constexpr std::array<StrengthLevel, 6> kStrengthLevels{{
    {"Beginner", "search depth 1"},
    {"Novice", "search depth 1 to 2"},
    {"Casual", "search depth 2"},
    {"Club player", "search depth 3"},
    {"Strong", "search depth 4"},
    {"Expert", "search depth 4 to 5"},
}};

// The level shown for a stored strength. The value comes from the preference file, so it is
// clamped into the table rather than trusted.
constexpr const StrengthLevel& strengthLevel(int strength) {
    if (strength < kMinStrength) {
        strength = kMinStrength;
    }
    if (strength > kMaxStrength) {
        strength = kMaxStrength;
    }
    return kStrengthLevels[static_cast<std::size_t>(strength)];
}

// How the strength control's three inputs change the level: 1 steps up (not past 5), 0 steps
// down (not below 0), 2 takes the slider's value rounded to the nearest integer with halves
// going to the even neighbour. Any other input keeps the level.
enum class StrengthEdit {
    Down   = 0,
    Up     = 1,
    Slider = 2
};

int editedStrength(int current, int edit, float sliderValue);

}  // namespace korvane::menus
