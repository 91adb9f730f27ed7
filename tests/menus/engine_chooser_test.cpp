// The menu's choice of the computer's engine against scripted programs: engines found on the
// search path, engines added by path, and every kind of path that is no engine.
#include "menus/engine_chooser.h"
#include "scene_kit/outside_engine_keys.h"
#include "tests/menus/menu_fixture.h"
#include "tests/uci_client/scripted_engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace korvane::menus::testing {
namespace {

class EngineChooserMenu : public MenuTest {
protected:
    std::shared_ptr<uci_test::ScriptedStarter> starter =
        std::make_shared<uci_test::ScriptedStarter>();

    EngineChooserMenu() {
        h.engine().workers().setInline(false);
        platform::setProgramStarter(starter);
    }
    ~EngineChooserMenu() override { platform::setProgramStarter(nullptr); }

    EngineChooser& chooser() { return *h.component<EngineChooser>("AnimatorDot"); }
    // The probes run on a worker for up to a second each: frames go on meanwhile.
    void waitForProbes() {
        for (int i = 0; i < 1000 && chooser().busy(); ++i) {
            h.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(chooser().busy());
        h.step();
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& e : chooser().entries()) {
            out.push_back(e.name);
        }
        return out;
    }
    // Presses a control of the chooser, wherever the menu has slid it.
    void tap(const std::string& name) {
        auto* button = h.component<platform::Button>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
        h.step();
    }
    void addPath(const std::string& path) {
        h.component<platform::InputField>("EnginePath")->setText(path);
        tap("EngineAdd");
    }
    std::string stored() { return h.prefs().getString(pref::OUTSIDE_ENGINE, "<none>"); }
};

TEST_F(EngineChooserMenu, EnginesOnThePathAreListedAndChosen) {
    starter->programs = {"/p/good-uci", "/p/mute-uci", "/p/flood-uci", "/p/ls", "/p/rm"};
    open();
    waitForProbes();
    // Only engine-like names are run; a program that never finishes its hand-shake or
    // floods is left out.
    EXPECT_EQ(starter->started,
              (std::vector<std::string>{"/p/good-uci", "/p/mute-uci", "/p/flood-uci"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"Korvane (the game's own levels)", "Fake good"}));
    EXPECT_EQ(text("EngineNotice"), "Engines found: 1");

    tap("OpponentButton");
    ASSERT_TRUE(object("EnginePanel").activeSelf());
    tap("EngineRow1");
    EXPECT_EQ(stored(), "\"/p/good-uci\"");
    EXPECT_EQ(h.prefs().getString(pref::OUTSIDE_ENGINE_NAME), "Fake good");
    EXPECT_EQ(h.component<platform::Button>("OpponentButton")->label, "Opponent: Fake good");
    EXPECT_EQ(text("EngineStrength"), "Full strength");
    // The menu's level is not what plays now, and the line under it says so.
    EXPECT_EQ(text("StrengthDetail"), "Fake good plays: its strength is set under Opponent");
    // Its own rating range (1000..2800): down from full strength to the top, then in steps;
    // up past the top is full strength again.
    tap("EngineStrengthDown");
    tap("EngineStrengthDown");
    EXPECT_EQ(h.prefs().getInt(pref::OUTSIDE_ENGINE_STRENGTH, 0), 2750);
    EXPECT_EQ(text("EngineStrength"), "Rating 2750");
    tap("EngineStrengthUp");
    tap("EngineStrengthUp");
    EXPECT_EQ(h.prefs().getInt(pref::OUTSIDE_ENGINE_STRENGTH, 0), -1);
    tap("EngineRow0");
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(text("StrengthDetail").find("plays"), std::string::npos);
    tap("EngineDone");
    EXPECT_FALSE(object("EnginePanel").activeSelf());
}

TEST_F(EngineChooserMenu, TheGamesOwnEnginesOnThePathAreNotListedAgain) {
    // An installed game puts its levels' programs on the search path: they are the first
    // entry already, so they are neither run nor listed.
    starter->programs = {"/usr/games/korvane-uci", "/usr/games/vantor-uci", "/p/good-uci"};
    open();
    waitForProbes();
    EXPECT_EQ(starter->started, (std::vector<std::string>{"/p/good-uci"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"Korvane (the game's own levels)", "Fake good"}));
    EXPECT_EQ(text("EngineNotice"), "Engines found: 1");
}

TEST_F(EngineChooserMenu, APathThatIsNoEngineIsNamedAndChangesNothing) {
    starter->files = {"/p/silent", "/p/flood", "/p/mute", "/p/good"};
    h.prefs().setString(pref::OUTSIDE_ENGINE, "");
    open();
    tap("OpponentButton");
    const struct {
        std::string path, says;
    } cases[] = {
        {"", "Type the path"},
        {"engines/sf", "full path"},
        {"/p/a\nb", "full path"},
        {"/p/folder", "folder is not a program file"},
        {"/p/silent", "silent did not answer as a UCI engine"},
        {"/p/flood", "flood did not answer as a UCI engine"},
        {"/p/mute", "mute did not answer as a UCI engine"},
    };
    for (const auto& c : cases) {
        addPath(c.path);
        // Asking runs on a worker: the frame loop goes on meanwhile.
        waitForProbes();
        EXPECT_NE(text("EngineNotice").find(c.says), std::string::npos)
            << c.path << ": " << text("EngineNotice");
        EXPECT_EQ(stored(), "") << c.path;
        EXPECT_EQ(h.prefs().getString(pref::ADDED_ENGINES), "") << c.path;
        EXPECT_EQ(chooser().entries().size(), 1u) << c.path;
    }
    // A real one is added, chosen and kept for the next visit.
    addPath("/p/good");
    waitForProbes();
    EXPECT_EQ(stored(), "\"/p/good\"");
    EXPECT_EQ(text("EngineNotice"), "Fake good added");
    EXPECT_EQ(h.prefs().getString(pref::ADDED_ENGINES), "\"/p/good\"\n");
    h.load("Menu_Free");
    h.step();
    waitForProbes();
    EXPECT_EQ(names(), (std::vector<std::string>{"Korvane (the game's own levels)", "Fake good"}));
    EXPECT_EQ(h.component<platform::Button>("OpponentButton")->label, "Opponent: Fake good");
}

TEST_F(EngineChooserMenu, ALongListHasPages) {
    for (int i = 1; i <= 6; ++i) {
        starter->programs.push_back("/p/e" + std::to_string(i) + "-uci");
    }
    open();
    waitForProbes();
    ASSERT_EQ(chooser().entries().size(), 7u);
    tap("OpponentButton");
    EXPECT_TRUE(object("EngineMore").activeSelf());
    tap("EngineMore");
    // The second page shows the sixth and seventh entries, and its rows choose them.
    EXPECT_TRUE(object("EngineRow1").activeSelf());
    EXPECT_FALSE(object("EngineRow2").activeSelf());
    tap("EngineRow1");
    EXPECT_EQ(stored(), "\"/p/e6-uci\"");
    tap("EngineMore");
    EXPECT_EQ(h.component<platform::Button>("EngineRow0")->label,
              "Korvane (the game's own levels)");
}

TEST_F(EngineChooserMenu, LeavingWhileProgramsAreAskedDoesNotWait) {
    starter->programs = {"/p/mute-uci", "/p/flood-uci"};
    open(true, true);
    EXPECT_TRUE(chooser().busy());
    // The board is loaded at once; the probes are cut short and let go of.
    h.load("Chess_3D");
    h.step();
    EXPECT_NE(h.scene().find("ChessBoard"), nullptr);
}

}  // namespace
}  // namespace korvane::menus::testing
