// The menu's screen changes on the headless backend: every change of the flow, options
// opened from each screen and closed again, presses that act while panels move, and the
// keys stored before the board scene loads.

#include "platform/app.h"
#include "tests/menus/menu_fixture.h"

#include <algorithm>

namespace korvane::menus::testing {
namespace {

TEST_F(MenuTest, StartSlidesTheMainScreenInAndAppliesSceneSettings) {
    h.prefs().setInt(korvane::pref::GAME_STATE, 5);
    open();
    expectScreen(kMainScreen);
    EXPECT_EQ(menu().screen(), MenuScreen::Main);
    EXPECT_EQ(text("mainTXT"), "Korvane Chess");
    EXPECT_EQ(text("versa"), "ver. " + h.engine().app().version());
    EXPECT_EQ(h.prefs().getInt(korvane::pref::GAME_STATE, -1), 0);
    EXPECT_TRUE(h.engine().app().neverSleep());
    EXPECT_EQ(h.engine().app().targetFrameRate(), 60);
    // The homes recorded at start are the authored off-screen places.
    EXPECT_LT(menu().homeOf(MenuMover::OnePlayer), 0);
    EXPECT_GT(menu().homeOf(MenuMover::TwoPlayer), 1280);
    EXPECT_LT(menu().homeOf(MenuMover::Quit), 0);
    EXPECT_GT(menu().homeOf(MenuMover::Title), 720);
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
    MenuScreen screen;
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
    EXPECT_EQ(menu().screen(), walk.screen);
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
    EXPECT_EQ(menu().screen(), walk.screen);
    expectScreen(screenAt(walk.screen, menuLayoutFor(h.engine().canvasSize()).spots));
}

// The main screen keeps one title however it is reached.
const std::vector<Walk> kWalks = {
    {"OnePlayerWithoutSavedGame",
     nullptr,
     {"pve"},
     MenuScreen::Computer,
     &kAiScreen,
     "Play the Computer"},
    {"OnePlayerWithEmptyWord",
     "empty",
     {"pve"},
     MenuScreen::Computer,
     &kAiScreen,
     "Play the Computer"},
    {"OnePlayerWithSavedGame",
     "1. e4 e5",
     {"pve"},
     MenuScreen::ContinueOrNew,
     &kContinueScreen,
     "Korvane Chess"},
    {"OnePlayerWithBlankSavedGame",
     " ",
     {"pve"},
     MenuScreen::ContinueOrNew,
     &kContinueScreen,
     "Korvane Chess"},
    {"NewGameFromContinueChoice",
     "1. e4",
     {"pve", "newGame"},
     MenuScreen::Computer,
     &kAiScreen,
     "Play the Computer"},
    {"BackFromContinueChoice",
     "1. e4",
     {"pve", "bb"},
     MenuScreen::Main,
     &kMainScreen,
     "Korvane Chess"},
    {"BackFromDifficulty", nullptr, {"pve", "bb"}, MenuScreen::Main, &kMainScreen, "Korvane Chess"},
    {"TwoPlayers", nullptr, {"pvp"}, MenuScreen::TwoPlayers, &kTwoPlayerScreen, "Two Players"},
    {"BackFromTwoPlayers", nullptr, {"pvp", "bb"}, MenuScreen::Main, &kMainScreen, "Korvane Chess"},
    {"OptionsFromMain", nullptr, {"ob"}, MenuScreen::Options, &kOptionsScreen, ""},
    {"OptionsFromMainAndBack",
     nullptr,
     {"ob", "bb"},
     MenuScreen::Main,
     &kMainScreen,
     "Korvane Chess"},
    {"OptionsFromContinueChoice", "1. e4", {"pve", "ob"}, MenuScreen::Options, &kOptionsScreen, ""},
    {"OptionsFromContinueChoiceAndBack",
     "1. e4",
     {"pve", "ob", "bb"},
     MenuScreen::Main,
     &kMainScreen,
     "Korvane Chess"},
    {"OptionsFromDifficulty", nullptr, {"pve", "ob"}, MenuScreen::Options, &kOptionsScreen, ""},
    {"OptionsFromDifficultyAndBack",
     nullptr,
     {"pve", "ob", "bb"},
     MenuScreen::Computer,
     &kAiScreen,
     "Play the Computer"},
    {"OptionsFromTwoPlayers", nullptr, {"pvp", "ob"}, MenuScreen::Options, &kOptionsScreen, ""},
    {"OptionsFromTwoPlayersAndBack",
     nullptr,
     {"pvp", "ob", "bb"},
     MenuScreen::TwoPlayers,
     &kTwoPlayerScreen,
     "Two Players"},
    {"RoundTripThroughEveryScreen",
     "1. d4",
     {"pve", "newGame", "ob", "bb", "bb", "pvp", "ob", "bb", "bb", "pve", "bb"},
     MenuScreen::Main,
     &kMainScreen,
     "Korvane Chess"},
};

INSTANTIATE_TEST_SUITE_P(Screens, MenuWalk, ::testing::ValuesIn(kWalks), [](const auto& walkInfo) {
    return std::string(walkInfo.param.label);
});

// A change of screen takes a quarter of a second, every element at once.
TEST_F(MenuTest, AChangeOfScreenSlidesEverythingTogetherInAQuarterSecond) {
    open();
    press("pvp");
    h.stepSeconds(SLIDE_SECONDS + 0.05f);
    expectScreen(kTwoPlayerScreen);
}

// A press acts while panels move: the next change takes the elements from wherever they
// are, and the menu comes to rest on a whole screen. A press that means nothing on the
// screen being shown (the one-player button on its way out) does nothing.
TEST_F(MenuTest, APressActsDuringASlide) {
    open();
    press("pvp");
    h.step(3);
    EXPECT_TRUE(h.component<platform::Button>("bb")->interactable);
    menu().optionsPreCall();
    h.step(3);
    menu().checkIfLastGame();  // not a press of the options screen
    settle();
    EXPECT_EQ(menu().screen(), MenuScreen::Options);
    EXPECT_EQ(menu().openedFrom(), MenuScreen::TwoPlayers);
    expectScreen(kOptionsScreen);

    press("bb");
    h.step(2);
    press("bb");  // already on its way back to the two players, then on to the main screen
    settle();
    EXPECT_EQ(menu().screen(), MenuScreen::Main);
    expectScreen(kMainScreen);
}

TEST_F(MenuTest, OptionsButtonNeverReactsOnTheOptionsPanel) {
    open();
    press("ob");
    settle();
    auto* ob = h.component<platform::Button>("ob");
    EXPECT_FALSE(ob->interactable);
    ob->click();
    menu().optionsPreCall();  // the options panel has no way to itself
    settle();
    EXPECT_EQ(menu().screen(), MenuScreen::Options);
    EXPECT_EQ(menu().openedFrom(), MenuScreen::Main);
    expectScreen(kOptionsScreen);
}

// The flow as a table: what each press leads to from each screen, and that a press with
// no meaning there changes nothing.
TEST(MenuFlow, EachPressLeadsWhereTheFlowSays) {
    struct Case {
        MenuScreen from;
        MenuEvent event;
        bool saved;
        MenuScreen opener;
        bool moves;
        MenuScreen to;
    };
    using S            = MenuScreen;
    using E            = MenuEvent;
    const Case cases[] = {
        {S::Main, E::OnePlayer, false, S::Main, true, S::Computer},
        {S::Main, E::OnePlayer, true, S::Main, true, S::ContinueOrNew},
        {S::Main, E::Back, false, S::Main, false, S::Main},  // the quit question instead
        {S::Main, E::Play, false, S::Main, false, S::Main},
        {S::ContinueOrNew, E::Continue, true, S::Main, true, S::Launch},
        {S::ContinueOrNew, E::NewGame, true, S::Main, true, S::Computer},
        {S::Computer, E::Play, false, S::Main, true, S::Launch},
        {S::Computer, E::OnePlayer, false, S::Main, false, S::Main},
        {S::TwoPlayers, E::Options, false, S::Main, true, S::Options},
        {S::Options, E::Back, false, S::Computer, true, S::Computer},
        {S::Options, E::Back, false, S::TwoPlayers, true, S::TwoPlayers},
        {S::Options, E::Back, true, S::ContinueOrNew, true, S::Main},
        {S::Options, E::Options, false, S::Main, false, S::Main},
        {S::Launch, E::Back, false, S::Main, false, S::Main},
    };
    for (const Case& c : cases) {
        const MenuNext next = nextScreen(c.from, c.event, c.saved, c.opener);
        EXPECT_EQ(next.moves, c.moves) << int(c.from) << " " << int(c.event);
        if (c.moves) {
            EXPECT_EQ(next.to, c.to) << int(c.from) << " " << int(c.event);
        }
    }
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
    EXPECT_EQ(menu().screen(), MenuScreen::Main);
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
    ASSERT_TRUE(h.stepUntil([&] { return loaded(h, "Chess_3D"); }));
    EXPECT_EQ(h.prefs().getString(korvane::pref::SAVED_GAME_LIST), "1. d4");
    EXPECT_EQ(h.prefs().getInt(korvane::pref::TWO_PLAYERS, -1), 1);
}

// Play puts the loading cover over the menu at once and no control reacts any more; the
// board replaces the menu on the next frame, so the cover is drawn while it is built.
TEST_F(MenuTest, PlayCoversTheMenuAtOnceThenLoadsTheBoard) {
    open(true, false);
    press("pve");
    settle();
    press("pb");
    EXPECT_TRUE(onCanvas("loadPanel"));
    EXPECT_FALSE(menu().buttonsFree());
    EXPECT_FALSE(h.component<platform::Button>("bb")->interactable);
    EXPECT_EQ(menu().screen(), MenuScreen::Launch);
    menu().checkBB();
    menu().checkPB();
    settle();
    EXPECT_EQ(menu().screen(), MenuScreen::Launch);
    EXPECT_TRUE(onCanvas("loadPanel"));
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
    EXPECT_EQ(menu().screen(), MenuScreen::TwoPlayers);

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
    bool sawPulse = false;
    for (int frame = 0; frame < 60; ++frame) {
        h.step();
        const auto black = h.component<platform::Button>("bSide")->color;
        sawPulse         = sawPulse || !(black == SIDE_BASE_COLOUR);
        EXPECT_EQ(h.component<platform::Button>("wSide")->color, SIDE_BASE_COLOUR);
        EXPECT_EQ(h.component<platform::Button>("rSide")->color, SIDE_BASE_COLOUR);
    }
    EXPECT_TRUE(sawPulse);
    const auto icon = h.component<platform::Image>("pbIcon")->color;
    EXPECT_FLOAT_EQ(icon.g, 1.0f);
    EXPECT_LE(icon.r, 1.0f);
}

}  // namespace
}  // namespace korvane::menus::testing
