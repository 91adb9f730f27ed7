#include "menus/strength_levels.h"

#include <algorithm>
#include <cmath>

namespace korvane::menus {

int editedStrength(int current, int edit, float sliderValue) {
    switch (static_cast<StrengthEdit>(edit)) {
    case StrengthEdit::Up:
        return current <= kMaxStrength - 1 ? current + 1 : current;
    case StrengthEdit::Down:
        return current >= kMinStrength + 1 ? current - 1 : current;
    case StrengthEdit::Slider:
        if (!std::isfinite(sliderValue)) {
            return current;
        }
        // nearbyint rounds halves to the even neighbour in the default rounding mode.
        return static_cast<int>(std::nearbyint(std::clamp(sliderValue, -1.0e6f, 1.0e6f)));
    }
    return current;
}

}  // namespace korvane::menus
