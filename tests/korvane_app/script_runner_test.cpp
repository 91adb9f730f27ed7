/*
 * Checks the text scripts that drive the game without a player, first their parsing and then their
 * running. parseScript turns text into commands or into one error, and ScriptRunner carries the
 * commands out through a ScriptInput, called once before each frame. The fixture steps a small
 * headless scene between those calls and records what the engine saw, so the tests judge the input
 * that arrived and not just the commands sent.
 */
#include "apps/korvane/headless_script_input.h"
#include "apps/korvane/script_runner.h"
#include "platform/headless.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

using korvane::app::parseScript;
using korvane::app::ScriptCommand;
using korvane::app::ScriptRunner;
using Kind = ScriptCommand::Kind;

TEST(ScriptParser, ReadsEveryCommand) {
    // The text also holds what the parser has to tolerate: comments on their own line and after a
    // command, an empty line, a carriage return, double spaces and squares in capitals.
    auto s = parseScript("# a session\n"
                         "click 640 360\n"
                         "press pve   # the one-player button\n"
                         "wait-for pb 5\n"
                         "click-square E2\n"
                         "locate-square d3\n"
                         "key ctrl+c\n"
                         "type Ann  Lee\n"
                         "wait-frames 10\r\n"
                         "wait-seconds 0.5\n"
                         "wait-engine\n"
                         "screenshot /tmp/shot.png\n"
                         "print-text GameOverText\n"
                         "hold-square e2\n"
                         "move-to-square E4\n"
                         "release\n"
                         "\n"
                         "quit\n");
    ASSERT_TRUE(s.error.empty()) << s.error;
    std::vector<Kind> kinds;
    for (const auto& c : s.commands) {
        kinds.push_back(c.kind);
    }
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Click, Kind::Press, Kind::WaitFor, Kind::ClickSquare,
                                        Kind::LocateSquare, Kind::Key, Kind::Type, Kind::WaitFrames,
                                        Kind::WaitSeconds, Kind::WaitEngine, Kind::Screenshot,
                                        Kind::PrintText, Kind::HoldSquare, Kind::MoveToSquare,
                                        Kind::Release, Kind::Quit}));
    EXPECT_FLOAT_EQ(s.commands[0].x, 640);
    EXPECT_EQ(s.commands[1].name, "pve");
    EXPECT_FLOAT_EQ(s.commands[2].seconds, 5);
    // Squares are stored in lower case, so "E2" becomes "e2".
    EXPECT_EQ(s.commands[3].name, "e2");
    // A chord becomes a list of keys in the order written, with "ctrl" read as the left control
    // key.
    EXPECT_EQ(s.commands[5].keys,
              (std::vector<platform::Key>{platform::Key::LeftControl, platform::Key::C}));
    // The two spaces between the words come back as one.
    EXPECT_EQ(s.commands[6].name, "Ann Lee");
    EXPECT_EQ(s.commands[7].count, 10);
    EXPECT_EQ(s.commands[10].name, "/tmp/shot.png");
    EXPECT_EQ(s.commands[11].name, "GameOverText");
    EXPECT_EQ(s.commands[13].name, "e4");
    EXPECT_EQ(s.commands[15].line, 18);
}

TEST(ScriptParser, NamesTheLineOfABadCommand) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c :
         {Case{"click 1\n", "line 1: click"},
          Case{"quit\nclick-square i9\n", "line 2: click-square"},
          Case{"key ctrl+banana\n", "line 1: unknown key 'banana'"},
          Case{"wait-frames -3\n", "line 1: wait-frames"}, Case{"click nan 4\n", "line 1: click"},
          Case{"dance\n", "line 1: unknown command 'dance'"}, Case{"press\n", "line 1: press"}}) {
        auto s = parseScript(c.text);
        EXPECT_TRUE(s.commands.empty()) << c.text;
        // Only the start of the message is compared; rfind with position 0 matches nowhere but at
        // the front.
        EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << s.error;
    }
}

namespace {

// A camera looking down at the board's squares and two buttons, one of them off screen.
struct Fixture {
    platform::TestHarness harness;
    // Built from the harness's backend, so it has to be declared after the harness.
    korvane::app::HeadlessScriptInput input{harness.backend()};
    int clicks = 0;
    int keyC   = 0;
    std::vector<platform::Vec2> touches;

    Fixture() {
        // The callbacks keep this pointer, so a fixture has to stay where it was built.
        harness.registerScene("Test", [this](platform::Scene& s) {
            auto& cam = s.createObject("Main Camera");
            cam.setTag("MainCamera");
            cam.addComponent<platform::Camera>().orthographic = true;
            cam.setPosition({0, 10, 0});
            // The camera looks straight down with -z as up, which puts rank 1, at positive z, at
            // the bottom of the picture.
            cam.lookAt({0, 0, 0}, {0, 0, -1});
            for (const char* name : {"ok", "hidden"}) {
                auto& b = s.createObject(name);
                b.setPosition(std::string(name) == "ok" ? platform::Vec3{200, 100, 0}
                                                        : platform::Vec3{-500, 100, 0});
                b.addComponent<platform::UiRect>().size = {100, 40};
                b.addComponent<platform::Button>().addOnClick([this] { ++clicks; });
            }
        });
        harness.load("Test");
    }

    // Parses and runs a script to its end and returns how it ended. Running as the result means
    // that maxFrames ran out first. The counters and touches are not reset, so they add up over
    // several runs on one fixture.
    ScriptRunner::Status run(const std::string& text, int maxFrames = 200) {
        auto parsed = parseScript(text);
        EXPECT_TRUE(parsed.error.empty()) << parsed.error;
        runner.emplace(parsed.commands, input);
        for (int i = 0; i < maxFrames; ++i) {
            // The runner sends its input before the step, and the checks below read it after,
            // while it is still the current frame's input.
            auto status = runner->beforeFrame(harness.engine());
            if (status != ScriptRunner::Status::Running) {
                return status;
            }
            harness.step();
            // Control has to be held in the very frame in which C goes down, as a shortcut in the
            // game would need it.
            if (harness.engine().input().keyHeld(platform::Key::LeftControl)
                && harness.engine().input().keyPressed(platform::Key::C)) {
                ++keyC;
            }
            // True only in the frame of the press, so a held button adds one touch however long it
            // stays down.
            if (harness.engine().input().pointerDown()) {
                touches.push_back(harness.engine().input().pointerPosition());
            }
        }
        return ScriptRunner::Status::Running;
    }
    // Kept after run returns so that a test can read failure(); each run replaces it with a fresh
    // runner.
    std::optional<ScriptRunner> runner;
};

}  // namespace

TEST(ScriptRunner, PressesVisibleButtonsAndKeys) {
    Fixture f;
    // No frame is stepped once the script has finished, so the closing wait leaves frames in which
    // the key can be seen.
    EXPECT_EQ(f.run("wait-for ok 1\npress ok\nkey ctrl+c\nwait-frames 3\n"),
              ScriptRunner::Status::Finished);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.keyC, 1);
}

// A window's picture is taken at the next drawn frame: the command after a screenshot
// waits for that frame, so that its key or press is not in the picture.
TEST(ScriptRunner, TheCommandAfterAScreenshotWaitsForItsFrame) {
    // Stands in for a window and notes only key changes and screenshots, in the order they come.
    struct Recording : korvane::app::ScriptInput {
        std::vector<std::string> calls;
        void movePointer(platform::Vec2) override {}
        void setButton(bool) override {}
        void setKey(platform::Key, bool down) override { calls.push_back(down ? "key" : "up"); }
        void typeText(const std::string&) override {}
        bool requestScreenshot(const std::string&) override {
            calls.push_back("shot");
            return true;
        }
    };
    Fixture f;
    Recording window;
    ScriptRunner runner(parseScript("screenshot a.png\nkey escape\n").commands, window);
    runner.beforeFrame(f.harness.engine());
    // The key command is next in the script but has not been sent, because no frame has passed
    // since the request.
    EXPECT_EQ(window.calls, std::vector<std::string>{"shot"});
    f.harness.step();
    runner.beforeFrame(f.harness.engine());
    EXPECT_EQ(window.calls, (std::vector<std::string>{"shot", "key"}));
}

TEST(ScriptRunner, FailsOnAButtonThatIsNotOnScreenAndNamesIt) {
    Fixture f;
    // The object exists and has a button, yet pressing it fails because it lies off screen.
    EXPECT_EQ(f.run("press hidden\n"), ScriptRunner::Status::Failed);
    EXPECT_NE(f.runner->failure().find("'hidden'"), std::string::npos);
    // At 1/60 s a frame, 0.2 seconds is 12 frames, well inside the 200 that run allows, so the
    // wait itself gives up.
    EXPECT_EQ(f.run("wait-for hidden 0.2\n"), ScriptRunner::Status::Failed);
    EXPECT_NE(f.runner->failure().find("'hidden'"), std::string::npos);
    EXPECT_EQ(f.run("press nothing-here\n"), ScriptRunner::Status::Failed);
    EXPECT_EQ(f.clicks, 0);
}

TEST(ScriptRunner, ClicksABoardSquareWhereTheCameraShowsIt) {
    Fixture f;
    ASSERT_EQ(f.run("click-square a1\nclick-square h8\n"), ScriptRunner::Status::Finished);
    ASSERT_EQ(f.touches.size(), 2u);
    platform::Camera* cam = f.harness.scene().mainCamera();
    // Squares are one unit wide around the board's middle: file a is x = -3.5 and rank 1 is z =
    // 3.5, so h8 has both signs turned.
    auto a1               = cam->worldToScreenPoint({-3.5f, 0.35f, 3.5f});
    auto h8               = cam->worldToScreenPoint({3.5f, 0.35f, -3.5f});
    EXPECT_NEAR(f.touches[0].x, a1->x, 0.5f);
    EXPECT_NEAR(f.touches[0].y, a1->y, 0.5f);
    EXPECT_NEAR(f.touches[1].x, h8->x, 0.5f);
    // a1 is bottom-left on screen for white's side.
    EXPECT_LT(f.touches[0].x, f.touches[1].x);
    // Screen y grows upwards, so the lower square has the smaller value.
    EXPECT_LT(f.touches[0].y, f.touches[1].y);
}

// hold-square keeps the button down while move-to-square drags the pointer; release lets
// it come up where the pointer went.
TEST(ScriptRunner, HoldsAndDragsAcrossSquares) {
    Fixture f;
    ASSERT_EQ(f.run("hold-square a1\nwait-frames 2\nmove-to-square h8\nwait-frames 2\nrelease\n"
                    "wait-frames 1\n"),
              ScriptRunner::Status::Finished);
    // The drag moves the pointer without a second press, so there is one touch, at a1.
    ASSERT_EQ(f.touches.size(), 1u);
    platform::Camera* cam = f.harness.scene().mainCamera();
    auto a1               = cam->worldToScreenPoint({-3.5f, 0.35f, 3.5f});
    auto h8               = cam->worldToScreenPoint({3.5f, 0.35f, -3.5f});
    EXPECT_NEAR(f.touches[0].x, a1->x, 0.5f);
    const platform::Input& in = f.harness.engine().input();
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_NEAR(in.pointerPosition().x, h8->x, 0.5f);
    EXPECT_NEAR(in.pointerPosition().y, h8->y, 0.5f);
}

TEST(ScriptRunner, WaitEngineGivesUpWhenNoAnswerComes) {
    Fixture f;
    // No engine in this scene: the wait runs out (engine time advances 1/60 s a frame).
    EXPECT_EQ(f.run("wait-engine\n", 20000), ScriptRunner::Status::Failed);
    EXPECT_NE(f.runner->failure().find("wait-engine"), std::string::npos);
    EXPECT_NE(f.runner->failure().find("not asked to move"), std::string::npos);
}
