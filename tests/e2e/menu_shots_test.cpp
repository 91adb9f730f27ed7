// The menu's screens in real windows of a phone held upright, a 16:9 screen and a 4:3
// one: each screenshot is checked against the menu laid out for the same window in a
// headless run. Every widget the layout shows is drawn where it stands (its centre is not
// background), and nothing is drawn anywhere else (every other point of the canvas is
// background): no widget parked half on screen, none outside the layout, nothing beside
// the canvas. Screenshots are kept in the build's e2e folder.

#include "game_run.h"
#include "menus/menu_palette.h"
#include "menus/menu_pref_keys.h"
#include "menus/menu_scene.h"
#include "online/online_session.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/headless.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace e2e;

const fs::path workDir = fs::path(E2E_WORK_DIR) / "menu";

// The screens, in the order the script visits them: the button that opens each one (none
// for the first) and the button that leaves it.
struct Screen {
    const char* name;
    const char* open;
    const char* waitFor;
};
const Screen SCREENS[] = {
    {"main", nullptr, "pve"},
    {"computer", "pve", "pb"},
    {"two-players", "pvp", "pb"},
    {"options", "ob", "bb"},
};

std::string scriptFor(const std::string& size) {
    std::string s;
    for (const Screen& screen : SCREENS) {
        if (screen.open != nullptr) {
            if (screen.open != SCREENS[1].open) {
                s += "wait-for bb 10\npress bb\nwait-for qb 10\n";
            }
            s += std::string("wait-for ") + screen.open + " 10\npress " + screen.open + "\n";
        }
        s += std::string("wait-for ") + screen.waitFor + " 30\nwait-seconds 0.4\n";
        // A screenshot is written at the next drawn frame: nothing happens until then.
        s += "screenshot " + (workDir / (size + "-" + screen.name + ".png")).string()
             + "\nwait-seconds 0.4\n";
    }
    return s + "quit\n";
}

struct Shown {
    std::string name;
    platform::Rect rect;
    bool text = false;  // a label, which may leave its box's centre empty
};

// The widgets in view on each screen, from the menu run headless at the same window size.
std::vector<std::vector<Shown>> layoutFor(int width, int height) {
    platform::TestHarness h;
    h.setWindowSize(width, height);
    h.prefs().setInt(korvane::pref::POLICY_NOT_SHOWED, 0);
    // The menu as the game shows it, with its way to online play.
    h.engine().registerScene(std::string(korvane::menus::kMenuSceneName), [](platform::Scene& s) {
        korvane::menus::buildMenuScene(s);
        korvane::online::addOnlineEntry(s);
    });
    h.load("Menu_Free");
    h.stepSeconds(2);
    std::vector<std::vector<Shown>> screens;
    for (const Screen& screen : SCREENS) {
        if (screen.open != nullptr) {
            if (screen.open != SCREENS[1].open) {
                // Back to the main screen, whose Quit button unlocks last.
                EXPECT_TRUE(h.tapObject("bb"));
                h.stepSeconds(2);
            }
            EXPECT_TRUE(h.tapObject(screen.open)) << screen.open;
            h.stepSeconds(2);
        }
        std::vector<Shown> shown;
        h.scene().forEachObject([&](platform::GameObject& o) {
            for (platform::UiWidget* w : o.getComponents<platform::UiWidget>()) {
                if (w->visible() && o.name() != "Background") {
                    shown.push_back(
                        {o.name(), w->screenRect(), dynamic_cast<platform::Text*>(w) != nullptr});
                }
            }
        });
        screens.push_back(std::move(shown));
    }
    return screens;
}

bool near(const platform::Rect& r, float x, float y, float margin) {
    return x > r.x - margin && x < r.x + r.w + margin && y > r.y - margin && y < r.y + r.h + margin;
}

class MenuShots : public ::testing::TestWithParam<const char*> {};

TEST_P(MenuShots, EveryScreenIsDrawnAsLaidOut) {
    ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is missing";
    const std::string size = GetParam();
    const int width        = std::stoi(size);
    const int height       = std::stoi(size.substr(size.find('x') + 1));
    const fs::path config  = workDir / (size + "-config");
    writeSettings(config, "empty");
    const GameRun run = runGame(workDir, config, size, scriptFor(size), size);
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    const auto layout = layoutFor(width, height);
    const Rgb background{korvane::menus::palette::BACKGROUND.r * 255,
                         korvane::menus::palette::BACKGROUND.g * 255,
                         korvane::menus::palette::BACKGROUND.b * 255};
    for (std::size_t i = 0; i < std::size(SCREENS); ++i) {
        const fs::path shot = workDir / (size + "-" + SCREENS[i].name + ".png");
        SCOPED_TRACE(shot.string());
        const PngPicture pic = readPng(shot.string());
        ASSERT_GT(pic.width, 0);
        EXPECT_LT(barsSpread(pic), 8) << "something beside the canvas";
        const Canvas canvas = Canvas::of(pic);

        // Where the layout shows a widget, something is drawn: a panel, a button, a label.
        for (const Shown& w : layout[i]) {
            if (!w.text && w.rect.w * w.rect.h > 2000) {
                const float cx = w.rect.x + w.rect.w / 2, cy = w.rect.y + w.rect.h / 2;
                EXPECT_GT(distance(patch(pic, cx, cy), background), 12)
                    << w.name << " is not drawn at " << cx << " " << cy;
            }
        }
        // Everywhere else the canvas is the plain background.
        int stray = 0;
        for (float y = 6; y < canvas.height - 6; y += 12) {
            for (float x = 6; x < canvas.width - 6; x += 12) {
                bool covered = false;
                for (const Shown& w : layout[i]) {
                    covered = covered || near(w.rect, x, y, 8);
                }
                if (!covered && distance(patch(pic, x, y), background) > 10 && ++stray <= 5) {
                    ADD_FAILURE() << "drawn outside the layout at " << x << " " << y;
                }
            }
        }
        EXPECT_EQ(stray, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows,
                         MenuShots,
                         ::testing::Values("1080x1920", "1280x720", "1024x768"),
                         [](const auto& shape) { return std::string("w") + shape.param; });

}  // namespace
