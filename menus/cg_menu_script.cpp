/*
 * Turns the state of the menu's widgets into a BoardSetup and a new board. ToggleMode keeps
 * currentBoardMode in step with the two side toggles, and start calls it once so that Play can use
 * the mode as it stands. Play reads the slider, the drop-down and the 3D toggle itself at the
 * moment it runs. Widgets may be unset: a toggle then counts as off, the slider as 1 and the
 * drop-down as its first choice.
 */
#include "menus/cg_menu_script.h"

#include "opponent/strength.h"
#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/ui.h"
#include "scene_kit/translation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvane::menus {

namespace {

bool isOn(const platform::GameObject* object) {
    const auto* toggle = object != nullptr ? object->getComponent<platform::Toggle>() : nullptr;
    return toggle != nullptr && toggle->isOn();
}

platform::Slider* sliderOf(const platform::GameObject* object) {
    return object != nullptr ? object->getComponent<platform::Slider>() : nullptr;
}

void setText(platform::GameObject* object, const std::string& text) {
    if (object != nullptr) {
        if (auto* label = object->getComponent<platform::Text>()) {
            label->text = text;
        }
    }
}

}  // namespace

void cgMenuScript::start() {
    ToggleMode();
}

void cgMenuScript::ToggleMode() {
    const bool white = isOn(HumanAsWhite);
    const bool black = isOn(HumanAsBlack);
    const char* text = nullptr;
    // Both toggles are tested first, since the test for black alone would match that case too. The
    // mode names put white's side first, so black only gives EngineVsPlayer.
    if (white && black) {
        currentBoardMode = BoardMode::PlayerVsPlayer;
        text             = tr("Player vs Player");
    } else if (black) {
        currentBoardMode = BoardMode::EngineVsPlayer;
        text             = tr("Engine vs Player");
    } else if (white) {
        currentBoardMode = BoardMode::PlayerVsEngine;
        text             = tr("Player vs Engine");
    } else {
        currentBoardMode = BoardMode::EngineVsEngine;
        text             = tr("Engine vs Engine");
    }
    setText(ModeDisplayText, text);
    if (auto* slider = sliderOf(DifficultySlider)) {
        slider->interactable = currentBoardMode != BoardMode::PlayerVsPlayer;
    }
}

// The slider's label is the text object under the slider's own object.
void cgMenuScript::DifficultyChanged() {
    auto* slider = sliderOf(DifficultySlider);
    if (slider == nullptr) {
        return;
    }
    char number[32];
    // %g leaves out trailing zeros: a slider at 3 reads 3, not 3.000000.
    std::snprintf(number, sizeof number, "%g", static_cast<double>(slider->value()));
    if (auto* label = DifficultySlider->getComponentInChildren<platform::Text>(true)) {
        label->text = fill(tr("Difficulty: %1"), {number});
    }
}

void cgMenuScript::Play() {
    const auto* dropdown =
        BoardType != nullptr ? BoardType->getComponent<platform::Dropdown>() : nullptr;
    const bool standard         = dropdown == nullptr || dropdown->value() == 0;
    platform::GameObject* board = scene().instantiate(standard ? ChessBoard : ChessBoardTiny);

    // The slider runs from 1 to 4; a value outside that range uses the nearest table entry.
    const auto* slider = sliderOf(DifficultySlider);
    const float value  = slider != nullptr ? slider->value() : 1.0f;
    // NaN and the infinities have no int value, so they become 1 without a cast. Otherwise the
    // fraction is cut: 2.7 gives 2.
    const int difficulty =
        std::isfinite(value) ? std::clamp(static_cast<int>(std::trunc(value)), 1, _difficultyCount)
                             : 1;
    const cgSearchDepths depths = depthsForDifficulty(difficulty).value_or(cgSearchDepths{3, 3});

    BoardSetup setup;
    setup.searchDepthStrong = depths.strong;
    setup.searchDepthWeak   = depths.weak;
    setup.mode              = currentBoardMode;
    setup.displayAs3d       = isOn(DisplayAs3D);
    // Calling an empty std::function throws, so an unset startBoard is skipped.
    if (board != nullptr && startBoard) {
        startBoard(*board, setup);
    }
    // This stays last: it destroys the object that holds this component, so no member may be used
    // after it.
    scene().destroyNow(&gameObject());
}

void cgMenuScript::Quit() {
    app().quit();
}

}  // namespace korvane::menus
