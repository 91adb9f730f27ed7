// The menu and the board in real windows of four shapes (16:9, 21:9, 4:3 and a 9:16 phone):
// the canvas fills the window (nothing beside it), and the board's squares, in 3D and flat,
// are on screen and clear of the side panels, the log and the toolbar. Screenshots are kept
// in the build's e2e folder.

#include "board_scene/screen_layout.h"
#include "game_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using namespace e2e;

const fs::path workDir = fs::path(E2E_WORK_DIR) / "shapes";

const char* const CORNERS[] = {"a1", "h1", "a8", "h8", "d4", "e5"};

std::string locateCorners() {
    std::string s;
    for (const char* q : CORNERS) {
        s += std::string("locate-square ") + q + "\n";
    }
    return s;
}

bool inside(const platform::Rect& r, std::pair<float, float> p) {
    return r.contains({p.first, p.second});
}

class ScreenShape : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenShape, MenuAndBoardFillTheWindowWithTheBoardClearOfThePanels) {
    ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is missing";
    const std::string size = GetParam();
    const fs::path config  = workDir / (size + "-config");
    writeSettings(config, "empty");
    const fs::path menu  = workDir / (size + "-menu.png");
    const fs::path board = workDir / (size + "-board.png");
    const fs::path flat  = workDir / (size + "-flat.png");
    const std::string script =
        "wait-for pve 30\nwait-seconds 0.5\nscreenshot " + menu.string()
        + "\npress pve\nwait-for pb 30\npress pb\nwait-for ViewBut 60\nwait-seconds 1\n"
        + locateCorners() + "screenshot " + board.string() + "\npress ViewBut\nwait-seconds 1.5\n"
        + locateCorners() + "screenshot " + flat.string() + "\nquit\n";
    const GameRun run = runGame(workDir, config, size, script, size);
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    for (const fs::path& shot : {menu, board, flat}) {
        const PngPicture pic = readPng(shot.string());
        ASSERT_GT(pic.width, 0) << shot;
        EXPECT_LT(barsSpread(pic), 8) << shot << ": something beside the canvas";
    }
    const PngPicture pic = readPng(board.string());
    const Canvas canvas  = Canvas::of(pic);
    // The canvas fills the window: no bars at these shapes.
    EXPECT_LT(canvas.offsetX, 1) << size;
    EXPECT_LT(canvas.offsetY, 1) << size;

    const korvane::board::BoardScreenLayout layout = korvane::board::boardScreenLayout(
        {static_cast<float>(canvas.width), static_cast<float>(canvas.height)});
    const platform::Rect toolbar{0, 0, static_cast<float>(canvas.width), 80};
    const platform::Rect topPanel{layout.topPanel.x, layout.topPanel.y, 300, 110};
    const platform::Rect bottomPanel{layout.bottomPanel.x, layout.bottomPanel.y, 300, 110};
    // Each view's squares: first the 3D one, then the flat one.
    const std::string output = run.output;
    const std::size_t split  = output.find("square a1", output.find("square a1") + 1);
    ASSERT_NE(split, std::string::npos) << output;
    for (const std::string& part : {output.substr(0, split), output.substr(split)}) {
        auto at = squarePoints(part);
        ASSERT_EQ(at.size(), std::size(CORNERS)) << part;
        for (const auto& [square, p] : at) {
            SCOPED_TRACE(size + " " + square);
            EXPECT_TRUE(p.first > 0 && p.second > 0 && p.first < canvas.width
                        && p.second < canvas.height);
            EXPECT_FALSE(inside(layout.log, p));
            EXPECT_FALSE(inside(topPanel, p));
            EXPECT_FALSE(inside(bottomPanel, p));
            EXPECT_FALSE(inside(toolbar, p));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows,
                         ScreenShape,
                         ::testing::Values("1280x720", "1680x720", "1024x768", "720x1280"),
                         [](const auto& window) { return std::string("w") + window.param; });

}  // namespace
