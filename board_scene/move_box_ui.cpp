#include "board_scene/move_box_ui.h"

#include "board_scene/board_look.h"
#include "board_scene/screen_layout.h"
#include "board_scene/typed_move.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/widget_builder.h"

namespace korvane::board {

void buildMoveBox(platform::Scene& scene) {
    kit::WidgetBuilder ui(scene, {{0, 0}, {1, 1, 1, 1}, look::BUTTON, 20});
    platform::GameObject* canvas = scene.findIncludingInactive("Canvas");
    // Placed by the screen layout, clear of the board and the log's step buttons (its parts
    // are placed within it).
    platform::GameObject& box =
        ui.image("MoveBox", canvas, {0, 0}, MOVE_BOX_SIZE, "ui.white", look::PANEL_DARK);
    // One character more than a move can be, so that a text too long says so.
    ui.inputField("MoveBoxField", &box, {10, 50}, {280, 44}, "Type a move",
                  static_cast<int>(TYPED_MOVE_LIMIT) + 1, {});
    ui.text("MoveBoxError", &box, {10, 8}, {280, 38}, "", 18, look::TEXT_SOFT);
    box.setActive(false);
}

}  // namespace korvane::board
