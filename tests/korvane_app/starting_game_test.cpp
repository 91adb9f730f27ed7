/*
 * Checks how a game named on the command line is read and handed to the board through the
 * preferences. Arguments go through parseCommandLine, readStartingGame turns them into a game or
 * an error, and handOverStartingGame stores the result. One temporary file is rewritten for each
 * kind of content, so the steps depend on their order.
 */
#include "apps/korvane/command_line.h"
#include "apps/korvane/starting_game.h"
#include "platform/prefs.h"
#include "scene_kit/pref_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace korvane::app {
namespace {

CommandLine parsed(std::vector<std::string> args) {
    ParsedCommandLine p = parseCommandLine(args);
    EXPECT_TRUE(p.options) << p.error;
    // After a refusal the test goes on with default options, since the expectation above has
    // already recorded the failure.
    return p.options.value_or(CommandLine{});
}

TEST(StartingGame, ReadsAFenOrAPgnFileAndHandsItOver) {
    std::string error;
    // No game and an empty error together mean that none was asked for, which differs from one
    // that could not be read.
    EXPECT_FALSE(readStartingGame(parsed({}), error));
    EXPECT_EQ(error, "");

    auto fen = readStartingGame(parsed({"--fen", "4k3/8/8/8/8/8/8/4K2R b K - 0 1"}), error);
    ASSERT_TRUE(fen) << error;
    EXPECT_FALSE(fen->whiteToMove);

    // The process id in the name keeps test runs at the same time from writing to one file.
    const auto file = std::filesystem::path(::testing::TempDir())
                      / ("korvane-start-" + std::to_string(::getpid()) + ".pgn");
    // The unnamed stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(file) << "[Event \"x\"]\r\n\r\n1. e4 e5 2. Nf3 *\r\n";
    auto pgn = readStartingGame(parsed({"--pgn", file.string(), "--two-players"}), error);
    ASSERT_TRUE(pgn) << error;
    EXPECT_FALSE(pgn->whiteToMove);
    EXPECT_TRUE(pgn->twoPlayers);

    platform::MemoryPreferenceStore prefs;
    handOverStartingGame(prefs, *pgn);
    EXPECT_EQ(prefs.getString(pref::PENDING_GAME, ""), pgn->text);
    EXPECT_EQ(prefs.getInt(pref::TWO_PLAYERS, -1), 1);

    // A finished game is only looked at: handing it over changes no setting.
    std::ofstream(file) << "[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 1-0\n";
    auto finished = readStartingGame(parsed({"--pgn", file.string()}), error);
    ASSERT_TRUE(finished) << error;
    EXPECT_TRUE(finished->finished);
    EXPECT_FALSE(pgn->finished);
    platform::MemoryPreferenceStore untouched;
    // A value set beforehand shows that the handover leaves it alone.
    untouched.setInt(pref::SIDE_PREF, 2);
    handOverStartingGame(untouched, *finished);
    EXPECT_EQ(untouched.getString(pref::PENDING_GAME, ""), finished->text);
    EXPECT_EQ(untouched.getInt(pref::SIDE_PREF, -1), 2);
    EXPECT_FALSE(untouched.hasKey(pref::TWO_PLAYERS));

    // A file named alone, as a file manager passes it, holding a position rather than a game.
    std::ofstream(file) << "4k3/8/8/8/8/8/8/4K2R b K - 0 1\n";
    auto position = readStartingGame(parsed({file.string()}), error);
    ASSERT_TRUE(position) << error;
    EXPECT_FALSE(position->whiteToMove);

    // A file of many games is listed, whole, without reading any of its games: the one
    // picked is checked when it is opened.
    std::ofstream(file) << "[White \"A\"]\n\n1. e4 *\n\n[White \"B\"]\n\n1. e4 e5 2. Qxf7 *\n";
    // The second game holds the illegal Qxf7, yet the list is accepted; the same move in a file
    // with a single game is refused below.
    auto many = readStartingGame(parsed({file.string(), "--two-players"}), error);
    ASSERT_TRUE(many) << error;
    EXPECT_TRUE(many->manyGames());
    EXPECT_EQ(many->games.games.size(), 2u);
    EXPECT_EQ(many->games.games[1].white, "B");
    EXPECT_TRUE(many->twoPlayers);
    EXPECT_FALSE(pgn->manyGames());

    std::ofstream(file) << "1. e4 e5 2. Qxf7";
    EXPECT_FALSE(readStartingGame(parsed({"--pgn", file.string()}), error));
    EXPECT_NE(error.find("move 2 \"Qxf7\" is an illegal move"), std::string::npos) << error;
    std::filesystem::remove(file);
    // With the file gone, the same arguments have to give a different reason.
    EXPECT_FALSE(readStartingGame(parsed({"--pgn", file.string()}), error));
    EXPECT_NE(error.find("no file"), std::string::npos) << error;
    EXPECT_FALSE(readStartingGame(parsed({"--fen", "8/8 w - -"}), error));
    EXPECT_NE(error.find("--fen: "), std::string::npos) << error;

    // These two are refused by the parser, before any file is looked for.
    EXPECT_FALSE(parseCommandLine({"--pgn", "a.pgn", "--fen", "x"}).options);
    EXPECT_FALSE(parseCommandLine({"--pgn"}).options);
}

}  // namespace
}  // namespace korvane::app
