/*
 * Pins down how uci_text splits a `setoption` line, reads whole numbers and compares words. Each
 * table row goes through words() and readSetOption() together, so a change in either can fail it.
 */
#include "uci_text/uci_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvane::uci_text {
namespace {

TEST(UciText, SetOptionNamesMayHoldSpacesAndValuesMayBeMissing) {
    // Reading begins at the second word and goes name first, then value. That is why "setoption
    // value 5 name Level" yields the value "5" and an empty name: what follows the value is not
    // looked at.
    const struct {
        const char* line;
        const char* name;
        const char* value;
    } cases[] = {
        {"setoption name Hash value 128", "Hash", "128"},
        {"setoption  name\tClear Hash", "Clear Hash", ""},
        {"setoption name UCI_Elo value", "UCI_Elo", ""},
        {"setoption name Skill Level value 3 more", "Skill Level", "3"},
        {"setoption value 5 name Level", "", "5"},
        {"setoption", "", ""},
    };
    for (const auto& c : cases) {
        const SetOption option = readSetOption(words(c.line));
        EXPECT_EQ(option.name, c.name) << c.line;
        EXPECT_EQ(option.value, c.value) << c.line;
    }
}

TEST(UciText, NumbersAreWholeWordsAndBeyondTheRangeSaturateOrAreNone) {
    constexpr long long MAX = std::numeric_limits<long long>::max();
    constexpr long long MIN = std::numeric_limits<long long>::min();
    EXPECT_EQ(number("-42"), -42);
    // std::from_chars skips no leading blank and takes no plus sign, so " 7" and "+3" fail at
    // their first character.
    for (const char* bad : {"", "12ms", "+3", "1.5", " 7", "ten"}) {
        EXPECT_EQ(number(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(number("99999999999999999999"), MAX);
    EXPECT_EQ(number("-99999999999999999999"), MIN);
    EXPECT_EQ(number("99999999999999999999", OutOfRange::None), std::nullopt);
    EXPECT_TRUE(sameWord("multipv", "MultiPV"));
    EXPECT_FALSE(sameWord("Hash", "Hashes"));
}

}  // namespace
}  // namespace korvane::uci_text
