/*
 * Builds the menu scene's object tree in one pass: controller scripts first, then the background,
 * the game panel with its controls, and the loading and consent covers. Controls call straight
 * into the controller components, while MenuWidgets gathers the pointers that the controller
 * receives once the tree is complete. Creation order matters twice over, since later objects are
 * drawn over earlier ones and later builders use pointers set by earlier ones. Sliding pieces are
 * created at the off-screen homes and at their landscape positions. Their object names are the
 * keys of the layout tables, so a renamed object needs its table entry renamed too.
 */
#include "menus/menu_scene.h"

#include "menus/animator_dot.h"
#include "menus/chess_strength.h"
#include "menus/engine_chooser.h"
#include "menus/game_import_panel.h"
#include "menus/game_list_panel.h"
#include "menus/menu_layout.h"
#include "menus/menu_palette.h"
#include "menus/menu_stage.h"
#include "menus/menu_startup.h"
#include "menus/policy.h"
#include "menus/strength_levels.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/color_animations.h"
#include "scene_kit/text_fit.h"
#include "scene_kit/widget_builder.h"

#include <string>

namespace korvane::menus {

namespace {

using platform::GameObject;
using platform::Vec2;
using Builder = kit::WidgetBuilder;
using kit::FitTextToWidth;
namespace L = layout;

// The link button of the main screen opens the rules of chess.
constexpr const char* RULES_URL = "https://en.wikipedia.org/wiki/Rules_of_chess";

// Full-canvas covers are placed by their middle, so this has to stay half of CANVAS_SIZE on both
// axes.
constexpr Vec2 CANVAS_CENTRE{640, 360};
constexpr Vec2 CANVAS_SIZE{1280, 720};

// One player's profile card of the two-player screen: heading, avatar button, the stored
// name and a field to change it.
struct ProfileCard {
    // The panel is what slides; the other four hang below it and travel along. The picture is a
    // child of the button, so it moves with the button when the portrait layout shifts it.
    GameObject* panel  = nullptr;
    GameObject* avatar = nullptr;
    GameObject* place  = nullptr;
    GameObject* field  = nullptr;
    GameObject* button = nullptr;
};

// Builds one card off screen at homeX, with names made from the player number: player 2 gives
// p2Avatar, p2Place and so on, as portraitPlacements spells them. The callbacks run long after
// this returns, so they hold the player number by value and refer to the controller, which must
// outlive the card.
ProfileCard
buildProfileCard(Builder& b, GameObject* parent, int player, float homeX, AnimatorDot& menu) {
    const std::string n = std::to_string(player);
    ProfileCard card;
    card.panel = &b.image("p" + n + "Avatar", parent, {homeX, L::PANEL_Y}, L::PROFILE_PANEL_SIZE,
                          "ui.white", palette::PANEL);
    // Player 1 plays White, player 2 Black; the name below says who.
    b.text("p" + n + "Heading", card.panel, {0, 138}, {340, 40}, player == 1 ? "White" : "Black",
           28, palette::MUTED);
    card.button =
        &b.button("p" + n + "AvatarButton", card.panel, {0, 48}, {136, 136}, "",
                  [&menu, player] { player == 1 ? menu.changeAvatar1() : menu.changeAvatar2(); });
    card.avatar = &b.image("p" + n + "AvatarIcon", card.button, {0, 0}, {120, 120}, "avatar.0",
                           palette::TEXT);
    // Starts empty, because the stored name is not known to this builder. The 30 here and the
    // maxFontSize below belong together: the fit may shrink a long name but should not exceed the
    // built size.
    card.place  = &b.text("p" + n + "Place", card.panel, {0, -48}, {340, 40}, "", 30);
    card.field  = &b.inputField(
         "p" + n + "ProfName", card.panel, {0, -102}, {300, 46}, "Type a new name", 16,
         [&menu, player](const std::string&) { player == 1 ? menu.saveProf1() : menu.saveProf2(); });
    b.text("p" + n + "Hint", card.panel, {0, -148}, {340, 24}, "Tap the picture to change it", 16,
           palette::MUTED);
    // A long name stays on one line instead of running into the name field.
    card.place->addComponent<FitTextToWidth>().maxFontSize = 30;
    return card;
}

// Fills the main screen's four buttons into w. The two mode buttons start at opposite homes, so
// they come in from both sides.
void buildModeButtons(Builder& b, GameObject* gameModePanel, AnimatorDot& menu, MenuWidgets& w) {
    // The continue and new-game buttons sit under the one-player button and come out from
    // behind it, so they are made first and drawn below it.
    w.newGame  = &b.button("newGame", gameModePanel, {L::CENTRE_X, L::MODE_BUTTONS_Y},
                           L::CHOICE_BUTTON_SIZE, "New game", [&menu] { menu.hideStartButs(true); });
    // Continue and New game share one handler and differ only in its flag: false here keeps the
    // running game's choice, true is sent by New game.
    w.lastGame = &b.button(
        "lastGame", gameModePanel, {L::CENTRE_X, L::MODE_BUTTONS_Y}, L::CHOICE_BUTTON_SIZE,
        "Continue", [&menu] { menu.hideStartButs(false); }, palette::ACCENT);
    // Unlike the mode buttons, these two are built in the middle of the stage and not at an
    // off-screen home, so they have to start inactive or they would show at once.
    w.newGame->setActive(false);
    w.lastGame->setActive(false);

    // The button's own label is empty; the words are a separate text below the icon. At x -1000
    // and 340 wide, its right edge lies at -830, well off the stage.
    w.pve = &b.button("pve", gameModePanel, {L::LEFT_HOME, L::MODE_BUTTONS_Y}, L::MODE_BUTTON_SIZE,
                      "", [&menu] { menu.checkIfLastGame(); });
    b.image("pveIcon", w.pve, {0, 26}, {96, 96}, "piece2d.white.king", palette::TEXT);
    b.text("pveLabel", w.pve, {0, -58}, {320, 36}, "Play the Computer", 28);

    w.pvp = &b.button("pvp", gameModePanel, {L::RIGHT_HOME, L::MODE_BUTTONS_Y}, L::MODE_BUTTON_SIZE,
                      "", [&menu] { menu.twoPlayersGame(); });
    // The two kings overlap: the white one reaches x 5 and the black one starts at -5. Black is
    // made second and so lies on top.
    b.image("pvpIconWhite", w.pvp, {-40, 26}, {90, 90}, "piece2d.white.king", palette::TEXT);
    b.image("pvpIconBlack", w.pvp, {40, 26}, {90, 90}, "piece2d.black.king", palette::TEXT);
    b.text("pvpLabel", w.pvp, {0, -58}, {320, 36}, "Two Players", 28);
}

// Builds the row below the canvas, to be slid up later. Quit and Back share one column, and so do
// Play and the saved-at-once note, so only one of each pair may stand in the row at a time.
void buildBottomRow(
    Builder& b, GameObject* parent, AnimatorDot& menu, MenuWidgets& w, platform::Engine& engine) {
    // Play is made first, so on a tall screen, where it stands above the row, it rises from
    // behind the row's buttons instead of over them.
    w.pb = &b.button(
        "pb", parent, {L::CENTRE_X, L::LAUNCH_HOME}, {230, 64}, "Play", [&menu] { menu.checkPB(); },
        palette::ACCENT, 30);
    w.pbIcon = &b.image("pbIcon", w.pb, {-78, 0}, {22, 22}, "ui.circle", palette::TEXT);
    w.qb  = &b.button("qb", parent, {L::LEFT_COLUMN_X, L::BELOW_HOME}, L::ROW_BUTTON_SIZE, "Quit",
                      [&menu] { menu.checkQuit(); });
    w.bb  = &b.button("bb", parent, {L::LEFT_COLUMN_X, L::BELOW_HOME}, L::ROW_BUTTON_SIZE, "Back",
                      [&menu] { menu.checkBB(); });
    w.fb  = &b.button("fb", parent, {L::LINK_COLUMN_X, L::BELOW_HOME}, L::ROW_BUTTON_SIZE, "Rules",
                      [&engine] { engine.app().openUrl(RULES_URL); });
    // The right edge is 1185 + 75 = 1260, 20 pixels inside the 1280 stage. landscapeShifts keeps
    // that margin: on a 960 stage the button moves by -320 to 865 and ends at 940.
    w.ob  = &b.button("ob", parent, {L::RIGHT_COLUMN_X, L::BELOW_HOME}, L::ROW_BUTTON_SIZE,
                      "Options", [&menu] { menu.optionsPreCall(); });
    w.fbg = &b.text("fbg", parent, {L::CENTRE_X, L::BELOW_HOME}, {560, 40},
                    "Every change is saved at once", 20, palette::MUTED);
}

// The difficulty and side panel: the strength control with its level names and the three
// side buttons.
void buildDifficultyPanel(Builder& b, GameObject* parent, AnimatorDot& menu, MenuWidgets& w) {
    // Children are placed from the panel's centre, so on this 880x340 panel y runs from -170 to
    // 170 and x from -440 to 440.
    w.aiLevel         = &b.image("aiLevel", parent, {L::LEFT_HOME, L::PANEL_Y}, L::WIDE_PANEL_SIZE,
                                 "ui.white", palette::PANEL);
    GameObject* panel = w.aiLevel;
    b.text("StrengthHeading", panel, {0, 140}, {600, 36}, "Strength", 26, palette::MUTED);

    auto& label    = b.text("ChessStrength", panel, {0, 30}, {600, 40}, "", 32);
    // The component sits on the level's own text object. The callbacks below capture this
    // reference, which means the component itself and not a local, so they stay valid after the
    // builder returns as long as the label exists.
    auto& strength = label.addComponent<ChessStrength>();
    label.addComponent<FitTextToWidth>().maxFontSize = 32;
    strength.detailLabel =
        &b.text("StrengthDetail", panel, {0, -4}, {600, 26}, "", 18, palette::MUTED);
    // editStr is told only which control was used: 0 for minus, 1 for plus, 2 for the slider. The
    // slider's new value is dropped by the callback, so mSlider must point at the slider for it to
    // be read.
    strength.mSlider =
        &b.slider("StrengthSlider", panel, {0, 84}, {460, 30}, static_cast<float>(kMinStrength),
                  static_cast<float>(kMaxStrength), [&strength](float) { strength.editStr(2); });
    auto& down = b.button(
        "StrengthDown", panel, {-300, 84}, {64, 56}, "-", [&strength] { strength.editStr(0); },
        palette::BUTTON, 34);
    auto& up = b.button(
        "StrengthUp", panel, {300, 84}, {64, 56}, "+", [&strength] { strength.editStr(1); },
        palette::BUTTON, 34);

    b.text("SideHeading", panel, {0, -50}, {600, 32}, "Play as", 24, palette::MUTED);
    // Room on both sides of each label, the king's picture included.
    const Vec2 sideSize{190, 80};
    // The side codes are 0 for White, 1 for Black and 2 for Random, and must agree with what
    // sideSelected expects. Buttons 190 wide at a spacing of 210 leave 20 pixels between them. The
    // leading spaces in two labels make room for the king's picture; Random has none.
    w.wSide = &b.button("wSide", panel, {-210, -115}, sideSize, "  White",
                        [&menu] { menu.sideSelected(0); });
    w.bSide = &b.button("bSide", panel, {0, -115}, sideSize, "  Black",
                        [&menu] { menu.sideSelected(1); });
    w.rSide = &b.button("rSide", panel, {210, -115}, sideSize, "Random",
                        [&menu] { menu.sideSelected(2); });
    // Gives these three a dark label in place of the menu's light text. It relies on the builder
    // putting a platform::Button on each object, as the lookup's result is used directly.
    for (auto* side : {w.wSide, w.bSide, w.rSide}) {
        side->getComponent<platform::Button>()->labelColor = {0.10f, 0.12f, 0.16f, 1.0f};
    }
    b.image("wSideIcon", w.wSide, {-56, 0}, {40, 40}, "piece2d.white.king", palette::TEXT);
    b.image("bSideIcon", w.bSide, {-56, 0}, {40, 40}, "piece2d.black.king", palette::TEXT);
    // Appends, since the options panel and the scene builder add to the same list. The slider's
    // pointer is read here, so this has to come after mSlider is set.
    w.butsArray.insert(w.butsArray.end(),
                       {strength.mSlider, &down, &up, w.wSide, w.bSide, w.rSide});
}

// The options panel: the six toggles on the left, player 1's profile on the right.
void buildOptionsPanel(Builder& b, GameObject* parent, AnimatorDot& menu, MenuWidgets& w) {
    // Waits at x 2300; with half its 880 width taken off, the left edge is at 1860, just beyond
    // the widest stage of 1800. A wider panel would need a farther home.
    w.Settings = &b.image("Settings", parent, {L::RIGHT_HOME, L::PANEL_Y}, L::WIDE_PANEL_SIZE,
                          "ui.white", palette::PANEL);
    GameObject* panel = w.Settings;
    b.text("OptionsHeading", panel, {0, 140}, {600, 40}, "Options", 30);

    const Vec2 toggleSize{380, 40};
    // The toggles step down by 44 from y 98 to -122, and each is 40 high, leaving 4 pixels between
    // them. Their callbacks ignore the new on/off value, so the controller's switchers get no
    // state from the call.
    w.soundTog   = &b.toggle("soundTog", panel, {-220, 98}, toggleSize, "Sound",
                             [&menu](bool) { menu.SoundSwitcher(); });
    w.sbTog      = &b.toggle("sbTog", panel, {-220, 54}, toggleSize, "Undo button",
                             [&menu](bool) { menu.SBSwitcher(); });
    w.amTog      = &b.toggle("amTog", panel, {-220, 10}, toggleSize, "Show legal moves",
                             [&menu](bool) { menu.AMSwitcher(); });
    w.rtsTog     = &b.toggle("rtsTog", panel, {-220, -34}, toggleSize, "Real-time shadows",
                             [&menu](bool) { menu.RTS_Switcher(); });
    w.lettersTog = &b.toggle("lettersTog", panel, {-220, -78}, toggleSize, "Local piece letters",
                             [&menu](bool) { menu.LettersSwitcher(); });
    w.turnTog =
        &b.toggle("turnTog", panel, {-220, -122}, toggleSize, "Turn the board for each player",
                  [&menu](bool) { menu.TurnBoardSwitcher(); });

    b.text("ProfileHeading", panel, {220, 96}, {360, 32}, "Your profile", 24, palette::MUTED);
    // Calls the same handler as the picture button on player 1's card, because both edit one
    // profile.
    auto& avatarButton = b.button("playerAvatarButton", panel, {140, 16}, {116, 116}, "",
                                  [&menu] { menu.changeAvatar1(); });
    w.playerAvatar =
        &b.image("playerAvatar", &avatarButton, {0, 0}, {100, 100}, "avatar.0", palette::TEXT);
    // Left-aligned so the name starts beside the picture: the box begins at 320 - 110 = 210, and
    // the picture button ends at 140 + 58 = 198.
    w.playerOptPlace = &b.text("playerOptPlace", panel, {320, 40}, {220, 40}, "", 26, palette::TEXT,
                               platform::TextAlign::MiddleLeft);
    // saveProf1 also serves the name field on player 1's card, and the typed text is not passed
    // on, so the handler cannot tell from the call which field was used.
    w.playerName     = &b.inputField("playerName", panel, {320, -10}, {210, 44}, "New name", 16,
                                     [&menu](const std::string&) { menu.saveProf1(); });
    w.playerOptPlace->addComponent<FitTextToWidth>().maxFontSize = 26;
    b.text("ProfileHint", panel, {220, -72}, {360, 24}, "Tap the picture to change it", 16,
           palette::MUTED);
    w.butsArray.insert(w.butsArray.end(), {w.soundTog, w.sbTog, w.amTog, w.rtsTog, w.lettersTog,
                                           w.turnTog, &avatarButton, w.playerName});
}

// Quit goes directly to the application, while Stay goes through the controller, which closes the
// question. The box is a child of the cover, so switching the cover off hides the whole dialog.
void buildQuitPanel(
    Builder& b, GameObject* parent, AnimatorDot& menu, MenuWidgets& w, platform::Engine& engine) {
    w.quitPanel =
        &b.image("quitPanel", parent, CANVAS_CENTRE, CANVAS_SIZE, "ui.white", palette::DIM, true);
    auto& box =
        b.image("QuitBox", w.quitPanel, {0, 0}, {560, 240}, "ui.white", palette::PANEL, true);
    b.text("QuitQuestion", &box, {0, 50}, {520, 44}, "Leave Korvane Chess?", 32);
    b.button(
        "QuitConfirm", &box, {-120, -50}, {200, 60}, "Quit", [&engine] { engine.app().quit(); },
        palette::WARNING);
    b.button("QuitCancel", &box, {120, -50}, {200, 60}, "Stay", [&menu] { menu.cancelQuit(); });
    w.quitPanel->setActive(false);
}

// The cover has no parent because the game panel is inactive while consent is asked for; as a
// child of that panel it would vanish with it. It stores itself in policy.Cookie, which the Accept
// button and the scene builder use afterwards.
void buildConsentPanel(Builder& b, Policy& policy) {
    policy.Cookie = &b.image("Cookie", nullptr, CANVAS_CENTRE, CANVAS_SIZE, "ui.white",
                             palette::BACKGROUND, true);
    auto& box =
        b.image("CookieBox", policy.Cookie, {0, 0}, {780, 380}, "ui.white", palette::PANEL, true);
    b.text("CookieTitle", &box, {0, 140}, {720, 44}, "Before you play", 34);
    // The same words in three long lines for a wide screen and five short ones for a
    // narrow column; the stage shows the set that fits.
    const char* wideLines[] = {
        "Korvane Chess keeps your settings, your player profiles",
        "and the running game on this device, and nowhere else.",
        "The privacy policy explains what is stored and why.",
    };
    // The wide lines land at y 70, 36 and 2. The counter is raised before use, so the names run
    // from CookieText1 to CookieText3, matching LANDSCAPE_ONLY.
    float y = 70;
    int n   = 0;
    for (const char* line : wideLines) {
        b.text("CookieText" + std::to_string(++n), &box, {0, y}, {720, 30}, line, 21,
               palette::MUTED);
        y -= 34;
    }
    const char* tallLines[] = {
        "Korvane Chess keeps your settings,",
        "your player profiles and the running",
        "game on this device, and nowhere else.",
        "The privacy policy explains",
        "what is stored and why.",
    };
    // Counting restarts so the names run from CookieTall1 to CookieTall5, as in PORTRAIT_ONLY.
    n = 0;
    for (const char* line : tallLines) {
        // Built at the box's centre and inactive, since the scene is built in its landscape form;
        // portraitPlacements holds the real positions. Another line here needs an entry both there
        // and in PORTRAIT_ONLY.
        b.text("CookieTall" + std::to_string(++n), &box, {0, 0}, {640, 34}, line, 24,
               palette::MUTED)
            .setActive(false);
    }
    b.button("PrivacyPolicy", &box, {-150, -120}, {240, 60}, "Privacy Policy",
             [&policy] { policy.OpenLinkPP(); });
    b.button(
        "ConfirmPolicy", &box, {150, -120}, {240, 60}, "Accept",
        [&policy] {
            // Confirms the consent, then swaps the cover for the game panel. Both pointers are
            // read when the button is pressed, so policy.GamePanel must have been set by then.
            policy.ConfirmPolicy();
            policy.Cookie->setActive(false);
            policy.GamePanel->setActive(true);
        },
        palette::ACCENT);
}

}  // namespace

// Runs the builders in the order their pointers require and ends by wiring the controller. The
// widget set w is a local, so callbacks must capture the components and never w.
void buildMenuScene(platform::Scene& scene) {
    platform::Engine& engine = scene.engine();
    Builder b(scene, {{0.5f, 0.5f}, palette::TEXT, palette::BUTTON, 26});

    // The controller lives on an object of its own that stays active while the consent
    // panel hides the game panel.
    auto& controller = b.group("AnimatorDot", nullptr);
    controller.addComponent<MenuStartup>();
    // Created before any widget because the buttons' callbacks capture this reference.
    auto& menu = controller.addComponent<AnimatorDot>();
    MenuWidgets w;
    auto& policy = controller.addComponent<Policy>();
    controller.addComponent<MenuStageScript>();

    // Made first so that it lies under everything else, and without a parent so that it stays when
    // the game panel is switched off.
    b.image("Background", nullptr, CANVAS_CENTRE, CANVAS_SIZE, "ui.white", palette::BACKGROUND);
    auto& gamePanel  = b.group("GamePanel", nullptr);
    policy.GamePanel = &gamePanel;

    b.image("Logo", &gamePanel, {64, 660}, {72, 72}, "ui.logo", palette::TEXT);
    w.mainTXT = &b.text("mainTXT", &gamePanel, {L::CENTRE_X, L::ABOVE_HOME}, {1000, 64},
                        "Korvane Chess", 50);
    // Right-aligned text ending at 1168 + 100 = 1268, 12 pixels from the 1280 edge;
    // landscapeShifts moves it along with that edge.
    w.versa   = &b.text("versa", &gamePanel, {1168, 14}, {200, 20}, "", 14, palette::MUTED,
                        platform::TextAlign::MiddleRight);

    // A group of its own lets the main screen's buttons be switched on or off together without
    // touching the rest of the game panel.
    auto& gameModePanel = b.group("gameModePanel", &gamePanel);
    w.gameModePanel     = &gameModePanel;
    buildModeButtons(b, &gameModePanel, menu, w);
    buildDifficultyPanel(b, &gamePanel, menu, w);
    ProfileCard p1 = buildProfileCard(b, &gamePanel, 1, L::LEFT_HOME, menu);
    ProfileCard p2 = buildProfileCard(b, &gamePanel, 2, L::RIGHT_HOME, menu);
    // The cards' pointers are copied over one by one; the avatar buttons have no field of their
    // own in this list and reach the controller through butsArray further down.
    w.p1Avatar     = p1.panel;
    w.p1AvatarIcon = p1.avatar;
    w.p1Place      = p1.place;
    w.p1ProfName   = p1.field;
    w.p2Avatar     = p2.panel;
    w.p2AvatarIcon = p2.avatar;
    w.p2Place      = p2.place;
    w.p2ProfName   = p2.field;
    buildOptionsPanel(b, &gamePanel, menu, w);
    buildBottomRow(b, &gamePanel, menu, w, engine);
    GameImportPanel& importPanel = buildGameImportPanel(b, gamePanel, controller);
    // Both layers come from the import panel just built, so these lines cannot move above it. The
    // game list is entered before the choice dialog.
    w.backKeyLayers.push_back(importPanel.games->layer);
    w.backKeyLayers.push_back(importPanel.choice);
    // Dereferences w.aiLevel, so the difficulty panel has to exist already.
    buildEngineChooser(b, *w.aiLevel, controller);
    // Made after every other control of the game panel, so its dimmed cover is drawn over
    // them all and takes the pointer while the question is up.
    buildQuitPanel(b, &gamePanel, menu, w, engine);

    // Without a parent and made after the game panel, so it covers that panel and its quit
    // question as well.
    w.loadPanel = &b.image("loadPanel", nullptr, CANVAS_CENTRE, CANVAS_SIZE, "ui.white",
                           palette::BACKGROUND, true);
    auto& loading =
        b.text("LoadingText", w.loadPanel, {0, 0}, {600, 60}, "Setting up the board...", 34);
    // Both colours share the same red, green and blue, so only the opacity changes, between 1 and
    // 0.35.
    auto& breathe    = loading.addComponent<kit::AlphaText>();
    breathe.stColor  = palette::TEXT;
    breathe.endColor = {palette::TEXT.r, palette::TEXT.g, palette::TEXT.b, 0.35f};
    w.loadPanel->setActive(false);

    buildConsentPanel(b, policy);
    // Must follow buildConsentPanel, which sets policy.Cookie; earlier, the list would receive a
    // pointer that does not yet lead to the cover.
    importPanel.games->coveredBy.push_back(policy.Cookie);

    // Completes the list with the controls that belong to the main screen, the bottom row and the
    // profile cards, after the strength and options builders have added theirs.
    w.butsArray.insert(w.butsArray.end(), {w.pve, w.pvp, w.qb, w.fb, w.bb, w.pb, w.lastGame,
                                           w.newGame, p1.button, p2.button, p1.field, p2.field});
    // Comes last so that the controller receives a complete set; a widget stored in w after this
    // call would come too late for it.
    menu.wire(w);
}

// Only hands the builder function to the engine under the scene's name; no object is created by
// this call itself.
void registerMenuScene(platform::Engine& engine) {
    engine.registerScene(std::string(kMenuSceneName), buildMenuScene);
}

}  // namespace korvane::menus
