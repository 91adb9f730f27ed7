// The password mask over a stream that brings the secret in pieces.

#include "relay/secret_mask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::relay {
namespace {

// Feeds the pieces in order, then flushes; returns everything shown.
std::string shown(const std::string& secret, const std::vector<std::string>& pieces) {
    // A new mask for each call, so text held back in one case cannot show up in the next.
    SecretMask mask(secret);
    std::string out;
    for (const std::string& piece : pieces) {
        out += mask.feed(piece);
    }
    // feed() keeps back an ending that could start the secret; without the flush that text would
    // be missing here.
    return out + mask.flush();
}

// Tries each pair of cuts, empty pieces included. With a = 12 the first piece is "You typed Zq"
// and a line feed, so the match has to continue across a line feed that is not part of the secret.
TEST(SecretMask, MasksTheSecretWhereverThePiecesSplitIt) {
    const std::string secret = "Zq7xW9pK";
    const std::string echo   = "You typed " + secret + " twice: " + secret + ".";
    for (std::size_t a = 0; a <= echo.size(); ++a) {
        for (std::size_t b = a; b <= echo.size(); ++b) {
            // Each piece ends with the line feed a relay adds, as when a read breaks off.
            const std::string out =
                shown(secret, {echo.substr(0, a) + "\n", echo.substr(a, b - a) + "\n",
                               echo.substr(b) + "\n"});
            std::string joined;
            for (char c : out) {
                // Where the added line feeds end up depends on the cuts, so they are taken out
                // before comparing.
                joined += c == '\n' ? "" : std::string(1, c);
            }
            EXPECT_EQ(joined, "You typed ******** twice: ********.") << a << " " << b;
        }
    }
}

TEST(SecretMask, HoldsOnlyWhatCouldStartTheSecret) {
    SecretMask mask("SECRET");
    EXPECT_EQ(mask.feed("fics% SEC"), "fics% ");
    EXPECT_TRUE(mask.holding());
    EXPECT_EQ(mask.feed("OND line\n"), "SECOND line\n") << "a start that breaks off is shown";
    EXPECT_FALSE(mask.holding());
    // After "SSS" the match fails but must restart at the last S, or the real secret behind it
    // would be shown. The mask is eight stars even for six letters, so it does not tell the
    // length.
    EXPECT_EQ(mask.feed("SSSECRET\n"), "SS********\n") << "a false start inside a true one";
    EXPECT_EQ(mask.feed("plain\n"), "plain\n");
}

// At the end of the stream a held start is judged by its length: two letters of "SECRET" are
// shown, three are masked. A line feed after them is kept either way.
TEST(SecretMask, FlushMasksALongHeldStartAndShowsAShortOne) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"last word S\n", "last word S\n"},
        {"last word SE", "last word SE"},
        {"last word SEC\n", "last word ********\n"},
        {"last word SECRE", "last word ********"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown("SECRET", {c.text}), c.expected) << c.text;
    }
}

// An empty secret would match at every position, so it has to count as nothing to hide.
TEST(SecretMask, AnEmptySecretPassesEverything) {
    SecretMask mask;
    EXPECT_EQ(mask.feed("any text\n"), "any text\n");
    EXPECT_FALSE(mask.holding());
}

}  // namespace
}  // namespace korvane::relay
