/*
 * Lays a column of piece choices over the board and reports the result through one of two
 * callbacks. open() stores the callbacks, places the widgets and shows the layer; choose() or
 * cancel() then ends the round by taking its callback, closing the picker and only then running
 * it, so at most one of the two runs per opening. The builder creates the widgets once and wires
 * the buttons to those two methods, while Escape reaches cancel() through update().
 */
#include "online/promotion_picker.h"

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/widget_builder.h"

#include <utility>

namespace korvane::online {

namespace {

constexpr platform::Color CHOICE_LIGHT{0.96f, 0.94f, 0.88f, 1};
constexpr platform::Color CHOICE_DARK{0.86f, 0.80f, 0.66f, 1};
constexpr platform::Color OUTLINE{0.98f, 0.84f, 0.40f, 1};
constexpr platform::Color INK{0.08f, 0.08f, 0.10f, 1};

}  // namespace

void PromotionPicker::open(platform::Vec2 square,
                           float cell,
                           bool downward,
                           const std::array<std::string, KINDS.size()>& labels,
                           std::function<void(int)> chosen,
                           std::function<void()> cancelled) {
    // Opening again while already open replaces both callbacks without running the earlier ones.
    _chosen    = std::move(chosen);
    _cancelled = std::move(cancelled);
    for (std::size_t i = 0; i < KINDS.size(); ++i) {
        // The first choice covers the square itself. Downward steps are negative because y grows
        // up the screen: with cell 80 the fourth choice lands 240 below the square.
        const float step = static_cast<float>(i) * cell * (downward ? -1.0f : 1.0f);
        const platform::Vec3 at{square.x, square.y + step, 0};
        if (backs[i]) {
            backs[i]->gameObject().setLocalPosition(at);
            if (auto* rect = backs[i]->gameObject().getComponent<platform::UiRect>()) {
                rect->size = {cell, cell};
            }
        }
        if (choices[i]) {
            choices[i]->gameObject().setLocalPosition(at);
            if (auto* rect = choices[i]->gameObject().getComponent<platform::UiRect>()) {
                // Six pixels smaller than the back, so the back's colour stays visible as a rim.
                rect->size = {cell - 6, cell - 6};
            }
            choices[i]->label      = labels[i];
            choices[i]->labelColor = INK;
            choices[i]->fontSize   = static_cast<int>(cell * 0.78f);
        }
    }
    _open = true;
    if (layer) {
        layer->setActive(true);
    }
}

void PromotionPicker::choose(std::size_t index) {
    if (!_open || index >= KINDS.size()) {
        return;
    }
    // Taken out before _close(), which clears the member. Running it after closing lets the
    // callback open the picker again without the new round being shut at once.
    auto chosen = std::move(_chosen);
    _close();
    if (chosen) {
        chosen(KINDS[index]);
    }
}

void PromotionPicker::cancel() {
    if (!_open) {
        return;
    }
    auto cancelled = std::move(_cancelled);
    _close();
    if (cancelled) {
        cancelled();
    }
}

void PromotionPicker::update() {
    if (_open && input().keyPressed(platform::Key::Escape)) {
        cancel();
    }
}

void PromotionPicker::_close() {
    _open      = false;
    _chosen    = nullptr;
    _cancelled = nullptr;
    if (layer) {
        layer->setActive(false);
    }
}

PromotionPicker& buildPromotionPicker(platform::Scene& scene, platform::Vec2 canvas) {
    kit::WidgetBuilder b(scene, {{0.5f, 0.5f}, {0.08f, 0.08f, 0.10f, 1}, CHOICE_LIGHT, 40});
    auto& picker = scene.createObject("PromotionPicker").addComponent<PromotionPicker>();
    auto& layer  = b.group("PromotionLayer", nullptr);
    picker.layer = &layer;
    // A touch anywhere but on a choice takes the move back; the board dims under it.
    b.button("PromotionOutside", &layer, {canvas.x / 2, canvas.y / 2}, canvas, "",
             [&picker] { picker.cancel(); }, {0, 0, 0, 0.35f});
    for (std::size_t i = 0; i < PromotionPicker::KINDS.size(); ++i) {
        const std::string n = std::to_string(i);
        // Position and size are placeholders here; open() sets the real ones.
        auto& back   = b.image("PromotionBack" + n, &layer, {0, 0}, {1, 1}, "ui.white", OUTLINE);
        // The index is captured by value because the loop variable is gone by the time the button
        // is pressed.
        auto& choice = b.button(
            "PromotionChoice" + n, &layer, {0, 0}, {1, 1}, "", [&picker, i] { picker.choose(i); },
            i % 2 == 0 ? CHOICE_LIGHT : CHOICE_DARK);
        picker.backs[i]   = back.getComponent<platform::Image>();
        picker.choices[i] = choice.getComponent<platform::Button>();
    }
    layer.setActive(false);
    return picker;
}

}  // namespace korvane::online
