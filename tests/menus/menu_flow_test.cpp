// The menu's screen changes on the headless backend: every change of the screen table,
// options opened from each screen and closed again, the button lock while panels move,
// and the keys stored before the board scene loads.

#include "platform/app.h"
#include "tests/menus/menu_fixture.h"

#include <algorithm>

namespace korvane::menus::testing {
namespace {

TEST_F(MenuTest, StartSlidesTheMainScreenInAndAppliesSceneSettings) {
    h.prefs().setInt(korvane::pref::GAME_STATE, 5);
    open();
    expectScreen(kMainScreen);
    EXPECT_EQ(menu().OptState, "Main");
    EXPECT_EQ(text("mainTXT"), "Korvane Chess");
    EXPECT_EQ(text("versa"), "ver. " + h.engine().app().version());
    EXPECT_EQ(h.prefs().getInt(korvane::pref::GAME_STATE, -1), 0);
    EXPECT_TRUE(h.engine().app().neverSleep());
    EXPECT_EQ(h.engine().app().targetFrameRate(), 60);
    // The homes recorded at start are the authored off-screen places.
    EXPECT_LT(menu().pveStartPosition, 0);
    EXPECT_GT(menu().pvpStartPosition, 1280);
    EXPECT_LT(menu().qbStartPosition, 0);
    EXPECT_GT(menu().mainTXTStartPosition, 720);
}

TEST_F(MenuTest, StartKeepsASoundOptionThatWasSwitchedOff) {
    h.prefs().setInt(korvane::pref::SOUNDS, 0);
    open();
    EXPECT_EQ(h.prefs().getInt(korvane::pref::SOUNDS, -1), 0);
}

// One path through the menu: the buttons pressed (each followed by a full settle) and
// where it ends.
struct Walk {
    const char* label;
    const char* savedGame;  // nullptr: no key stored
    std::vector<std::string> presses;
    std::string screen;
    const std::vector<Spot>* layout;
    const char* title;
};

class MenuWalk : public MenuTest, public ::testing::WithParamInterface<Walk> {};

TEST_P(MenuWalk, EndsOnTheExpectedScreen) {
    const Walk& walk = GetParam();
    if (walk.savedGame != nullptr) {
        h.prefs().setString(korvane::pref::SAVED_GAME_LIST, walk.savedGame);
    }
    open();
    for (const auto& name : walk.presses) {
        press(name);
        settle();
    }
    EXPECT_EQ(menu().OptState, walk.screen);
    expectScreen(*walk.layout);
    EXPECT_EQ(text("mainTXT"), walk.title);
    EXPECT_FALSE(object("quitPanel").activeSelf());
}

// The same walks on an upright phone end on the same screens, laid out in its column.
TEST_P(MenuWalk, EndsOnTheSameScreenInThePortraitColumn) {
    const Walk& walk = GetParam();
    if (walk.savedGame != nullptr) {
        h.prefs().setString(korvane::pref::SAVED_GAME_LIST, walk.savedGame);
    }
    h.setWindowSize(1080, 1920);
    open();
    for (const auto& name : walk.presses) {
        press(name);
        settle();
    }
    EXPECT_EQ(menu().OptState, walk.screen);
    expectScreen(screenAt(walk.screen, menuLayoutFor(h.engine().canvasSize()).spots));
}

const std::vector<Walk> kWalks = {
    {"OnePlayerWithoutSavedGame", nullptr, {"pve"}, "AI", &kAiScreen, "Play the Computer"},
    {"OnePlayerWithEmptyWord", "empty", {"pve"}, "AI", &kAiScreen, "Play the Computer"},
    {"OnePlayerWithSavedGame", "1. e4 e5", {"pve"}, "MainCont", &kContinueScreen, "Korvane Chess"},
    {"OnePlayerWithBlankSavedGame", " ", {"pve"}, "MainCont", &kContinueScreen, "Korvane Chess"},
    {"NewGameFromContinueChoice",
     "1. e4",
     {"pve", "newGame"},
     "AI",
     &kAiScreen,
     "Play the Computer"},
    {"BackFromContinueChoice", "1. e4", {"pve", "bb"}, "Main", &kMainScreen, "Korvane Chess"},
    {"BackFromDifficulty", nullptr, {"pve", "bb"}, "Main", &kMainScreen, "Choose Game Mode"},
    {"TwoPlayers", nullptr, {"pvp"}, "TwoPlayers", &kTwoPlayerScreen, "Two Players"},
    {"BackFromTwoPlayers", nullptr, {"pvp", "bb"}, "Main", &kMainScreen, "Choose Game Mode"},
    {"OptionsFromMain", nullptr, {"ob"}, "Options", &kOptionsScreen, ""},
    {"OptionsFromMainAndBack", nullptr, {"ob", "bb"}, "Main", &kMainScreen, "Choose Game Mode"},
    {"OptionsFromContinueChoice", "1. e4", {"pve", "ob"}, "Options", &kOptionsScreen, ""},
    {"OptionsFromContinueChoiceAndBack",
     "1. e4",
     {"pve", "ob", "bb"},
     "Main",
     &kMainScreen,
     "Choose Game Mode"},
    {"OptionsFromDifficulty", nullptr, {"pve", "ob"}, "Options", &kOptionsScreen, ""},
    {"OptionsFromDifficultyAndBack",
     nullptr,
     {"pve", "ob", "bb"},
     "AI",
     &kAiScreen,
     "Play the Computer"},
    {"OptionsFromTwoPlayers", nullptr, {"pvp", "ob"}, "Options", &kOptionsScreen, ""},
    {"OptionsFromTwoPlayersAndBack",
     nullptr,
     {"pvp", "ob", "bb"},
     "TwoPlayers",
     &kTwoPlayerScreen,
     "Two Players"},
    {"RoundTripThroughEveryScreen",
     "1. d4",
     {"pve", "newGame", "ob", "bb", "bb", "pvp", "ob", "bb", "bb", "pve", "bb"},
     "Main",
     &kMainScreen,
     "Choose Game Mode"},
};

INSTANTIATE_TEST_SUITE_P(Screens, MenuWalk, ::testing::ValuesIn(kWalks), [](const auto& walkInfo) {
    return std::string(walkInfo.param.label);
});

TEST_F(MenuTest, ButtonsAreLockedWhileASlideThatUnlocksThemRuns) {
    open();
    press("pvp");
    for (int frame = 0; frame < 20; ++frame) {
        EXPECT_FALSE(menu().ButsAvalible) << "frame " << frame;
        EXPECT_FALSE(h.component<platform::Button>("bb")->interactable);
        h.step();
    }
    // A press on a locked button does nothing: the two-player slide goes on undisturbed.
    const auto clicksBefore = h.records().sounds.size();
    h.scene().findIncludingInactive("pve")->getComponent<platform::Button>()->click();
    menu().twoPlayersGame();  // guarded by the lock itself
    menu().optionsPreCall();
    EXPECT_EQ(h.records().sounds.size(), clicksBefore);
    settle();
    EXPECT_EQ(menu().OptState, "TwoPlayers");
    expectScreen(kTwoPlayerScreen);
}

TEST_F(MenuTest, OptionsButtonNeverReactsOnTheOptionsPanel) {
    open();
    press("ob");
    settle();
    auto* ob = h.component<platform::Button>("ob");
    EXPECT_FALSE(ob->interactable);
    ob->click();
    menu().optionsPreCall();  // unlocked, but the screen is already the options panel
    settle();
    EXPECT_EQ(menu().OptState, "Options");
    EXPECT_EQ(menu().LastOptState, "Main");
    expectScreen(kOptionsScreen);
}

// A screen change cut short by another (as a direct call can do mid-slide) replaces the
// running slides; the menu still comes to rest on a whole screen with the buttons free.
TEST_F(MenuTest, InterruptedChangeStillEndsOnAWholeScreen) {
    open();
    press("pve");
    h.step(40);  // the difficulty panel and the title are sliding in, the title unlocks
    menu().enableButs();
    EXPECT_FALSE(menu().ButsAvalible) << "unlocked while a slide that unlocks is running";
    h.stepSeconds(0.6f);
    menu().checkBB();
    settle();
    EXPECT_EQ(menu().OptState, "Main");
    expectScreen(kMainScreen);
}

// The slide rules as the controller applies them: a replaced slide's completion never
// runs (so it no longer holds the lock), an identical slide keeps the running one.
TEST_F(MenuTest, ReplacedSlideDropsItsCompletionIdenticalSlideKeepsIt) {
    open();
    auto& m   = menu();
    auto* pvp = &object("pvp");
    m.MoveByX(pvp, 900, 0.5f, "hideAI");
    m.MoveByX(pvp, 900, 0.5f, "hideAI");  // identical: dropped, the first goes on
    m.MoveByY(pvp, 300, 0.5f, "");        // replaces it, whatever the axis
    settle();
    EXPECT_EQ(text("mainTXT"), "Korvane Chess") << "the replaced completion ran";
    EXPECT_NEAR(pvp->position().y, 300, 0.5f);

    m.MoveByX(pvp, 852, 0.5f, "enableButs");
    m.MoveByX(pvp, 700, 0.5f, "");
    m.enableButs();
    EXPECT_TRUE(m.ButsAvalible) << "a replaced unlocking slide still held the lock";

    m.MoveByX(pvp, 852, 0.5f, "hideAI");
    m.MoveByX(pvp, 852, 0.5f, "hideAI");
    settle();
    EXPECT_EQ(text("mainTXT"), "Choose Game Mode");
}

TEST_F(MenuTest, BackActionAsksBeforeQuitting) {
    open();
    press("qb");
    EXPECT_TRUE(object("quitPanel").activeSelf());
    EXPECT_FALSE(object("gameModePanel").activeSelf());
    press("QuitCancel");
    EXPECT_FALSE(object("quitPanel").activeSelf());
    EXPECT_TRUE(object("gameModePanel").activeSelf());

    h.tapKey(platform::Key::Escape);
    h.step();
    EXPECT_TRUE(object("quitPanel").activeSelf());
    press("QuitConfirm");
    EXPECT_TRUE(h.quitRequested());
}

TEST_F(MenuTest, BackKeyLeavesASubScreen) {
    open();
    press("pvp");
    settle();
    h.tapKey(platform::Key::Escape);
    h.step();
    settle();
    EXPECT_EQ(menu().OptState, "Main");
    expectScreen(kMainScreen);
}

bool loaded(platform::TestHarness& harness, const std::string& name) {
    const auto& scenes = harness.records().scenesLoaded;
    return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
}

TEST_F(MenuTest, PlayFromDifficultyClearsTheSavedGameBeforeTheBoardLoads) {
    open();
    h.prefs().setInt(korvane::pref::LOGGED_MOVES, 12);
    h.prefs().setInt(korvane::pref::TWO_PLAYERS, 1);
    press("pve");
    settle();
    press("pb");
    bool keysReadyAtLoad = false;
    h.stepUntil([&] {
        if (!loaded(h, "Chess_3D")) {
            return false;
        }
        keysReadyAtLoad = true;
        return true;
    });
    ASSERT_TRUE(keysReadyAtLoad);
    EXPECT_EQ(h.prefs().getString(korvane::pref::SAVED_GAME_LIST), "empty");
    EXPECT_EQ(h.prefs().getInt(korvane::pref::LOGGED_MOVES, -1), 0);
    EXPECT_EQ(h.prefs().getInt(korvane::pref::TWO_PLAYERS, -1), 0);
    EXPECT_NE(h.scene().find("ChessBoard"), nullptr);
}

TEST_F(MenuTest, ContinueKeepsTheSavedGame) {
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. e4 e5 2. Nf3");
    h.prefs().setInt(korvane::pref::TWO_PLAYERS, 1);
    open();
    press("pve");
    settle();
    press("lastGame");
    // The loading overlay shows once the play button has gone, then the board loads.
    ASSERT_TRUE(h.stepUntil([&] { return loaded(h, "Chess_3D"); }));
    EXPECT_EQ(h.prefs().getString(korvane::pref::SAVED_GAME_LIST), "1. e4 e5 2. Nf3");
    EXPECT_EQ(h.prefs().getInt(korvane::pref::TWO_PLAYERS, -1), 0);
}

TEST_F(MenuTest, TwoPlayerPlayKeepsTheOnePlayerGame) {
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. d4");
    open();
    press("pvp");
    settle();
    press("pb");
    h.step(20);
    EXPECT_FALSE(loaded(h, "Chess_3D")) << "the board waits for the bottom row to leave";
    ASSERT_TRUE(h.stepUntil([&] { return loaded(h, "Chess_3D"); }));
    EXPECT_EQ(h.prefs().getString(korvane::pref::SAVED_GAME_LIST), "1. d4");
    EXPECT_EQ(h.prefs().getInt(korvane::pref::TWO_PLAYERS, -1), 1);
}

TEST_F(MenuTest, LoadingOverlayCoversTheMenuWhenPlayArrives) {
    open(true, false);
    press("pve");
    settle();
    press("pb");
    h.step(10);
    EXPECT_FALSE(object("loadPanel").activeSelf()) << "shown only once the play button is gone";
    settle();
    EXPECT_TRUE(onCanvas("loadPanel"));
    EXPECT_FALSE(onCanvas("pb"));
    EXPECT_FALSE(onCanvas("aiLevel"));
}

TEST_F(MenuTest, FirstStartShowsTheConsentPanelUntilConfirmed) {
    open(false);
    EXPECT_TRUE(object("Cookie").activeSelf());
    EXPECT_FALSE(object("GamePanel").activeSelf());
    EXPECT_EQ(h.scene().findVisibleButton("pve"), nullptr);
    press("PrivacyPolicy");
    ASSERT_EQ(h.records().linksOpened.size(), 1u);
    EXPECT_EQ(h.records().linksOpened[0].rfind("https://", 0), 0u);
    press("ConfirmPolicy");
    EXPECT_EQ(h.prefs().getInt(korvane::pref::POLICY_NOT_SHOWED, -1), 0);
    EXPECT_FALSE(object("Cookie").activeSelf());
    EXPECT_TRUE(object("GamePanel").activeSelf());
    press("pvp");
    settle();
    EXPECT_EQ(menu().OptState, "TwoPlayers");

    h.load("Menu_Free");
    h.step();
    EXPECT_FALSE(object("Cookie").activeSelf());
    EXPECT_TRUE(object("GamePanel").activeSelf());
}

// The back key belongs to the menu, not to the consent panel in front of it: pressed
// there it must not leave a quit question waiting behind the panel.
TEST_F(MenuTest, BackKeyIsIgnoredWhileTheConsentPanelIsUp) {
    open(false);
    h.tapKey(platform::Key::Escape);
    h.step();
    EXPECT_FALSE(object("quitPanel").activeSelf());
    press("ConfirmPolicy");
    h.step();
    EXPECT_FALSE(object("quitPanel").activeSelf()) << "a quit question popped up after consent";
    EXPECT_TRUE(object("gameModePanel").activeSelf());
    EXPECT_NE(h.scene().findVisibleButton("pve"), nullptr);
}

TEST_F(MenuTest, ChosenSideButtonPulsesAndPlayIconFades) {
    open();
    h.prefs().setInt(korvane::pref::SIDE_PREF, 1);
    h.step();
    const auto& m = menu();
    bool sawPulse = false;
    for (int frame = 0; frame < 60; ++frame) {
        h.step();
        const auto black = h.component<platform::Button>("bSide")->color;
        sawPulse         = sawPulse || !(black == m.cBase);
        EXPECT_EQ(h.component<platform::Button>("wSide")->color, m.cBase);
        EXPECT_EQ(h.component<platform::Button>("rSide")->color, m.cBase);
    }
    EXPECT_TRUE(sawPulse);
    EXPECT_EQ(m.sidePref, 1);
    const auto icon = h.component<platform::Image>("pbIcon")->color;
    EXPECT_FLOAT_EQ(icon.g, 1.0f);
    EXPECT_LE(icon.r, 1.0f);
}

}  // namespace
}  // namespace korvane::menus::testing
