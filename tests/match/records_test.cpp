/*
 * Checks the parts of a match that can be tested without playing a game: the rating estimate, the
 * openings reader, the command line, the splitting of engine commands and the PGN text. Each test
 * hands literal input straight to the function under test and compares the result, or looks for a
 * phrase in its error. Bad input comes back as an empty result or an error text, not as an
 * exception.
 */
#include "match/elo.h"
#include "match/match_options.h"
#include "match/match_report.h"
#include "match/openings.h"
#include "match/pgn_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvane::match;

TEST(Elo, EstimatesTheDifferenceAndItsInterval) {
    struct Case {
        int wins, draws, losses;
        double elo, low, high;
    };
    // The bounds are the score plus or minus 1.96 standard errors, turned into Elo. For 10 wins
    // and 10 losses the score is 0.5 and the error sqrt(0.25 / 20) = 0.112, so the upper score is
    // 0.719 and 400 * log10(0.719 / 0.281) gives 163.3. Draws lower the spread per game; ten draws
    // alone have none, so their interval closes to zero.
    const Case cases[] = {
        {10, 0, 10, 0.0, -163.3, 163.3},   {15, 0, 5, 190.8, 42.1, 477.3},
        {5, 0, 15, -190.8, -477.3, -42.1}, {40, 20, 40, 0.0, -61.5, 61.5},
        {0, 10, 0, 0.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        const auto e = estimateElo(c.wins, c.draws, c.losses);
        EXPECT_NEAR(e.elo, c.elo, 0.1) << c.wins << "/" << c.draws << "/" << c.losses;
        EXPECT_NEAR(e.low, c.low, 0.1) << c.wins << "/" << c.draws << "/" << c.losses;
        EXPECT_NEAR(e.high, c.high, 0.1) << c.wins << "/" << c.draws << "/" << c.losses;
    }
    // A clean sweep of 32 games: no finite estimate, but a finite lower bound.
    const auto sweep = estimateElo(32, 0, 0);
    EXPECT_TRUE(std::isinf(sweep.elo) && sweep.elo > 0);
    // The results show no spread to measure, so the lower bound is the score p at which 32
    // straight wins still have a chance of 0.025: p^32 = 0.025 gives p = 0.891, about 365 Elo.
    EXPECT_NEAR(sweep.low, eloFromScore(std::pow(0.025, 1.0 / 32)), 1e-9);
    EXPECT_GT(sweep.low, 300);
    const auto none = estimateElo(0, 0, 0);
    EXPECT_EQ(none.games, 0);
    EXPECT_TRUE(std::isinf(none.low) && std::isinf(none.high));
}

// An even score, or one a hair off it, is shown as no difference at all, never as "-0.0".
TEST(Elo, ShowsAnEvenScoreWithoutASign) {
    const auto even = summaryText({0, 1, 0}, "A", "B");
    EXPECT_NE(even.find("Elo difference: 0.0, 95% interval 0.0 to 0.0"), std::string::npos) << even;
    EXPECT_NE(even.find("elo=0.0 low=0.0 high=0.0"), std::string::npos) << even;
    EXPECT_EQ(even.find("-0.0"), std::string::npos) << even;
}

TEST(Openings, ReadsMoveLinesAndNamesTheFirstBadMove) {
    // Four input lines give two openings: the comment line and the blank one yield none, and move
    // numbers and the text after # are dropped.
    std::istringstream good("# comment\n\n1. e2e4 e7e5 2. g1f3  # Knight\nd2d4\n");
    std::string error;
    const auto openings = readOpenings(good, error);
    ASSERT_TRUE(openings);
    ASSERT_EQ(openings->size(), 2u);
    EXPECT_EQ((*openings)[0], (Opening{"e2e4", "e7e5", "g1f3"}));
    EXPECT_EQ((*openings)[1], (Opening{"d2d4"}));

    // After e2e4 e7e5 it is White's turn and the pawn on e5 is Black's, so e5e4 is illegal. One
    // bad move refuses the whole input, the good first line included, and lines count from 1.
    std::istringstream bad("e2e4\ne2e4 e7e5 e5e4\n");
    EXPECT_FALSE(readOpenings(bad, error));
    EXPECT_NE(error.find("line 2: 'e5e4'"), std::string::npos) << error;

    const auto lines = readOpeningsFile(OPENINGS_FILE, error);
    ASSERT_TRUE(lines) << error;
    EXPECT_GE(lines->size(), 16u);
}

// Only a regular file of a bounded size is read: a device that never ends, a FIFO with no
// writer, a folder and a file past the cap are refused at once, each with its reason.
TEST(Openings, ReadsOnlyRegularFilesOfBoundedSize) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("korvane_openings_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto huge = folder / "huge.txt";
    std::ofstream(huge) << "e2e4\n";
    // One byte past the cap is the smallest size that must be refused.
    std::filesystem::resize_file(huge, MAX_OPENINGS_BYTES + 1);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {"/dev/zero", "is not a regular file"},
        {fifo.string(), "is not a regular file"},
        {folder.string(), "is not a regular file"},
        {huge.string(), "is larger than 8 MB"},
        {(folder / "missing").string(), "cannot be read: No such file"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(readOpeningsFile(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    }
    std::filesystem::remove_all(folder);
}

TEST(CommandLine, ReadsEnginesWithTheirOwnAndSharedSettings) {
    // Settings before the first --engine are shared; those after one belong to that engine alone.
    // So a gets depth 3 in place of the shared clock, while b keeps 10+0.1 and adds its own option
    // after the shared Hash.
    const auto line =
        parseCommandLine({"--clock", "10+0.1", "--option", "Hash=16", "--games", "8", "--engine",
                          "a --flag 'two words'", "--depth", "3", "--engine", "b", "--option",
                          "UCI_Elo=1350", "--name", "B"});
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.config.games, 8);
    EXPECT_EQ(line.config.first.command, "a --flag 'two words'");
    EXPECT_EQ(line.config.first.control, TimeControl::fixedDepth(3));
    EXPECT_EQ(line.config.second.control, *TimeControl::parseClock("10+0.1"));
    EXPECT_EQ(line.config.second.control.incrementMs, 100);
    EXPECT_EQ(line.config.second.name, "B");
    EXPECT_EQ(line.config.first.name, "");
    ASSERT_EQ(line.config.second.options.size(), 2u);
    EXPECT_EQ(line.config.second.options[1].second, "1350");
    EXPECT_EQ(parseCommandLine({"--engine", "a", "--engine", "b"}).config.first.control,
              TimeControl::perMove(100));
    EXPECT_TRUE(parseCommandLine({"--help"}).help);
    EXPECT_NE(helpText().find("--engine COMMAND"), std::string::npos);

    // Each line breaks one rule: exactly two engines, whole positive numbers, a clock with some
    // time on it, options with a name and no control characters, no flag missing its value, no
    // unknown flag.
    const std::vector<std::vector<std::string>> wrong = {
        {"--engine", "a"},
        {"--engine", "a", "--engine", "b", "--engine", "c"},
        {"--engine", "a", "--engine", "b", "--depth", "0"},
        {"--engine", "a", "--engine", "b", "--depth", "3x"},
        {"--engine", "a", "--engine", "b", "--clock", "ten"},
        {"--engine", "a", "--engine", "b", "--clock", "0+0"},
        {"--engine", "a", "--engine", "b", "--option", "=1"},
        {"--engine", "a", "--engine", "b", "--option", "Hash=1\nquit"},
        {"--option", "Hash\r=1", "--engine", "a", "--engine", "b"},
        {"--engine", "a", "--engine", "b", "--games"},
        {"--engine", "a", "--engine", "b", "--concurrency", "-2"},
        {"--engine", "a", "--engine", "b", "--colour"},
    };
    for (const auto& args : wrong) {
        EXPECT_NE(parseCommandLine(args).error, "") << args.back();
    }
}

TEST(EngineProcess, SplitsCommandLinesLikeAShell) {
    EXPECT_EQ(*EngineProcess::splitCommand("  sf  -x 'a b' \"c \\\" d\" e\\ f "),
              (std::vector<std::string>{"sf", "-x", "a b", "c \" d", "e f"}));
    // A quote left open and a command without words both give no value, so a caller must test the
    // result before using it.
    EXPECT_FALSE(EngineProcess::splitCommand("sf 'open"));
    EXPECT_FALSE(EngineProcess::splitCommand("   "));
}

TEST(Pgn, WritesTagsMovesAndTheReason) {
    GameRecord game;
    game.round        = 3;
    game.white        = "Quote \" and \\ back\x01";
    game.black        = "B";
    game.whiteControl = "10+0.1";
    game.blackControl = "10+0.1";
    game.date         = "2026.12.25";
    game.san          = {"f3", "e5", "g4", "Qh4#"};
    game.coordinates  = {"f2f3", "e7e5", "g2g4", "d8h4"};
    game.result       = "0-1";
    game.termination  = "normal";
    // The braces have to go: a } inside a PGN comment would end it early.
    game.reason       = "Black mates {really}";
    // Notes are keyed by half-move counted from 0, so 3 is Black's second move and the note
    // follows Qh4#.
    game.notes        = {{3, "sent e7e8n, played as a queen"}};
    const auto text   = writePgn(game, "Test");
    EXPECT_EQ(text,
              "[Event \"Test\"]\n[Site \"?\"]\n[Date \"2026.12.25\"]\n[Round \"3\"]\n"
              "[White \"Quote \\\" and \\\\ back\"]\n[Black \"B\"]\n[Result \"0-1\"]\n"
              "[TimeControl \"10+0.1\"]\n[PlyCount \"4\"]\n[Termination \"normal\"]\n\n"
              "1. f3 e5 2. g4 Qh4# {sent e7e8n, played as a queen} {Black mates really} 0-1\n\n");

    // Long games wrap within 80 columns, and every move of the record is written.
    game.coordinates.clear();
    // Fifty knight round trips of four half-moves make 200 plies, so the last move is number 100.
    // The san list still holds its four old entries, so the Ng1 Ng8 expected there must come from
    // the coordinates.
    for (int i = 0; i < 50; ++i) {
        game.coordinates.insert(game.coordinates.end(), {"g1f3", "g8f6", "f3g1", "f6g8"});
    }
    game.notes.clear();
    const auto longGame = writePgn(game, "Test");
    EXPECT_NE(longGame.find("[PlyCount \"200\"]"), std::string::npos);
    EXPECT_NE(longGame.find("100. Ng1 Ng8 {Black mates really} 0-1\n\n"), std::string::npos)
        << longGame;
    std::istringstream lines(longGame);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 80u) << line;
    }
}
