#include "board_scene/keys_panel.h"

#include "board_scene/board_keys.h"
#include "board_scene/board_look.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/text_fit.h"
#include "scene_kit/widget_builder.h"

#include <string>

namespace korvane::board {

namespace {

using platform::GameObject;

constexpr float BOX_X = KEYS_BOX.x, BOX_Y = KEYS_BOX.y, BOX_W = KEYS_BOX.w, BOX_H = KEYS_BOX.h;
constexpr float ROW_H       = 29;
constexpr float KEY_COLUMN  = 230;
constexpr int ROW_FONT_SIZE = 19;

}  // namespace

void buildKeysPanel(platform::Scene& scene) {
    kit::WidgetBuilder ui(scene, {{0, 0}, {1, 1, 1, 1}, look::BUTTON, 20});
    GameObject* canvas = scene.findIncludingInactive("Canvas");
    GameObject* pause  = scene.findIncludingInactive("PausePanel");
    GameObject& layer  = ui.modalLayer("KeysPanel", canvas, look::DIM);
    ui.image("KeysBox", &layer, {BOX_X, BOX_Y}, {BOX_W, BOX_H}, "ui.white", look::PANEL_DARK);
    ui.text("KeysTitle", &layer, {BOX_X, BOX_Y + BOX_H - 52}, {BOX_W, 44}, "Keys", 30);
    float y = BOX_Y + BOX_H - 62 - ROW_H;
    int row = 0;
    for (const BoardKey& key : boardKeys()) {
        const std::string index = std::to_string(row++);
        GameObject& name =
            ui.text("KeyName" + index, &layer, {BOX_X + 20, y}, {KEY_COLUMN, ROW_H}, key.keys,
                    ROW_FONT_SIZE, look::TEXT_SOFT, platform::TextAlign::MiddleLeft);
        GameObject& action = ui.text("KeyAction" + index, &layer, {BOX_X + 30 + KEY_COLUMN, y},
                                     {BOX_W - 50 - KEY_COLUMN, ROW_H}, key.action, ROW_FONT_SIZE,
                                     platform::TextAlign::MiddleLeft);
        // A line longer in the player's language takes a smaller font, never two lines.
        for (GameObject* label : {&name, &action}) {
            auto& fit       = label->addComponent<kit::FitTextToWidth>();
            fit.maxFontSize = ROW_FONT_SIZE;
            fit.minFontSize = 13;
        }
        y -= ROW_H;
    }
    ui.button("CloseKeys", &layer, {BOX_X + (BOX_W - 200) / 2, BOX_Y + 12}, {200, 48}, "Back",
              [&scene] { closeKeysPanel(scene); });
    layer.setActive(false);

    // The way in: the foot of the pause panel's box, under the game actions' notice.
    if (pause) {
        ui.button(
            "ShowKeys", pause, {PAUSE_BOX_AT.x + (PAUSE_BOX_SIZE.x - 140) / 2, PAUSE_BOX_AT.y + 8},
            {140, 38}, "Keys",
            [pause, &layer] {
                pause->setActive(false);
                layer.setActive(true);
            },
            look::BUTTON_QUIET, 18);
    }
}

bool closeKeysPanel(platform::Scene& scene) {
    GameObject* layer = scene.findIncludingInactive("KeysPanel");
    if (!layer || !layer->activeSelf()) {
        return false;
    }
    layer->setActive(false);
    if (GameObject* pause = scene.findIncludingInactive("PausePanel")) {
        pause->setActive(true);
    }
    return true;
}

}  // namespace korvane::board
