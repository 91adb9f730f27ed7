// What a player sees in the real window, checked on its screenshots (kept in the build's
// e2e folder): the end-of-game banner over each way a game ends, the king in check in red,
// the last move's two squares tinted, the flat board turned for black in a two-player game,
// and nothing drawn beside the canvas on screens of other shapes.

#include "board_scene/screen_layout.h"
#include "game_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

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

// One way a game ends, from a start given on the command line.
struct EndCase {
    const char* name;
    const char* size;
    const char* fen;  // the position to start from, or none
    const char* pgn;  // a game text to start from (written to a file), or none
    bool twoPlayers;
    const char* settings;  // more stored values, for example a time control
    bool flat;             // played on the flat board
    const char* actions;   // the script lines that end the game
    const char* title;     // the banner's headline
    // Empty squares in the board's far half, next to the banner: they stay in view.
    std::vector<const char*> clear;
};

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

const EndCase END_CASES[] = {
    {"mate-by-white",
     "1280x720",
     "k7/8/1K6/8/8/8/8/7R w - - 0 1",
     nullptr,
     false,
     "",
     true,
     "click-square h1\nwait-frames 5\nclick-square h8\n",
     "Checkmate \u2014 White wins, 1\u20130",
     {"c8", "e7"}},
    {"mate-by-black",
     "1024x768",
     "7r/8/8/8/8/1k6/8/K7 b - - 0 1",
     nullptr,
     false,
     "",
     true,
     "click-square h8\nwait-frames 5\nclick-square h1\n",
     "Checkmate \u2014 Black wins, 0\u20131",
     {"c1", "e2"}},
    {"stalemate",
     "720x1280",
     "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1",
     nullptr,
     false,
     "",
     false,
     "click-square c1\nwait-frames 5\nclick-square c7\n",
     "Stalemate \u2014 draw, \u00BD\u2013\u00BD",
     {"e8", "f7"}},
    {"repetition",
     "2560x1080",
     nullptr,
     "1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 5. Nf3 Nf6 *",
     true,
     "",
     true,
     "",
     "Draw by repetition, \u00BD\u2013\u00BD",
     {"g8", "d6"}},
    {"insufficient-material",
     "1440x960",
     "k7/8/8/8/8/8/1r6/K6N w - - 0 1",
     nullptr,
     false,
     "",
     false,
     "click-square a1\nwait-frames 5\nclick-square b2\n",
     "Draw \u2014 insufficient material, \u00BD\u2013\u00BD",
     {"d8", "f7"}},
    {"resignation",
     "1080x2340",
     START,
     nullptr,
     true,
     "",
     true,
     "press PauseButton\nwait-for Resign 10\npress Resign\nwait-for ConfirmResign 10\n"
     "press ConfirmResign\n",
     "White resigns \u2014 Black wins, 0\u20131",
     {"e6", "d5"}},
    {"draw-agreed",
     "800x600",
     START,
     nullptr,
     true,
     "",
     false,
     "press PauseButton\nwait-for OfferDraw 10\npress OfferDraw\nwait-for AcceptDraw 10\n"
     "press AcceptDraw\n",
     "Draw agreed, \u00BD\u2013\u00BD",
     {"c6", "f6"}},
    {"out-of-time",
     "1280x720",
     START,
     nullptr,
     true,
     "\"TimeControl\": \"2+0\"",
     true,
     "",
     "White out of time \u2014 Black wins, 0\u20131",
     {"e6", "d5"}},
    {"time-draw",
     "320x240",
     "k7/8/8/8/8/8/8/K5Q1 w - - 0 1",
     nullptr,
     true,
     "\"TimeControl\": \"2+0\"",
     false,
     "",
     "Time \u2014 draw, \u00BD\u2013\u00BD",
     {"c8", "f7"}},
};

std::string endScript(const EndCase& c, const fs::path& banner, const fs::path& aside) {
    std::string script = "wait-for PauseButton 60\nwait-seconds 1\n";
    if (c.flat) {
        script += "press ViewBut\nwait-seconds 1.5\n";
    }
    script += std::string(c.actions) + "wait-for HideResult 60\nwait-seconds 0.5\n"
              + "print-text GameOverText\nprint-text RateText\n";
    for (const char* square : c.clear) {
        script += std::string("locate-square ") + square + "\n";
    }
    script += locate({"a8", "h8", "h1", "a3", "b3"}) + "screenshot " + banner.string()
              + "\npress HideResult\nwait-seconds 0.5\nprint-text GameOverText\nscreenshot "
              + aside.string()
              + "\npress ShowResult\nwait-seconds 0.3\nprint-text GameOverText\nquit\n";
    return script;
}

// Every way a game ends, each started from its position or game text in a real window of
// its own shape: the banner names the end, stands clear of the board, whose squares next
// to it stay in view, can be put aside and comes back. The runs go three at a time.
TEST(BoardScreenshots, EveryEndOfGameShowsItsBannerAndCanPutItAside) {
    ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is missing";
    std::vector<std::future<GameRun>> runs;
    constexpr std::size_t AT_ONCE = 3;
    const std::size_t count       = std::size(END_CASES);
    std::vector<GameRun> results(count);
    for (std::size_t first = 0; first < count; first += AT_ONCE) {
        for (std::size_t i = first; i < std::min(count, first + AT_ONCE); ++i) {
            const EndCase& c      = END_CASES[i];
            const fs::path config = workDir / (std::string(c.name) + "-config");
            writeSettings(config, "empty", c.settings);
            RunOptions options;
            options.firstDisplay = 300 + 20 * static_cast<int>(i - first);
            if (c.fen) {
                options.arguments = std::string("--fen '") + c.fen + "'";
            } else {
                const fs::path game = workDir / (std::string(c.name) + ".pgn");
                fs::create_directories(workDir);
                std::ofstream(game) << c.pgn << "\n";
                options.arguments = "--pgn '" + game.string() + "'";
            }
            if (c.twoPlayers) {
                options.arguments += " --two-players";
            }
            const std::string script = endScript(c, workDir / (std::string(c.name) + "-banner.png"),
                                                 workDir / (std::string(c.name) + "-aside.png"));
            runs.push_back(std::async(std::launch::async, [=] {
                return runGame(workDir, config, c.name, script, c.size, options);
            }));
        }
        for (std::size_t i = first; i < std::min(count, first + AT_ONCE); ++i) {
            results[i] = runs[i].get();
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const EndCase& c = END_CASES[i];
        SCOPED_TRACE(c.name);
        const GameRun& run = results[i];
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(shownTexts(run.output)["GameOverText"], c.title);
        const std::size_t shown  = run.output.find("text GameOverText at");
        const std::size_t hidden = run.output.find("text GameOverText hidden", shown);
        EXPECT_NE(hidden, std::string::npos) << "the banner could not be put aside";
        EXPECT_NE(run.output.find("text GameOverText at", hidden), std::string::npos)
            << "the banner did not come back";
        const PngPicture banner =
            readPng((workDir / (std::string(c.name) + "-banner.png")).string());
        const PngPicture aside = readPng((workDir / (std::string(c.name) + "-aside.png")).string());
        ASSERT_GT(banner.width, 0);
        ASSERT_GT(aside.width, 0);
        EXPECT_LT(barsSpread(banner), 8) << "something is drawn beside the canvas";
        // The banner's dark box, at a point right of its headline and above its buttons;
        // the same point shows what lies under it once the banner is put aside.
        const Canvas canvas                            = Canvas::of(banner);
        const korvane::board::BoardScreenLayout layout = korvane::board::boardScreenLayout(
            {static_cast<float>(canvas.width), static_cast<float>(canvas.height)});
        const float bx = layout.banner.x + 590 * layout.bannerScale;
        const float by = layout.banner.y + 78 * layout.bannerScale;
        const Rgb box  = patch(banner, bx, by);
        EXPECT_LT(box.luminance(), 40);
        EXPECT_GT(distance(patch(aside, bx, by), box), 25) << "the banner is still drawn";
        // The board's empty squares next to the banner lie below it and show board colours.
        auto at = squarePoints(run.output);
        for (const char* square : c.clear) {
            ASSERT_TRUE(at.count(square)) << square << "\n" << run.output;
            EXPECT_LT(at[square].second + 10, layout.banner.y) << square << " under the banner";
            EXPECT_GT(distance(patch(banner, at[square].first, at[square].second), box), 80)
                << square << " is covered";
        }
        // A person's win brings the rate panel, in its own place: clear of the log beside it,
        // the banner and the board.
        const bool personWon = std::string(c.title).find("wins") != std::string::npos;
        const std::map<std::string, platform::Rect> shownAt = textRects(run.output);
        EXPECT_EQ(shownAt.count("RateText") == 1, personWon);
        if (personWon && shownAt.count("RateText")) {
            const platform::Rect text  = shownAt.at("RateText");
            const platform::Rect& rate = layout.rateApp;
            EXPECT_TRUE(text.x >= rate.x && text.y >= rate.y && text.x + text.w <= rate.x + rate.w
                        && text.y + text.h <= rate.y + rate.h);
            for (const platform::Rect& other :
                 {layout.logBesideRate, layout.banner, layout.boardArea}) {
                const bool apart = rate.x + rate.w <= other.x + 1 || other.x + other.w <= rate.x + 1
                                   || rate.y + rate.h <= other.y + 1
                                   || other.y + other.h <= rate.y + 1;
                EXPECT_TRUE(apart);
            }
            EXPECT_LT(patch(banner, rate.x + 6, rate.y + rate.h - 6).luminance(), 40);
        }
        if (std::string(c.name) == "mate-by-white") {
            // The mated king's square in red; the mating rook's two squares in amber.
            const float size = std::abs(at["h8"].first - at["a8"].first) / 7;
            const auto king  = cornerOf(at, "a8", size);
            const auto rook  = cornerOf(at, "h8", size);
            const auto from  = cornerOf(at, "h1", size);
            const auto dark  = cornerOf(at, "a3", size);
            const auto light = cornerOf(at, "b3", size);
            EXPECT_TRUE(reddish(patch(aside, king.first, king.second)));
            // h8 is a dark square as a3 is, h1 a light one as b3 is.
            EXPECT_TRUE(amberOver(patch(aside, rook.first, rook.second),
                                  patch(aside, dark.first, dark.second)));
            EXPECT_TRUE(amberOver(patch(aside, from.first, from.second),
                                  patch(aside, light.first, light.second)));
        }
    }
}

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
