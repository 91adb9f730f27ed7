/*
 * Checks how parseCommandLine turns a list of arguments into options or a refusal. A good list
 * fills options, while a bad one leaves it empty and puts the reason in error, so the tests look
 * at both.
 */
#include "apps/korvane/command_line.h"

#include <gtest/gtest.h>

using korvane::app::parseCommandLine;

TEST(CommandLine, ReadsTheGamesOptions) {
    auto p = parseCommandLine(
        {"--headless", "--script", "s.txt", "--frames", "30", "--size", "1920x1080", "--stats"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_TRUE(p.options->headless);
    EXPECT_EQ(p.options->scriptPath, "s.txt");
    EXPECT_EQ(p.options->maxFrames, 30);
    EXPECT_EQ(p.options->width, 1920);
    EXPECT_EQ(p.options->height, 1080);
    EXPECT_TRUE(p.options->stats);
    EXPECT_TRUE(parseCommandLine({"--help"}).options->help);
    EXPECT_TRUE(parseCommandLine({"--version"}).options->version);
    EXPECT_FALSE(parseCommandLine({}).options->headless);
}

TEST(CommandLine, RefusesBadArgumentsWithAReason) {
    // The cases are, in order, a missing value, a count of zero, a count that is no number, a size
    // without its height, one too small, one too wide, and an unknown option.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--script"},
                                         {"--frames", "0"},
                                         {"--frames", "ten"},
                                         {"--size", "1280"},
                                         {"--size", "10x10"},
                                         {"--size", "99999x720"},
                                         {"--fullscreen"}}) {
        auto p = parseCommandLine(bad);
        EXPECT_FALSE(p.options) << bad[0];
        EXPECT_FALSE(p.error.empty());
    }
}

TEST(CommandLine, TakesAPlainFileArgumentAsTheGameFile) {
    // The path holds a space and still arrives whole, since each list element is one argument.
    auto p = parseCommandLine({"--two-players", "/home/a/My Games/game.pgn"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->pgnPath, "/home/a/My Games/game.pgn");
    EXPECT_TRUE(p.options->twoPlayers);
    // After "--" a name that starts with a dash is a file too.
    EXPECT_EQ(parseCommandLine({"--", "-odd.pgn"}).options->pgnPath, "-odd.pgn");
    // A value may also be joined to its option by an equals sign.
    EXPECT_EQ(parseCommandLine({"--size=800x600"}).options->width, 800);
    // Only one starting game may be named, whether by plain argument, --pgn or --fen, and an empty
    // name is refused too.
    for (std::vector<std::string> bad : {std::vector<std::string>{"a.pgn", "b.pgn"},
                                         {"a.pgn", "--pgn", "b.pgn"},
                                         {"a.pgn", "--fen", "8/8/8/8/8/8/8/8 w - - 0 1"},
                                         {""}}) {
        auto refused = parseCommandLine(bad);
        EXPECT_FALSE(refused.options) << bad[0];
        EXPECT_FALSE(refused.error.empty());
    }
}
