#include "board_scene/chess_scene.h"

#include "board_scene/chess_board_script.h"
#include "board_scene/chess_piece_script.h"
#include "board_scene/game_over_script.h"
#include "board_scene/ingame_player_info.h"
#include "board_scene/log_view.h"
#include "board_scene/piece_shadows.h"
#include "board_scene/scene_layout.h"
#include "board_scene/sound_toggle.h"
#include "board_scene/square_script.h"
#include "platform/audio.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/orbit_camera.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <array>
#include <string>

namespace korvane::board {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;

// --- colours of the scene ---------------------------------------------------------------
constexpr Color LIGHT_SQUARE{0.93f, 0.86f, 0.72f, 1};
constexpr Color DARK_SQUARE{0.56f, 0.39f, 0.26f, 1};
constexpr Color TABLE{0.20f, 0.15f, 0.12f, 1};
constexpr Color FRAME{0.30f, 0.20f, 0.13f, 1};
constexpr Color WHITE_PIECE{0.93f, 0.91f, 0.86f, 1};
constexpr Color BLACK_PIECE{0.16f, 0.15f, 0.15f, 1};
constexpr Color PANEL{0.10f, 0.11f, 0.14f, 0.88f};
constexpr Color PANEL_DARK{0.07f, 0.08f, 0.10f, 0.96f};
constexpr Color DIM{0, 0, 0, 0.55f};
constexpr Color BUTTON{0.24f, 0.33f, 0.50f, 1};
constexpr Color BUTTON_QUIET{0.26f, 0.27f, 0.32f, 1};
constexpr Color TEXT_SOFT{0.80f, 0.82f, 0.86f, 1};
constexpr Color SLOT_EMPTY{1, 1, 1, 1};

// Lines of the move log in view.
constexpr int LOG_LINES = 19;

// Captured-piece slots per side: every piece but the king can be taken.
constexpr int DEAD_SLOTS = 15;

// --- small builders -----------------------------------------------------------------------

GameObject& uiObject(Scene& scene,
                     const std::string& name,
                     GameObject* parent,
                     Vec2 position,
                     Vec2 size,
                     Vec2 pivot = {0, 0}) {
    GameObject& object = scene.createObject(name, parent);
    auto& rect         = object.addComponent<platform::UiRect>();
    rect.size          = size;
    rect.pivot         = pivot;
    object.setLocalPosition({position.x, position.y, 0});
    return object;
}

platform::Image& image(Scene& scene,
                       const std::string& name,
                       GameObject* parent,
                       Vec2 position,
                       Vec2 size,
                       const std::string& picture,
                       Color color,
                       Vec2 pivot = {0, 0}) {
    GameObject& object = uiObject(scene, name, parent, position, size, pivot);
    auto& img          = object.addComponent<platform::Image>();
    img.image          = picture;
    img.color          = color;
    img.raycastTarget  = false;
    return img;
}

platform::Text& text(Scene& scene,
                     const std::string& name,
                     GameObject* parent,
                     Vec2 position,
                     Vec2 size,
                     const std::string& content,
                     int fontSize,
                     platform::TextAlign alignment = platform::TextAlign::MiddleCenter,
                     Color color                   = {1, 1, 1, 1}) {
    GameObject& object = uiObject(scene, name, parent, position, size);
    auto& label        = object.addComponent<platform::Text>();
    label.text         = content;
    label.fontSize     = fontSize;
    label.alignment    = alignment;
    label.color        = color;
    return label;
}

platform::Button& button(Scene& scene,
                         const std::string& name,
                         GameObject* parent,
                         Vec2 position,
                         Vec2 size,
                         const std::string& label,
                         std::function<void()> onClick,
                         Color color = BUTTON) {
    GameObject& object = uiObject(scene, name, parent, position, size);
    auto& b            = object.addComponent<platform::Button>();
    b.label            = label;
    b.color            = color;
    b.fontSize         = 22;
    b.addOnClick(std::move(onClick));
    return b;
}

// A full-screen layer that catches every touch under a modal panel.
GameObject& modalLayer(Scene& scene, const std::string& name, GameObject* parent) {
    GameObject& layer = uiObject(scene, name, parent, {0, 0}, {1280, 720});
    auto& dim         = layer.addComponent<platform::Image>();
    dim.color         = DIM;
    dim.raycastTarget = true;
    return layer;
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

void buildWorld(Scene& scene, cgChessBoardScript& board) {
    GameObject& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera       = cameraObject.addComponent<platform::Camera>();
    camera.fieldOfView = 45.0f;
    camera.background  = {0.09f, 0.10f, 0.12f, 1};
    auto& orbit        = cameraObject.addComponent<platform::OrbitCamera>();
    orbit.distance     = 17.5f;
    orbit.minDistance  = 10.0f;
    orbit.maxDistance  = 26.0f;
    orbit.pitch        = 46.0f;
    orbit.target       = {0, -0.6f, 0};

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
    table.addComponent<platform::BoxCollider>();

    GameObject& root             = scene.createObject("BoardRoot");
    GameObject& frame            = scene.createObject("BoardFrame", &root);
    auto& frameMesh              = frame.addComponent<platform::MeshRenderer>();
    frameMesh.mesh               = "board.frame";
    frameMesh.color              = FRAME;
    frameMesh.material           = platform::MeshMaterial::Flat;
    frameMesh.drawOrder          = 1;  // after the pieces standing on the board
    frameMesh.textureFromFarSide = "board.frame.labels.black";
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
        view.recentMoveColor  = {0.95f, 0.35f, 0.25f, 0.55f};
        view.legalMoveToColor = {0.15f, 0.75f, 0.30f, 0.75f};
        view.fromMoveToColor  = {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 0.55f};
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

    board.flipTarget        = &root;
    board.chessSquareHolder = &squares;
    board.chessPieceHolder  = &pieces;
    board.ChessPiecePrefab  = [](Scene& s, GameObject* parent) -> GameObject& {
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

SidePanel buildSidePanel(Scene& scene,
                         const std::string& prefix,
                         GameObject* parent,
                         Vec2 at,
                         const std::string& picture) {
    SidePanel panel;
    GameObject& root                = uiObject(scene, prefix + "Panel", parent, at, {300, 110});
    panel.background                = &root.addComponent<platform::Image>();
    panel.background->raycastTarget = false;
    panel.avatar = &image(scene, prefix + "Avatar", &root, {55, 55}, {90, 90}, picture,
                          {1, 1, 1, 1}, {0.5f, 0.5f});
    panel.name   = &text(scene, prefix + "Name", &root, {110, 74}, {180, 30}, "", 24,
                         platform::TextAlign::MiddleLeft);
    for (int k = 0; k < DEAD_SLOTS; ++k) {
        const float x         = 110.0f + 23.0f * static_cast<float>(k % 8);
        const float y         = k < 8 ? 36.0f : 10.0f;
        platform::Image& slot = image(scene, prefix + "Slot" + std::to_string(k), &root, {x, y},
                                      {22, 22}, "ui.white", SLOT_EMPTY);
        slot.setEnabled(false);
        panel.slots.push_back(&slot);
    }
    return panel;
}

platform::Prefab logRowTemplate() {
    return [](Scene& s, GameObject* parent) -> GameObject& {
        GameObject& row = uiObject(s, "LogRow", parent, {0, 0}, {280, 28}, {0, 1});
        image(s, "Background", &row, {0, -28}, {280, 28}, "ui.white", {1, 1, 1, 0.05f});
        text(s, "White", &row, {50, -28}, {120, 28}, "", 20, platform::TextAlign::MiddleLeft);
        text(s, "Black", &row, {165, -28}, {110, 28}, "", 20, platform::TextAlign::MiddleLeft);
        text(s, "Number", &row, {6, -28}, {40, 28}, "", 20, platform::TextAlign::MiddleLeft,
             TEXT_SOFT);
        return row;
    };
}

void buildInterface(Scene& scene, cgChessBoardScript& board) {
    GameObject& canvas = scene.createObject("Canvas");
    GameObject& ingame = scene.createObject("ingameUI", &canvas);
    board.ingameUI     = &ingame;

    // Black sits at the far side of the board, so its panel is at the top.
    SidePanel black =
        buildSidePanel(scene, "P2", &ingame, {SIDE_PANEL_TOP.x, SIDE_PANEL_TOP.y}, "avatar.7");
    SidePanel white    = buildSidePanel(scene, "P1", &ingame,
                                        {SIDE_PANEL_BOTTOM.x, SIDE_PANEL_BOTTOM.y}, "avatar.0");
    board.p1Bg         = white.background;
    board.p2Bg         = black.background;
    board.p1Name       = white.name;
    board.p2Name       = black.name;
    board.b_dead_array = white.slots;  // black pieces taken by white
    board.w_dead_array = black.slots;  // white pieces taken by black

    image(scene, "ProgressTrack", &ingame, {440, 700}, {400, 8}, "ui.white", {1, 1, 1, 0.12f});
    platform::Image& bar = image(scene, "EngineProgress", &ingame, {440, 700}, {400, 8}, "ui.white",
                                 {0.45f, 0.70f, 1.0f, 0.9f});
    bar.gameObject().setLocalScale({0, 1, 1});
    board.engineProgressBar = &bar.gameObject();

    // Move log, right column.
    GameObject& moveLogPanel    = uiObject(scene, "MoveLog", &ingame, {960, 100}, {300, 600});
    auto& logBackground         = moveLogPanel.addComponent<platform::Image>();
    logBackground.color         = PANEL;
    logBackground.raycastTarget = false;
    text(scene, "MoveLogTitle", &moveLogPanel, {15, 560}, {270, 32}, "Moves", 26,
         platform::TextAlign::MiddleLeft, TEXT_SOFT);
    // The controller writes the whole log into MoveLogText; the panel shows its newest lines,
    // one label each.
    board.moveLog = &text(scene, "MoveLogText", &moveLogPanel, {15, 15}, {270, 540}, "", 22,
                          platform::TextAlign::UpperLeft);
    board.moveLog->setEnabled(false);
    auto& logView  = moveLogPanel.addComponent<LogView>();
    logView.source = board.moveLog;
    for (int i = 0; i < LOG_LINES; ++i) {
        logView.lines.push_back(&text(scene, "LogLine" + std::to_string(i), &moveLogPanel,
                                      {15, 522.0f - 26.0f * static_cast<float>(i)}, {270, 26}, "",
                                      22, platform::TextAlign::MiddleLeft));
    }
    board.Log      = &uiObject(scene, "Log", &moveLogPanel, {10, 550}, {280, 0}, {0, 1});
    board.MoveItem = logRowTemplate();
    board.MoveLog  = &moveLogPanel;

    // Controls, bottom centre.
    GameObject& controls   = scene.createObject("Controls", &ingame);
    platform::Button& undo = button(scene, "StepBack", &controls, {360, 20}, {104, 56}, "Undo",
                                    [&board] { board.CheckStepBack(); });
    board.stepsValue = &text(scene, "StepsValue", &undo.gameObject(), {76, 4}, {26, 26}, "\u221E",
                             20, platform::TextAlign::MiddleCenter, TEXT_SOFT);
    button(scene, "Hint", &controls, {474, 20}, {104, 56}, "Hint",
           [&board] { board.SuggestMove(); });
    button(scene, "ViewBut", &controls, {588, 20}, {104, 56}, "2D / 3D",
           [&board] { board.fadeSwitchDelay(); });
    platform::Button& sound = button(
        scene, "SoundBut", &controls, {702, 20}, {104, 56}, "Sound", [] {}, BUTTON_QUIET);
    auto& soundToggle  = sound.gameObject().addComponent<SoundToggle>();
    soundToggle.button = &sound;
    sound.addOnClick([&soundToggle] { soundToggle.switchSound(); });
    platform::Button& pause = button(
        scene, "PauseButton", &controls, {816, 20}, {104, 56}, "Menu", [] {}, BUTTON_QUIET);
    board.PauseButton = &pause.gameObject();

    auto& info        = ingame.addComponent<IngamePlayerInfo>();
    info.pl1name      = white.name;
    info.pl2name      = black.name;
    info.p1AvatarIcon = white.avatar;
    info.p2AvatarIcon = black.avatar;
    info.stepBackBut  = &undo.gameObject();

    // Pause panel with the ways out of the game.
    GameObject& pausePanel = modalLayer(scene, "PausePanel", &canvas);
    image(scene, "PauseBox", &pausePanel, {440, 210}, {400, 320}, "ui.white", PANEL_DARK);
    text(scene, "PauseTitle", &pausePanel, {440, 460}, {400, 50}, "Paused", 34);
    button(scene, "Resume", &pausePanel, {490, 390}, {300, 56}, "Resume",
           [&pausePanel] { pausePanel.setActive(false); });
    GameObject& confirm = modalLayer(scene, "ConfirmPanel", &canvas);
    button(scene, "NewGame", &pausePanel, {490, 315}, {300, 56}, "New game",
           [&pausePanel, &confirm] {
               pausePanel.setActive(false);
               confirm.setActive(true);
           });
    button(
        scene, "ExitToMenu", &pausePanel, {490, 240}, {300, 56}, "Main menu",
        [&board] { board.confirmExit(); }, BUTTON_QUIET);
    pausePanel.setActive(false);
    pause.addOnClick([&pausePanel] { pausePanel.setActive(true); });

    image(scene, "ConfirmBox", &confirm, {400, 250}, {480, 220}, "ui.white", PANEL_DARK);
    text(scene, "ConfirmText", &confirm, {400, 400}, {480, 40}, "Start a new game?", 28);
    text(scene, "ConfirmNote", &confirm, {400, 360}, {480, 36}, "The current game is given up.", 22,
         platform::TextAlign::MiddleCenter, TEXT_SOFT);
    button(scene, "ConfirmNewGame", &confirm, {430, 275}, {200, 56}, "New game",
           [&board] { board.confirmNewGame(); });
    button(
        scene, "CancelNewGame", &confirm, {650, 275}, {200, 56}, "Cancel",
        [&confirm] { confirm.setActive(false); }, BUTTON_QUIET);
    confirm.setActive(false);

    // Result panel.
    GameObject& result      = uiObject(scene, "GameOver", &canvas, {410, 250}, {460, 240});
    auto& resultBox         = result.addComponent<platform::Image>();
    resultBox.color         = PANEL_DARK;
    resultBox.raycastTarget = true;
    platform::Image& winner = image(scene, "WinnerImage", &result, {230, 185}, {70, 70}, "avatar.0",
                                    {1, 1, 1, 1}, {0.5f, 0.5f});
    info.finImage           = &winner;
    board.gameOverText      = &text(scene, "GameOverText", &result, {0, 100}, {460, 44}, "", 32);
    auto& panelScript       = result.addComponent<cgGameOverScript>();
    panelScript.displayText = board.gameOverText;
    panelScript.ResetButton = &button(scene, "NewGameAfterEnd", &result, {20, 20}, {130, 56},
                                      "New game", [&board] { board.confirmNewGame(); });
    panelScript.MainMenuButton = &button(
        scene, "MenuAfterEnd", &result, {165, 20}, {130, 56}, "Menu",
        [&board] { board.confirmExit(); }, BUTTON_QUIET);
    button(
        scene, "ShowLog", &result, {310, 20}, {130, 56}, "Moves", [&board] { board.ShowLog(); },
        BUTTON_QUIET);
    result.setActive(false);
    board.gameOver = &result;

    // The end-of-game log: the move log is moved into it when it is first opened.
    GameObject& endLog = scene.createObject("EndGameLog", &canvas);
    button(
        scene, "CloseLog", &endLog, {1030, 40}, {160, 48}, "Close", [&board] { board.ShowLog(); },
        BUTTON_QUIET);
    endLog.setActive(false);
    board.EndGameLog = &endLog;

    // Rate-the-app panel, grown in after a win.
    GameObject& rate = uiObject(scene, "RateApp", &canvas, {640, 635}, {460, 120}, {0.5f, 0.5f});
    auto& rateBox    = rate.addComponent<platform::Image>();
    rateBox.color    = PANEL_DARK;
    rateBox.raycastTarget = true;
    text(scene, "RateText", &rate, {-230, 10}, {460, 50}, "Enjoying Korvane Chess?", 26);
    button(scene, "Rate", &rate, {-210, -50}, {200, 48}, "Rate it", [&board] { board.openURL(); });
    button(
        scene, "Later", &rate, {10, -50}, {200, 48}, "Later", [&board] { board.hideRateApp(); },
        BUTTON_QUIET);
    rate.setLocalScale({0, 0, 0});
    rate.setActive(false);
    board.RateApp = &rate;

    // Black fade over everything for view switches and the two-player board turn.
    platform::Image& fade =
        image(scene, "FadePanel", &canvas, {0, 0}, {1280, 720}, "ui.white", {0, 0, 0, 0});
    fade.raycastTarget = false;
}

}  // namespace

void buildChessScene(Scene& scene) {
    GameObject& controllerObject = scene.createObject("ChessBoard");
    auto& board                  = controllerObject.addComponent<cgChessBoardScript>();
    controllerObject.addComponent<platform::SoundSource>();
    buildWorld(scene, board);
    buildInterface(scene, board);
    controllerObject.addComponent<PieceShadows>();
}

void registerChessScene(platform::Engine& engine) {
    engine.registerScene(CHESS_SCENE_NAME, [](Scene& scene) { buildChessScene(scene); });
}

}  // namespace korvane::board
