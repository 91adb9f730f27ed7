#include "cli/options_parser.h"

#include <gtest/gtest.h>

namespace korvane::cli {
namespace {

const std::vector<OptionRule> OPTIONS = {
    {"size", 's', true}, {"stats"}, {"script", 0, true}, {"headless"}};

// The options as "name=value" words and the operands after a '|', so a table can say what
// a command line reads as in one string.
std::string reading(const std::vector<std::string>& args) {
    const ParsedArguments parsed = parseArguments(OPTIONS, args);
    if (!parsed.error.empty()) {
        return "error: " + parsed.error;
    }
    std::string out;
    for (const GivenOption& option : parsed.options) {
        out += option.name + "=" + option.value + " ";
    }
    out += "|";
    for (const std::string& operand : parsed.operands) {
        out += " " + operand;
    }
    if (parsed.help) {
        out += " help";
    }
    if (parsed.version) {
        out += " version";
    }
    return out;
}

TEST(OptionsParser, ReadsTheGnuForms) {
    const struct {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{"--size", "800x600"}, "size=800x600 |"},
        {{"--size=800x600"}, "size=800x600 |"},
        {{"-s", "800x600"}, "size=800x600 |"},
        {{"-s800x600"}, "size=800x600 |"},
        {{"--si=1x2"}, "size=1x2 |"},  // a prefix naming one option alone
        {{"--size="}, "size= |"},      // an empty value is given, and the program judges it
        {{"--size", "--stats"}, "size=--stats |"},
        {{"game.pgn", "--headless"}, "headless= | game.pgn"},
        {{"--headless", "--", "--stats", "-"}, "headless= | --stats -"},
        {{"--stats", "--script", "a", "--stats"}, "stats= script=a stats= |"},
        {{"-h"}, "| help"},
        {{"--help", "--version"}, "| help version"},
        {{"--vers"}, "| version"},
        {{}, "|"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reading(c.args), c.expected) << c.args.size();
    }
}

TEST(OptionsParser, NamesTheFaultyArgument) {
    const struct {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{"--fullscreen"}, "error: unknown option '--fullscreen'"},
        {{"--fullscreen=1"}, "error: unknown option '--fullscreen'"},
        {{"--s"}, "error: ambiguous option '--s'"},
        {{"--size"}, "error: --size needs a value"},
        {{"-s"}, "error: -s needs a value"},
        {{"--headless=yes"}, "error: --headless takes no value"},
        {{"-x"}, "error: unknown option '-x'"},
        {{"--stats", "--bogus", "--help"}, "error: unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reading(c.args), c.expected);
    }
}

TEST(OptionsParser, StartsAfreshOnEveryCall) {
    // The reader keeps no state between command lines: the same line reads the same way
    // after a longer one and after a faulty one.
    EXPECT_EQ(reading({"--stats", "a", "b", "c"}), "stats= | a b c");
    EXPECT_EQ(reading({"--bogus"}), "error: unknown option '--bogus'");
    EXPECT_EQ(reading({"x", "--stats"}), "stats= | x");
}

}  // namespace
}  // namespace korvane::cli
