// A new user's first game, through the real program: a window under Xvfb, a fresh
// settings folder, the consent panel, one player, e2-e4 on the board, the computer's
// reply, a screenshot; then a second start that finds the game resumed.

#include "platform/prefs.h"
#include "png_reader.h"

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

const fs::path workDir = E2E_WORK_DIR;

struct GameRun {
    int exitCode = -1;
    std::string output;
    std::string errors;
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

GameRun runGame(const fs::path& config, const std::string& name, const std::string& script) {
    const fs::path scriptFile = workDir / (name + ".script");
    std::ofstream(scriptFile) << script;
    const fs::path out = workDir / (name + ".out"), err = workDir / (name + ".err");
    const std::string command =
        "KORVANE_CONFIG_DIR='" + config.string()
        + "' xvfb-run -a -s '-screen 0 1280x720x24' '" KORVANE_GAME "' --script '"
        + scriptFile.string() + "' --stats > '" + out.string() + "' 2> '" + err.string() + "'";
    GameRun run;
    int status   = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output   = readFile(out);
    run.errors   = readFile(err);
    return run;
}

std::string savedGame(const fs::path& config) {
    platform::FilePreferenceStore store(config / "prefs.json");
    return store.getString("SavedGameList", "<none>");
}

// "square d3 at X Y" lines printed by the script's locate-square.
std::map<std::string, std::pair<float, float>> squarePoints(const std::string& output) {
    std::map<std::string, std::pair<float, float>> points;
    std::istringstream in(output);
    std::string word, name, at;
    float x = 0, y = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream l(line);
        if (l >> word >> name >> at >> x >> y && word == "square" && at == "at") {
            points[name] = {x, y};
        }
    }
    return points;
}

struct Rgb {
    double r = 0, g = 0, b = 0;
    double luminance() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
};

// Mean colour of a 7x7 patch around a canvas point (canvas y is up, picture rows down).
Rgb patch(const PngPicture& pic, float cx, float cy) {
    Rgb sum;
    int n        = 0;
    const int px = static_cast<int>(std::lround(cx));
    const int py = pic.height - 1 - static_cast<int>(std::lround(cy));
    for (int y = py - 3; y <= py + 3; ++y) {
        for (int x = px - 3; x <= px + 3; ++x) {
            if (x < 0 || y < 0 || x >= pic.width || y >= pic.height) {
                continue;
            }
            const std::uint8_t* p = &pic.rgba[static_cast<std::size_t>((y * pic.width + x) * 4)];
            sum.r += p[0], sum.g += p[1], sum.b += p[2];
            ++n;
        }
    }
    if (n > 0) {
        sum.r /= n, sum.g /= n, sum.b /= n;
    }
    return sum;
}

double distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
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

    GameRun first = runGame(config, "first-run", firstRunScript(shot));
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
    GameRun second = runGame(config, "second-run",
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
