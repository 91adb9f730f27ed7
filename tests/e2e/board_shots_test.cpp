// What a player sees in the real window, checked on its screenshots (kept in the build's
// e2e folder): the end-of-game banner over each way a game ends, the king in check in red,
// the last move's two squares tinted, the flat board turned for black in a two-player game,
// and nothing drawn beside the canvas on screens of other shapes.

#include "board_scene/screen_layout.h"
#include "game_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using namespace e2e;

const fs::path workDir = fs::path(E2E_WORK_DIR) / "board";

// A square's corner, clear of the piece image standing on it (flat board: pictures fill
// about 85% of a square, their corners empty).
std::pair<float, float> cornerOf(const std::map<std::string, std::pair<float, float>>& at,
                                 const std::string& square,
                                 float squareSize) {
    const auto [x, y] = at.at(square);
    return {x - 0.38f * squareSize, y - 0.38f * squareSize};
}

bool reddish(const Rgb& c) {
    return c.r > 150 && c.r > c.g + 70 && c.r > c.b + 70;
}

// The last move's amber: warm, with clearly more green than a check's red has.
bool amberOver(const Rgb& c, const Rgb& plain) {
    return distance(c, plain) > 40 && c.r > c.b + 60 && c.g > c.b + 30 && c.g > 0.55 * c.r;
}

std::string locate(std::initializer_list<const char*> squares) {
    std::string s;
    for (const char* q : squares) {
        s += std::string("locate-square ") + q + "\n";
    }
    return s;
}

struct EndCase {
    const char* name;
    const char* savedGame;
    const char* size;
};

class EndOfGame : public ::testing::TestWithParam<EndCase> {};

// Each end of game restored from the saved game: the banner stands above the board in 3D,
// the flat board is shown after putting the banner aside, and nothing spills beside the
// canvas on a 4:3 or 21:9 screen.
TEST_P(EndOfGame, ShowsTheBannerAndLeavesTheBoardInView) {
    ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is missing";
    const EndCase& c      = GetParam();
    const fs::path config = workDir / (std::string(c.name) + "-config");
    writeSettings(config, c.savedGame);
    const fs::path banner    = workDir / (std::string(c.name) + "-banner.png");
    const fs::path flat      = workDir / (std::string(c.name) + "-flat.png");
    const std::string script = "wait-for pve 30\npress pve\nwait-for lastGame 30\n"
                               "press lastGame\nwait-for HideResult 60\nwait-seconds 0.5\n"
                               + locate({"b8", "g8", "c6", "f5"}) + "screenshot " + banner.string()
                               + "\npress HideResult\npress ViewBut\nwait-seconds 1.5\n"
                               + locate({"a3", "d8", "h4", "e1", "e2"}) + "screenshot "
                               + flat.string() + "\nquit\n";
    const GameRun run = runGame(workDir, config, c.name, script, c.size);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const PngPicture withBanner = readPng(banner.string());
    const PngPicture board      = readPng(flat.string());
    ASSERT_GT(withBanner.width, 0);
    ASSERT_GT(board.width, 0);
    EXPECT_LT(barsSpread(withBanner), 8) << "something is drawn beside the canvas";
    EXPECT_LT(barsSpread(board), 8) << "something is drawn beside the canvas";
    // The banner's dark box across the top of the canvas, and the board's top rank below it
    // still in view.
    const Canvas canvas                            = Canvas::of(withBanner);
    const korvane::board::BoardScreenLayout layout = korvane::board::boardScreenLayout(
        {static_cast<float>(canvas.width), static_cast<float>(canvas.height)});
    const Rgb box = patch(withBanner, layout.banner.x + 310 * layout.bannerScale, 705);
    EXPECT_LT(box.luminance(), 40);
    auto at = squarePoints(run.output);
    ASSERT_EQ(at.size(), 9u) << run.output;
    // The board's far rank (b8, g8 in 3D) lies below the banner, and its empty squares show
    // board colours, not the banner's.
    for (const char* far : {"b8", "g8"}) {
        EXPECT_LT(at[far].second + 40, 620) << far << " under the banner";
    }
    for (const char* empty : {"c6", "f5"}) {
        const Rgb square = patch(withBanner, at[empty].first, at[empty].second);
        EXPECT_GT(distance(square, box), 80) << empty << " is covered";
    }
    // Put aside: the flat board's squares are the board's own colours there.
    EXPECT_GT(patch(board, at["a3"].first, at["a3"].second).luminance(), 60);
    if (std::string(c.name) == "checkmate") {
        // The mated king's square in red; the mating queen's two squares in amber.
        const float size   = std::abs(at["e2"].second - at["e1"].second);
        const Rgb plain    = patch(board, at["a3"].first, at["a3"].second);
        const auto kingAt  = cornerOf(at, "e1", size);
        const auto queenAt = cornerOf(at, "h4", size);
        const auto plainAt = cornerOf(at, "a3", size);
        EXPECT_TRUE(reddish(patch(board, kingAt.first, kingAt.second)));
        EXPECT_TRUE(amberOver(patch(board, at["d8"].first, at["d8"].second), plain));
        EXPECT_TRUE(amberOver(patch(board, queenAt.first, queenAt.second),
                              patch(board, plainAt.first, plainAt.second)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    BoardScreenshots,
    EndOfGame,
    ::testing::Values(EndCase{"checkmate", "1. f3 e5 2. g4 Qh4 ", "1280x720"},
                      EndCase{"stalemate",
                              "1. e3 a5 2. Qh5 Ra6 3. Qxa5 h5 4. h4 Rah6 5. Qxc7 f6 6. Qxd7+ Kf7 "
                              "7. Qxb7 Qd3 8. Qxb8 Qh7 9. Qxc8 Kg6 10. Qe6 ",
                              "1024x768"},
                      EndCase{"repetition",
                              "1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 5. Nf3 Nf6 ",
                              "2560x1080"}),
    [](const ::testing::TestParamInfo<EndCase>& end) { return std::string(end.param.name); });

// Two players, black to move and in check, on the flat board: the board is turned for
// black, the king's square is red, the checking move's squares are amber.
TEST(BoardScreenshots, TwoPlayersBlackToMoveInCheck) {
    ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is missing";
    const fs::path config = workDir / "two-players-config";
    writeSettings(config, "empty");
    const fs::path shot = workDir / "two-players-check.png";
    std::string script  = "wait-for pvp 30\npress pvp\nwait-for pb 30\npress pb\n"
                          "wait-for ViewBut 60\nwait-seconds 1\npress ViewBut\nwait-seconds 1.5\n";
    for (const char* move : {"e2 e4", "f7 f6", "d1 h5"}) {
        const std::string m(move);
        script += "click-square " + m.substr(0, 2) + "\nwait-frames 5\nclick-square "
                  + m.substr(3, 2) + "\nwait-seconds 2.5\n";
    }
    script +=
        locate({"e8", "e7", "e2", "d1", "h5", "a3"}) + "screenshot " + shot.string() + "\nquit\n";
    const GameRun run = runGame(workDir, config, "two-players", script);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const PngPicture pic = readPng(shot.string());
    ASSERT_GT(pic.width, 0);
    auto at = squarePoints(run.output);
    ASSERT_EQ(at.size(), 6u) << run.output;
    // Black's pieces at the bottom of the screen.
    EXPECT_LT(at["e7"].second, at["e2"].second);
    const float size = std::abs(at["e8"].second - at["e7"].second);
    const auto king  = cornerOf(at, "e8", size);
    const auto queen = cornerOf(at, "h5", size);
    const auto plain = cornerOf(at, "a3", size);
    EXPECT_TRUE(reddish(patch(pic, king.first, king.second)));
    // d1 is a light square, h5 a dark one: each is compared with the board's own colour.
    EXPECT_TRUE(amberOver(patch(pic, at["d1"].first, at["d1"].second),
                          patch(pic, at["a3"].first + size, at["a3"].second)));
    EXPECT_TRUE(
        amberOver(patch(pic, queen.first, queen.second), patch(pic, plain.first, plain.second)));
}

// Portrait phones and a 3:2 tablet: the menu and its one-player screen draw nothing beside
// the canvas.
TEST(BoardScreenshots, OtherScreenShapesDrawNothingBesideTheCanvas) {
    ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is missing";
    for (const char* size : {"720x1280", "720x1560", "1440x960"}) {
        SCOPED_TRACE(size);
        const fs::path config = workDir / (std::string("shape-") + size + "-config");
        writeSettings(config, "empty");
        const fs::path menu = workDir / (std::string("shape-") + size + "-menu.png");
        const fs::path pve  = workDir / (std::string("shape-") + size + "-pve.png");
        const GameRun run =
            runGame(workDir, config, std::string("shape-") + size,
                    "wait-for pve 30\nwait-seconds 0.5\nscreenshot " + menu.string()
                        + "\npress pve\nwait-seconds 1.5\nscreenshot " + pve.string() + "\nquit\n",
                    size);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        for (const fs::path& shot : {menu, pve}) {
            const PngPicture pic = readPng(shot.string());
            ASSERT_GT(pic.width, 0) << shot;
            EXPECT_LT(barsSpread(pic), 8) << shot;
        }
    }
}

}  // namespace
