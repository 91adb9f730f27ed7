#include "board_scene/chess_scene.h"

#include "board_scene/analysis_board.h"
#include "board_scene/board_look.h"
#include "board_scene/chess_board_script.h"
#include "board_scene/chess_piece_script.h"
#include "board_scene/engine_progress_view.h"
#include "board_scene/game_actions_ui.h"
#include "board_scene/game_over_script.h"
#include "board_scene/ingame_player_info.h"
#include "board_scene/keys_panel.h"
#include "board_scene/log_view.h"
#include "board_scene/move_box_ui.h"
#include "board_scene/review_panel.h"
#include "board_scene/scene_layout.h"
#include "board_scene/screen_layout.h"
#include "board_scene/square_script.h"
#include "board_scene/toolbar_row.h"
#include "platform/audio.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/orbit_camera.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/shadow_manager.h"
#include "scene_kit/sound_switch.h"
#include "scene_kit/widget_builder.h"

#include <array>
#include <string>

namespace korvane::board {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;

using namespace look;

// Lines of the move log in view.
constexpr int LOG_LINES = 19;

// Captured-piece slots per side: every piece but the king can be taken.
constexpr int DEAD_SLOTS = 15;

// --- small builders -----------------------------------------------------------------------

// The board scene's widgets: positions name the bottom-left corner, white text, blue buttons.
kit::WidgetBuilder widgets(Scene& scene) {
    return kit::WidgetBuilder(scene, {{0, 0}, {1, 1, 1, 1}, BUTTON, 22});
}

template <class W>
W& widgetOf(GameObject& object) {
    return *object.getComponent<W>();
}

// --- the piece template -------------------------------------------------------------------

GameObject& buildPieceView(Scene& scene, GameObject* parent) {
    GameObject& root = scene.createObject("ChessPiece", parent);
    root.setTag("piece");
    auto& collider  = root.addComponent<platform::BoxCollider>();
    collider.center = {0, 0.4f, 0};
    collider.size   = {0.8f, 0.8f, 0.8f};

    GameObject& models = scene.createObject("3D", &root);
    GameObject& images = scene.createObject("2D", &root);
    for (int code : {1, 2, 3, 4, 5, 6, -1, -2, -3, -4, -5, -6}) {
        const std::string name = cgChessPieceScript::typeName(code);
        GameObject& model      = scene.createObject(name, &models);
        auto& mesh             = model.addComponent<platform::MeshRenderer>();
        mesh.mesh              = pieceMeshName(code);
        mesh.color             = code > 0 ? WHITE_PIECE : BLACK_PIECE;
        if (code == 3 || code == -3) {
            // Knights show their profile to the players: white's look to the a-file side,
            // black's to the h-file side (the model faces -z).
            model.setLocalRotation(
                platform::Quat::fromAxisAngle({0, 1, 0}, code > 0 ? 90.0f : -90.0f));
        } else if (code < 0) {
            // Black's pieces face white across the board.
            model.setLocalRotation(platform::Quat::fromAxisAngle({0, 1, 0}, 180.0f));
        }
        model.setActive(false);

        GameObject& flat = scene.createObject(name, &images);
        flat.setTag("2d");
        flat.setLocalPosition({0, 0.02f, 0});
        auto& sprite = flat.addComponent<platform::SpriteRenderer>();
        sprite.image = pieceImageName(code);
        sprite.size  = {0.92f, 0.92f};
        flat.setActive(false);
    }
    auto& view             = root.addComponent<cgChessPieceScript>();
    view.threeDPieceHolder = &models;
    view.twoDPieceHolder   = &images;
    return root;
}

// --- world --------------------------------------------------------------------------------

void buildWorld(Scene& scene, cgChessBoardScript::SceneViews& views) {
    GameObject& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera       = cameraObject.addComponent<platform::Camera>();
    camera.fieldOfView = 45.0f;
    camera.background  = {0.09f, 0.10f, 0.12f, 1};
    auto& orbit        = cameraObject.addComponent<platform::OrbitCamera>();
    orbit.distance     = 16.3f;
    orbit.minDistance  = 10.0f;
    orbit.maxDistance  = 26.0f;
    orbit.pitch        = 48.0f;
    orbit.target       = {0, -0.6f, 0};
    // The board seen from the player's side is about 0.9 of the view's height across: a
    // frame narrower than that (a tablet's or phone's) widens the view to keep it in.
    camera.narrowestAspect = 0.95f;

    GameObject& lightObject = scene.createObject("Directional Light");
    lightObject.setRotation(platform::Quat::fromEuler(-55.0f, -30.0f, 0.0f));
    auto& light         = lightObject.addComponent<platform::Light>();
    light.intensity     = 1.0f;
    light.followsCamera = true;  // white pieces stay white when seen from black's side

    // The table: touches that land on it, off the board, are ignored.
    GameObject& table = scene.createObject("tab1");
    table.setLocalPosition({0, -0.35f, 0});
    table.setLocalScale({120, 0.2f, 120});
    auto& tableMesh     = table.addComponent<platform::MeshRenderer>();
    tableMesh.mesh      = "cube";
    tableMesh.color     = TABLE;
    tableMesh.material  = platform::MeshMaterial::Flat;
    tableMesh.drawOrder = 2;  // the wide table after everything on it
    // The table and the squares lie under everything: they cast no shadow, and the wide
    // table takes none either (only the board's own edge would fall on it).
    tableMesh.castShadows    = false;
    tableMesh.receiveShadows = false;
    table.addComponent<platform::BoxCollider>();

    GameObject& root             = scene.createObject("BoardRoot");
    GameObject& frame            = scene.createObject("BoardFrame", &root);
    auto& frameMesh              = frame.addComponent<platform::MeshRenderer>();
    frameMesh.mesh               = "board.frame";
    frameMesh.color              = FRAME;
    frameMesh.material           = platform::MeshMaterial::Flat;
    frameMesh.drawOrder          = 1;  // after the pieces standing on the board
    frameMesh.textureFromFarSide = "board.frame.labels.black";
    frameMesh.castShadows        = false;  // it could shade only the table, which takes none
    // The frame counts as the board: a touch on it picks the nearest edge square.
    auto& frameCollider  = frame.addComponent<platform::BoxCollider>();
    frameCollider.center = {0, -0.13f, 0};
    frameCollider.size   = {9.4f, 0.2f, 9.4f};

    GameObject& squares = scene.createObject("Squares", &root);
    cgBoard names;
    for (int i = 0; i < 64; ++i) {
        GameObject& square =
            scene.createObject(names.SquareNames[static_cast<std::size_t>(i)], &squares);
        square.setLocalPosition(squarePosition(i));
        const bool lightSquare = ((i / 8 + i % 8) % 2) == 0;
        auto& tile             = square.addComponent<platform::MeshRenderer>();
        tile.mesh              = "board.square";
        tile.color             = lightSquare ? LIGHT_SQUARE : DARK_SQUARE;
        tile.material          = platform::MeshMaterial::Flat;
        tile.drawOrder         = 1;
        tile.castShadows       = false;
        auto& collider         = square.addComponent<platform::BoxCollider>();
        collider.center        = {0, -0.05f, 0};
        collider.size          = {1, 0.1f, 1};

        GameObject& mark = scene.createObject("Mark", &square);
        mark.setLocalPosition({0, 0.01f, 0});
        auto& sprite = mark.addComponent<platform::SpriteRenderer>();
        sprite.image = "ui.white";
        sprite.color = {1, 1, 1, 0};

        auto& view            = square.addComponent<cgSquareScript>();
        view.uniqueName       = names.SquareNames[static_cast<std::size_t>(i)];
        view.sprite           = &sprite;
        view.startColor       = sprite.color;
        sprite.laterImages    = {view.legalSpr, view.hintSpr};
        view.legalMoveToColor = {0.15f, 0.75f, 0.30f, 0.75f};
        view.fromMoveToColor  = SELECTED_SQUARE;
    }
    GameObject& pieces = scene.createObject("Pieces", &root);

    // Enabled while a panel covers the board, so that no touch reaches the pieces.
    GameObject& blocker = scene.createObject("BLOCKER");
    auto& cover         = blocker.addComponent<platform::BoxCollider>();
    cover.center        = {0, 3.0f, 0};
    cover.size          = {80, 0.05f, 80};
    cover.setEnabled(false);

    for (const auto& [name, clip] : std::array<std::pair<const char*, const char*>, 3>{
             {{"CheckSound", "check"}, {"WinSound", "win"}, {"LoseSound", "lose"}}}) {
        auto& source = scene.createObject(name).addComponent<platform::SoundSource>();
        source.clip  = clip;
    }

    views.flipTarget        = &root;
    views.chessSquareHolder = &squares;
    views.chessPieceHolder  = &pieces;
    views.ChessPiecePrefab  = [](Scene& s, GameObject* parent) -> GameObject& {
        return buildPieceView(s, parent);
    };
}

// --- interface ----------------------------------------------------------------------------

// One side's panel: background, picture, name and the slots of the pieces it has taken.
struct SidePanel {
    platform::Image* background = nullptr;
    platform::Image* avatar     = nullptr;
    platform::Text* name        = nullptr;
    std::vector<platform::Image*> slots;
};

SidePanel buildSidePanel(kit::WidgetBuilder& ui,
                         const std::string& prefix,
                         GameObject* parent,
                         Vec2 at,
                         const std::string& picture) {
    SidePanel panel;
    GameObject& root = ui.image(prefix + "Panel", parent, at, {300, 110}, "ui.white", {1, 1, 1, 1});
    panel.background = &widgetOf<platform::Image>(root);
    panel.avatar     = &widgetOf<platform::Image>(
        ui.pivoted({0.5f, 0.5f})
            .image(prefix + "Avatar", &root, {55, 55}, {90, 90}, picture, {1, 1, 1, 1}));
    panel.name = &widgetOf<platform::Text>(ui.text(prefix + "Name", &root, {110, 74}, {180, 30}, "",
                                                   24, platform::TextAlign::MiddleLeft));
    // A light tray behind the taken pieces, so that dark pieces read on a dark panel; the
    // screen layout sizes it to the pieces shown.
    ui.image(prefix + "Tray", &root, {0, 0}, {0, 0}, "ui.white", TAKEN_TRAY)
        .getComponent<platform::Image>()
        ->setEnabled(false);
    for (int k = 0; k < DEAD_SLOTS; ++k) {
        const float x         = 110.0f + 23.0f * static_cast<float>(k % 8);
        const float y         = k < 8 ? 36.0f : 10.0f;
        platform::Image& slot = widgetOf<platform::Image>(ui.image(
            prefix + "Slot" + std::to_string(k), &root, {x, y}, {22, 22}, "ui.white", SLOT_EMPTY));
        slot.setEnabled(false);
        panel.slots.push_back(&slot);
    }
    return panel;
}

platform::Prefab logRowTemplate() {
    return [](Scene& s, GameObject* parent) -> GameObject& {
        kit::WidgetBuilder ui = widgets(s);
        GameObject& row       = ui.pivoted({0, 1}).place("LogRow", parent, {0, 0}, {280, 28});
        ui.image("Background", &row, {0, -28}, {280, 28}, "ui.white", {1, 1, 1, 0.05f});
        ui.text("White", &row, {50, -28}, {120, 28}, "", 20, platform::TextAlign::MiddleLeft);
        ui.text("Black", &row, {165, -28}, {110, 28}, "", 20, platform::TextAlign::MiddleLeft);
        ui.text("Number", &row, {6, -28}, {40, 28}, "", 20, TEXT_SOFT,
                platform::TextAlign::MiddleLeft);
        return row;
    };
}

void buildInterface(Scene& scene,
                    cgChessBoardScript& board,
                    cgChessBoardScript::SceneViews& views) {
    kit::WidgetBuilder ui = widgets(scene);
    GameObject& canvas    = ui.group("Canvas", nullptr);
    GameObject& ingame    = ui.group("ingameUI", &canvas);
    views.ingameUI        = &ingame;

    // Black sits at the far side of the board, so its panel is at the top.
    SidePanel black =
        buildSidePanel(ui, "P2", &ingame, {SIDE_PANEL_TOP.x, SIDE_PANEL_TOP.y}, "avatar.7");
    SidePanel white =
        buildSidePanel(ui, "P1", &ingame, {SIDE_PANEL_BOTTOM.x, SIDE_PANEL_BOTTOM.y}, "avatar.0");
    views.p1Bg   = white.background;
    views.p2Bg   = black.background;
    views.p1Name = white.name;
    views.p2Name = black.name;
    // White's panel shows the black pieces it has taken, black's the white ones.
    views.whiteLostSlots = black.slots;
    views.blackLostSlots = white.slots;

    ui.image("ProgressTrack", &ingame, {440, 700}, {400, 8}, "ui.white", {1, 1, 1, 0.12f});
    GameObject& bar = ui.image("EngineProgress", &ingame, {440, 700}, {400, 8}, "ui.white",
                               {0.45f, 0.70f, 1.0f, 0.9f});
    bar.setLocalScale({0, 1, 1});
    views.engineProgressBar = &bar;

    // Move log, right column.
    GameObject& moveLogPanel =
        ui.image("MoveLog", &ingame, {960, 100}, {300, 600}, "ui.white", PANEL);
    ui.text("MoveLogTitle", &moveLogPanel, {15, 560}, {270, 32}, "Moves", 26, TEXT_SOFT,
            platform::TextAlign::MiddleLeft);
    // The controller writes the whole log into MoveLogText; the panel shows a window of its
    // lines, each a move number and two half-moves a touch on which shows that position.
    MoveLogPanel::Parts& log = views.log;
    log.text = &widgetOf<platform::Text>(ui.text("MoveLogText", &moveLogPanel, {15, 15}, {270, 540},
                                                 "", 22, platform::TextAlign::UpperLeft));
    log.text->setEnabled(false);
    auto& logView  = moveLogPanel.addComponent<LogView>();
    logView.area   = moveLogPanel.getComponent<platform::UiRect>();
    logView.onPick = [&board](int ply) { board.showPly(ply); };
    ui.button(
        "LogOlder", &moveLogPanel, {196, 560}, {44, 32}, "\u25B2",
        [&logView] { logView.scrollBy(logView.pageRows()); }, BUTTON_QUIET);
    ui.button(
        "LogNewer", &moveLogPanel, {246, 560}, {44, 32}, "\u25BC",
        [&logView] { logView.scrollBy(-logView.pageRows()); }, BUTTON_QUIET);
    for (int i = 0; i < LOG_LINES; ++i) {
        const std::string name = "LogLine" + std::to_string(i);
        GameObject& number =
            ui.text(name, &moveLogPanel, {15, 522.0f - 26.0f * static_cast<float>(i)}, {52, 26}, "",
                    22, platform::TextAlign::MiddleLeft);
        LogView::Line line;
        line.number      = &widgetOf<platform::Text>(number);
        const auto index = static_cast<std::size_t>(i);
        line.white       = &widgetOf<platform::Button>(ui.button(
                  name + "W", &number, {54, 0}, {108, 26}, "",
                  [&logView, index] { logView.pick(index, false); }, LOG_CELL, 22));
        line.black       = &widgetOf<platform::Button>(ui.button(
                  name + "B", &number, {164, 0}, {108, 26}, "",
                  [&logView, index] { logView.pick(index, true); }, LOG_CELL, 22));
        logView.lines.push_back(line);
    }
    // The shown move's comment, in the lowest line's place while there is one.
    logView.note =
        &widgetOf<platform::Text>(ui.text("LogNote", &moveLogPanel, {15, 54}, {270, 26}, "", 18,
                                          TEXT_SOFT, platform::TextAlign::MiddleLeft));
    logView.note->setEnabled(false);
    // Stepping through the game: its start, a half-move back, a half-move on, the game.
    const std::pair<const char*, const char*> steps[] = {{"LogFirst", "|\u25C0"},
                                                         {"LogBack", "\u25C0"},
                                                         {"LogForward", "\u25B6"},
                                                         {"LogLast", "\u25B6|"}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        ui.button(
            steps[i].first, &moveLogPanel, {15 + 69.0f * static_cast<float>(i), 12}, {63, 36},
            steps[i].second,
            [&board, i] {
                if (i == 0) {
                    board.showPly(0);
                } else if (i == 1) {
                    board.stepShown(-1);
                } else if (i == 2) {
                    board.stepShown(1);
                } else {
                    board.backToGame();
                }
            },
            BUTTON_QUIET, 20);
    }
    log.rowParent   = &ui.pivoted({0, 1}).place("Log", &moveLogPanel, {10, 550}, {280, 0});
    log.rowTemplate = logRowTemplate();
    log.panel       = &moveLogPanel;

    // Controls, bottom centre.
    GameObject& controls = ui.group("Controls", &ingame);
    controls.addComponent<ToolbarRow>();
    // The row's buttons leave room around their labels; "Sound off" is the longest.
    GameObject& undo = ui.button("StepBack", &controls, {360, 20}, {100, 56}, "Undo",
                                 [&board] { board.CheckStepBack(); });
    views.stepsValue = &widgetOf<platform::Text>(
        ui.text("StepsValue", &undo, {72, 4}, {26, 26}, "\u221E", 20, TEXT_SOFT));
    ui.button("Hint", &controls, {470, 20}, {100, 56}, "Hint",
              [&board] { board.engineTurns().SuggestMove(); });
    ui.button("ViewBut", &controls, {580, 20}, {100, 56}, "2D / 3D",
              [&board] { board.presentation().fadeSwitchDelay(); });
    GameObject& sound =
        ui.button("SoundBut", &controls, {690, 20}, {120, 56}, "Sound", nullptr, BUTTON_QUIET);
    auto& soundSwitch    = sound.addComponent<kit::soundInGame>();
    soundSwitch.icon     = &sound;
    soundSwitch.soundOn  = "Sound on";
    soundSwitch.soundOff = "Sound off";
    widgetOf<platform::Button>(sound).addOnClick([&soundSwitch] { soundSwitch.switchSound(); });
    GameObject& pause =
        ui.button("PauseButton", &controls, {820, 20}, {100, 56}, "Game", nullptr, BUTTON_QUIET);
    views.PauseButton = &pause;

    auto& info        = ingame.addComponent<IngamePlayerInfo>();
    info.pl1name      = white.name;
    info.pl2name      = black.name;
    info.p1AvatarIcon = white.avatar;
    info.p2AvatarIcon = black.avatar;
    info.stepBackBut  = &undo;

    // While an earlier position is shown: which one, the way back to the game, and a new
    // game from the position shown (in the banner's place, which it takes while shown), under the dialogs.
    GameObject& lookBack =
        ui.image("LookBack", &canvas, {330, 620}, {620, 94}, "ui.white", PANEL_DARK, true);
    ui.button(
        "BackToGame", &lookBack, {10, 50}, {600, 38}, "", [&board] { board.backToGame(); }, BUTTON,
        20);
    ui.text("ContinueLabel", &lookBack, {10, 6}, {214, 38}, "Continue from here:", 20, TEXT_SOFT,
            platform::TextAlign::MiddleLeft);
    ui.button(
        "ContinueComputer", &lookBack, {226, 6}, {200, 38}, "Against the computer",
        [&board] { board.continueFromHere(false); }, BUTTON_QUIET, 18);
    ui.button(
        "ContinueTwoPlayers", &lookBack, {432, 6}, {178, 38}, "Two players",
        [&board] { board.continueFromHere(true); }, BUTTON_QUIET, 18);
    lookBack.setActive(false);

    // The end-of-game banner, above the board so that the final position stays in view, and
    // under the dialogs, which dim it with the rest.
    GameObject& result =
        ui.image("GameOver", &canvas, {330, 620}, {620, 94}, "ui.white", PANEL_DARK, true);
    info.finImage = &widgetOf<platform::Image>(
        ui.pivoted({0.5f, 0.5f})
            .image("WinnerImage", &result, {34, 72}, {40, 40}, "avatar.0", {1, 1, 1, 1}));
    views.gameOverText = &widgetOf<platform::Text>(ui.text(
        "GameOverText", &result, {62, 54}, {546, 36}, "", 26, platform::TextAlign::MiddleLeft));
    views.gameOverDetail =
        &widgetOf<platform::Text>(ui.text("GameOverDetail", &result, {16, 8}, {198, 42}, "", 20,
                                          TEXT_SOFT, platform::TextAlign::MiddleLeft));
    auto& panelScript       = result.addComponent<cgGameOverScript>();
    panelScript.displayText = views.gameOverText;
    panelScript.ResetButton =
        &widgetOf<platform::Button>(ui.button("NewGameAfterEnd", &result, {220, 8}, {136, 42},
                                              "New game", [&board] { board.confirmNewGame(); }));
    panelScript.MainMenuButton = &widgetOf<platform::Button>(ui.button(
        "MenuAfterEnd", &result, {362, 8}, {142, 42}, "Main menu",
        [&board] { board.confirmExit(); }, BUTTON_QUIET));
    ui.button(
        "HideResult", &result, {510, 8}, {98, 42}, "Hide",
        [&board] { board.presentation().showResult(false); }, BUTTON_QUIET);
    result.setActive(false);
    views.gameOver = &result;
    // Brings the banner back after it was put aside.
    ui.button(
          "ShowResult", &canvas, {580, 668}, {120, 40}, "Result",
          [&board] { board.presentation().showResult(true); }, BUTTON_QUIET)
        .setActive(false);

    // Pause panel with the ways out of the game.
    GameObject& pausePanel = ui.modalLayer("PausePanel", &canvas, DIM);
    // The box reaches below the game actions to hold their notice (see game_actions_ui.cpp)
    // and, at its foot, the way to the Keys panel (keys_panel.cpp).
    ui.image("PauseBox", &pausePanel, PAUSE_BOX_AT, PAUSE_BOX_SIZE, "ui.white", PANEL_DARK);
    // Named "Game" like the toolbar button that opens it, apart from the "Main menu" it holds.
    ui.text("PauseTitle", &pausePanel, {420, 548}, {440, 50}, "Game", 34);
    ui.button("Resume", &pausePanel, {490, 478}, {300, 56}, "Resume",
              [&pausePanel] { pausePanel.setActive(false); });
    GameObject& confirm = ui.modalLayer("ConfirmPanel", &canvas, DIM);
    ui.button("NewGame", &pausePanel, {490, 410}, {300, 56}, "New game", [&pausePanel, &confirm] {
        pausePanel.setActive(false);
        confirm.setActive(true);
    });
    ui.button(
        "ExitToMenu", &pausePanel, {490, 342}, {300, 56}, "Main menu",
        [&board] { board.confirmExit(); }, BUTTON_QUIET);
    pausePanel.setActive(false);
    widgetOf<platform::Button>(pause).addOnClick([&pausePanel] { pausePanel.setActive(true); });

    ui.image("ConfirmBox", &confirm, {400, 250}, {480, 220}, "ui.white", PANEL_DARK);
    ui.text("ConfirmText", &confirm, {400, 400}, {480, 40}, "Start a new game?", 28);
    ui.text("ConfirmNote", &confirm, {400, 360}, {480, 36}, "The current game is given up.", 22,
            TEXT_SOFT);
    ui.button("ConfirmNewGame", &confirm, {430, 275}, {200, 56}, "New game",
              [&board] { board.confirmNewGame(); });
    ui.button(
        "CancelNewGame", &confirm, {650, 275}, {200, 56}, "Cancel",
        [&confirm] { confirm.setActive(false); }, BUTTON_QUIET);
    confirm.setActive(false);

    // The end-of-game log: the move log is moved into it when it is first opened.
    GameObject& endLog = ui.group("EndGameLog", &canvas);
    ui.button(
        "CloseLog", &endLog, {1064, 660}, {84, 32}, "Close", [&board] { board.ShowLog(); },
        BUTTON_QUIET);
    endLog.setActive(false);
    log.endGamePanel = &endLog;

    // Rate-the-app panel after a win, in the left column between the players' panels, clear
    // of the board and of the banner.
    GameObject& rate = ui.image("RateApp", &canvas, {20, 250}, {RATE_SIZE.x, RATE_SIZE.y},
                                "ui.white", PANEL_DARK, true);
    ui.text("RateText", &rate, {10, 58}, {280, 36}, "Enjoying Korvane Chess?", 22);
    ui.button("Rate", &rate, {15, 10}, {130, 44}, "Rate it",
              [&board] { board.presentation().openURL(); });
    ui.button(
        "Later", &rate, {155, 10}, {130, 44}, "Later",
        [&board] { board.presentation().hideRateApp(); }, BUTTON_QUIET);
    rate.setActive(false);
    views.RateApp = &rate;

    // Black fade over everything for view switches and the two-player board turn.
    ui.image("FadePanel", &canvas, {0, 0}, {1280, 720}, "ui.white", {0, 0, 0, 0});
}

}  // namespace

void buildChessScene(Scene& scene) {
    GameObject& controllerObject = scene.createObject("ChessBoard");
    auto& board                  = controllerObject.addComponent<cgChessBoardScript>();
    controllerObject.addComponent<platform::SoundSource>();
    cgChessBoardScript::SceneViews views;
    buildWorld(scene, views);
    buildInterface(scene, board, views);
    board.setSceneViews(std::move(views));
    buildGameActions(scene, board);
    buildMoveBox(scene);
    buildKeysPanel(scene);
    buildReviewPanel(scene, board);
    buildAnalysisBoard(scene, board);
    controllerObject.addComponent<ScreenLayoutScript>();
    controllerObject.addComponent<EngineProgressView>();
    auto& shadows     = controllerObject.addComponent<kit::ShadowManager>();
    shadows.mainLight = scene.find("Directional Light");
    // 0.8 units across under a piece, so a pawn gets a 0.6 disc.
    shadows.shadowPref    = kit::ShadowManager::shadowTemplate(0.8f);
    shadows.pieceTypeName = [](const GameObject& piece) {
        const auto* view = piece.getComponent<cgChessPieceScript>();
        return view != nullptr ? cgChessPieceScript::typeName(static_cast<int>(view->type))
                               : piece.name();
    };
}

void registerChessScene(platform::Engine& engine) {
    engine.registerScene(CHESS_SCENE_NAME, [](Scene& scene) { buildChessScene(scene); });
}

}  // namespace korvane::board
