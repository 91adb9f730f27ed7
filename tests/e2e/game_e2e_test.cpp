// A new user's first game, through the real program: a window under Xvfb, a fresh
// settings folder, the consent panel, one player, e2-e4 on the board, the computer's
// reply, a screenshot; then a second start that finds the game resumed.

#include "game_run.h"
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

using namespace e2e;

const fs::path workDir = E2E_WORK_DIR;

std::string savedGame(const fs::path& config) {
    platform::FilePreferenceStore store(config / "prefs.json");
    return store.getString("SavedGameList", "<none>");
}

const char* firstRunScript(const fs::path& shot) {
    static std::string s;
    s = "wait-for ConfirmPolicy 30\n"
        "press ConfirmPolicy\n"
        "wait-for pve 30\n"
        "press pve\n"
        "wait-for pb 30\n"
        "press pb\n"
        "wait-for ViewBut 60\n"
        "wait-seconds 1\n"
        "click-square e2\n"
        "wait-frames 5\n"
        "click-square e4\n"
        "wait-engine\n"
        "locate-square d3\n"
        "locate-square e3\n"
        "screenshot "
        + shot.string()
        + "\n"
          "wait-frames 2\n"
          "quit\n";
    return s.c_str();
}

}  // namespace

TEST(GameEndToEnd, OnePlayerGameIsPlayedShownAndResumed) {
    ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0)
        << "xvfb-run is missing: scripts/setup installs it";
    const fs::path config = workDir / "config";
    fs::remove_all(config);
    fs::create_directories(workDir);
    const fs::path shot = workDir / "first-run.png";
    fs::remove(shot);

    GameRun first = runGame(workDir, config, "first-run", firstRunScript(shot));
    ASSERT_EQ(first.exitCode, 0) << first.errors;

    // The saved game holds the player's move and the computer's reply.
    const std::string game = savedGame(config);
    ASSERT_EQ(game.rfind("1. e4 ", 0), 0u) << game;
    std::istringstream moves(game.substr(6));
    std::string reply;
    moves >> reply;
    EXPECT_FALSE(reply.empty() || reply.find('.') != std::string::npos) << game;

    // The screenshot shows the board: a light and a dark empty square, distinct from each
    // other and from the clear colour around the board.
    PngPicture pic = readPng(shot.string());
    ASSERT_GT(pic.width, 0) << "no screenshot at " << shot;
    auto points = squarePoints(first.output);
    ASSERT_TRUE(points.count("d3") && points.count("e3")) << first.output;
    Rgb light  = patch(pic, points["d3"].first, points["d3"].second);
    Rgb dark   = patch(pic, points["e3"].first, points["e3"].second);
    Rgb corner = patch(pic, 3, static_cast<float>(pic.height) - 4);
    EXPECT_GT(light.luminance(), dark.luminance() + 25);
    EXPECT_GT(distance(light, corner), 30);
    EXPECT_GT(distance(dark, corner), 30);

    // A second start continues that game: the next move is appended to it.
    GameRun second = runGame(workDir, config, "second-run",
                             "wait-for pve 30\n"
                             "press pve\n"
                             "wait-for lastGame 30\n"
                             "press lastGame\n"
                             "wait-for ViewBut 60\n"
                             "wait-seconds 1\n"
                             "screenshot "
                                 + (workDir / "second-run.png").string()
                                 + "\n"
                                   "click-square d2\n"
                                   "wait-frames 5\n"
                                   "click-square d4\n"
                                   "wait-engine\n"
                                   "quit\n");
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    const std::string resumed = savedGame(config);
    EXPECT_EQ(resumed.rfind("1. e4 " + reply + " 2. d4 ", 0), 0u) << resumed;
}
