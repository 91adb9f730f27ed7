#include "menus/chess_strength.h"

#include "menus/strength_levels.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"

namespace korvane::menus {

namespace {

platform::Slider* sliderOf(platform::GameObject* object) {
    return object != nullptr ? object->getComponent<platform::Slider>() : nullptr;
}

}  // namespace

ChessStrength::ChessStrength() {
    for (int level = kMinStrength; level <= kMaxStrength; ++level) {
        AIlvl.push_back(strengthLabel(level));
    }
}

void ChessStrength::start() {
    // A stored level outside 0..9 (a hand-edited preference file) is taken as the default
    // level, the one the board plays and the label and the slider show, so the steps move
    // on from there.
    chess_str = levelFromStored(prefs().getInt(korvane::pref::CHESS_STR, defaultLevel));
    if (auto* slider = sliderOf(mSlider)) {
        slider->setValue(static_cast<float>(chess_str), false);
    }
    showLevel();
}

void ChessStrength::editStr(int val) {
    auto* slider          = sliderOf(mSlider);
    const float sliderNow = slider != nullptr ? slider->value() : static_cast<float>(chess_str);
    const int edited      = editedStrength(chess_str, val, sliderNow);
    if (slider != nullptr && val != static_cast<int>(StrengthEdit::Slider) && edited != chess_str) {
        slider->setValue(sliderNow + static_cast<float>(edited - chess_str), false);
    }
    chess_str = edited;
    prefs().setInt(korvane::pref::CHESS_STR, chess_str);
    chess_str = levelFromStored(prefs().getInt(korvane::pref::CHESS_STR, defaultLevel));
    // The label follows the level, so the name on screen is always the one that is stored.
    showLevel();
}

void ChessStrength::showLevel() {
    if (auto* label = gameObject().getComponent<platform::Text>()) {
        const bool known = chess_str >= 0 && static_cast<std::size_t>(chess_str) < AIlvl.size();
        label->text = known ? AIlvl[static_cast<std::size_t>(chess_str)] : strengthLabel(chess_str);
    }
    if (detailLabel != nullptr) {
        if (auto* detail = detailLabel->getComponent<platform::Text>()) {
            detail->text = strengthDetail(chess_str);
        }
    }
}

}  // namespace korvane::menus
