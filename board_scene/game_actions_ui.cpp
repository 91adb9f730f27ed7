/*
 * Builds the in-game action widgets once and wires them to one cgGameActions component added to
 * the board's own game object. Button presses run lambdas that call that component, except Cancel
 * and the two continue buttons, which act on their panels and the board directly. In return the
 * component receives pointers to the widgets built here: the notice, both modal panels, the draw
 * question and the clocks. Nothing here looks for widgets from an earlier call, so a second call
 * on the same scene would build them again.
 */
#include "board_scene/game_actions_ui.h"

#include "board_scene/board_look.h"
#include "board_scene/chess_board_script.h"
#include "board_scene/game_actions.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/widget_builder.h"

namespace korvane::board {

namespace {

using platform::Color;
using platform::GameObject;

using look::BUTTON;
using look::BUTTON_QUIET;
using look::PANEL_DARK;

constexpr Color CLOCK_TEXT{0.95f, 0.95f, 0.90f, 1};

// Layers start inactive, so a panel built here stays hidden until other code activates it.
GameObject& modal(kit::WidgetBuilder& ui, const std::string& name, GameObject* parent) {
    GameObject& layer = ui.modalLayer(name, parent, look::DIM);
    layer.setActive(false);
    return layer;
}

}  // namespace

void buildGameActions(platform::Scene& scene, cgChessBoardScript& board) {
    kit::WidgetBuilder ui(scene, {{0, 0}, {1, 1, 1, 1}, BUTTON, 20});
    GameObject& controller = board.gameObject();
    auto& actions          = controller.addComponent<cgGameActions>();
    actions.board          = &board;
    GameObject* canvas     = scene.findIncludingInactive("Canvas");
    // Looked up among inactive objects too, since the pause panel may be hidden while the scene is
    // built. If it is absent, its buttons and the notice are skipped.
    GameObject* pause      = scene.findIncludingInactive("PausePanel");

    // In the pause panel's box, under its ways out: what to do with the game, in a row of
    // two and a row of three.
    if (pause) {
        // These three arrays and the switch below share one index, so an entry added or moved in
        // one must change in all, along with the loop's count.
        const char* names[]       = {"Resign", "OfferDraw", "CopyPgn", "CopyFen", "SavePgn"};
        const char* labels[]      = {"Resign", "Offer draw", "Copy PGN", "Copy FEN", "Save PGN"};
        // Positions are lower-left corners, with y growing upward. Both rows centre on x = 640:
        // two buttons span 485 to 795, three span 440 to 840.
        const platform::Vec2 at[] = {{485, 268}, {645, 268}, {440, 202}, {577, 202}, {714, 202}};
        for (int i = 0; i < 5; ++i) {
            const platform::Vec2 size{i < 2 ? 150.0f : 126.0f, 52};
            ui.button(
                names[i], pause, at[i], size, labels[i],
                [&actions, i] {
                    switch (i) {
                    case 0:
                        actions.askResign();
                        break;
                    case 1:
                        actions.offerDraw();
                        break;
                    case 2:
                        actions.copyPgn();
                        break;
                    case 3:
                        actions.copyFen();
                        break;
                    default:
                        actions.saveGameFile();
                        break;
                    }
                },
                i < 2 ? BUTTON : BUTTON_QUIET);
        }
        // A game over offers, in the place of resigning and the draw, a new game from the
        // position shown (the controller shows the row only then).
        GameObject& row = ui.group("PauseContinue", pause);
        ui.text("PauseContinueLabel", &row, {436, 322}, {408, 20}, "Continue from here:", 18,
                look::TEXT_SOFT);
        const std::pair<const char*, const char*> continuing[] = {
            {"PauseContinueComputer", "Against the computer"},
            {"PauseContinueTwoPlayers", "Two players"}};
        // The buttons span 432 to 636 and 644 to 848, at the same height as Resign and Offer draw,
        // so both pairs must not show together.
        for (int i = 0; i < 2; ++i) {
            ui.button(
                continuing[i].first, &row, {432.0f + 212.0f * static_cast<float>(i), 268},
                {204, 50}, continuing[i].second,
                [&board, pause, i] {
                    // The pause panel closes before the board continues; i == 1 passes true for
                    // two players.
                    pause->setActive(false);
                    board.continueFromHere(i == 1);
                },
                BUTTON_QUIET, 18);
        }
        row.setActive(false);
        // The notice (a file's path may take three lines) stays inside the box's foot.
        actions.notice = &*ui.text("ActionNotice", pause, {436, 108}, {408, 84}, "", 18)
                               .getComponent<platform::Text>();
    }

    GameObject& resign = modal(ui, "ResignPanel", canvas);
    ui.image("ResignBox", &resign, {400, 250}, {480, 220}, "ui.white", PANEL_DARK);
    ui.text("ResignText", &resign, {400, 400}, {480, 40}, "Resign this game?", 28);
    ui.button("ConfirmResign", &resign, {430, 275}, {200, 56}, "Resign",
              [&actions] { actions.confirmResign(); });
    // Cancelling only hides the layer, so the game is untouched. The lambda refers to the layer
    // object itself, which outlives this function's local reference.
    ui.button(
        "CancelResign", &resign, {650, 275}, {200, 56}, "Cancel",
        [&resign] { resign.setActive(false); }, BUTTON_QUIET);
    actions.resignPanel = &resign;

    GameObject& draw = modal(ui, "DrawOfferPanel", canvas);
    ui.image("DrawBox", &draw, {340, 250}, {600, 220}, "ui.white", PANEL_DARK);
    // The question starts empty; its text has to be set before the panel is shown.
    actions.drawQuestion = ui.text("DrawQuestion", &draw, {350, 390}, {580, 40}, "", 24)
                               .getComponent<platform::Text>();
    ui.button("AcceptDraw", &draw, {420, 275}, {200, 56}, "Accept draw",
              [&actions] { actions.acceptDraw(); });
    ui.button(
        "DeclineDraw", &draw, {660, 275}, {200, 56}, "Decline",
        [&actions] { actions.declineDraw(); }, BUTTON_QUIET);
    actions.drawPanel = &draw;

    // A clock at the right end of each player's name row.
    for (auto [panelName, clockName] : {std::pair{"P1Panel", "P1Clock"}, {"P2Panel", "P2Clock"}}) {
        // A scene without one of these panels gets no clock for that side, and its pointer is left
        // unassigned here. P1 maps to white, P2 to black; the name is compared as a string_view
        // because comparing raw char pointers would compare addresses.
        if (GameObject* panel = scene.findIncludingInactive(panelName)) {
            platform::Text* clock = ui.text(clockName, panel, {196, 74}, {96, 30}, "", 24,
                                            CLOCK_TEXT, platform::TextAlign::MiddleRight)
                                        .getComponent<platform::Text>();
            // Only the text component is disabled, so the clock draws nothing until it is enabled.
            clock->setEnabled(false);
            (std::string_view(panelName) == "P1Panel" ? actions.whiteClock : actions.blackClock) =
                clock;
        }
    }
}

}  // namespace korvane::board
