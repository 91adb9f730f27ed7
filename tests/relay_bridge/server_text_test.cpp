// What the bridge keeps of the server's output for the relay.

#include "relay_bridge/server_text.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane::relaybridge {
namespace {

using Clock = ServerText::Clock;
using namespace std::string_literals;

// Every row feeds and takes at the same instant, so only text ended by a newline comes out. That
// is why the password prompt gives an empty string, as does a lone 255 byte, which may be the
// start of a command.
TEST(ServerText, TelnetCommandsAndCarriageReturnsAreRemoved) {
    // The literals are split or suffixed on purpose: "\x01" directly followed by b would be read
    // as one longer hex escape, and the s suffix keeps the text after the embedded NUL.
    const struct {
        std::string bytes;
        std::string lines;
    } cases[] = {
        {"line one\n\rline two\n\r", "line one\nline two\n"},
        {"password: \xFF\xFB\x01", ""},  // the prompt waits; the command is gone
        {"a\xFF\xFC\x01"
         "b\n",
         "ab\n"},
        {"x\xFF\xFA\x18\x01\xFF\xF0y\n", "xy\n"},  // a subnegotiation
        {"\xFF\xFFz\n", "\xFFz\n"},                // an escaped 255 is text
        {"bell\a and \x00nul\x7F\n"s, "bell and nul\n"},
        {"\xFF", ""},
    };
    for (const auto& c : cases) {
        ServerText text;
        const auto t = Clock::now();
        text.feed(c.bytes, t);
        EXPECT_EQ(text.take(t), c.lines) << c.bytes;
    }
}

TEST(ServerText, APromptIsHandedOverOnceTheServerIsQuiet) {
    ServerText text;
    const auto t = Clock::now();
    text.feed("Welcome\n\rlogin: ", t);
    EXPECT_EQ(text.take(t), "Welcome\n");
    EXPECT_EQ(text.take(t + ServerText::PROMPT_WAIT / 2), "");
    EXPECT_EQ(text.take(t + ServerText::PROMPT_WAIT), "login: ");
    // The second half arrives before the wait is over and completes the line, so it comes out in
    // one piece and no part of it is handed over as a prompt.
    text.feed("<12> rnbqkbnr", t);
    text.feed(" pppppppp\n", t + ServerText::PROMPT_WAIT / 2);
    EXPECT_EQ(text.take(t + ServerText::PROMPT_WAIT), "<12> rnbqkbnr pppppppp\n");
}

TEST(ServerText, AnOverlongLineIsCutAndTheRestDropped) {
    ServerText text;
    const auto t = Clock::now();
    text.feed(std::string(1024 * 1024, 'x'), t);
    EXPECT_LE(text.held(), ServerText::MAX_LINE + 200);
    // "yyy" still belongs to the cut line and is dropped up to its newline; "next" starts a new
    // line and must survive.
    text.feed("yyy\nnext\n", t);
    const std::string out = text.take(t);
    EXPECT_EQ(out, std::string(ServerText::MAX_LINE, 'x') + "\n[bridge] A server line longer than "
                       + std::to_string(ServerText::MAX_LINE) + " bytes was cut there.\nnext\n");
}

TEST(ServerText, AFloodNobodyReadsIsBoundedAndTold) {
    ServerText text;
    const auto t = Clock::now();
    const std::string line(99, 'f');
    for (int i = 0; i < 50000; ++i) {
        text.feed(line + "\n", t);
        // Checked after each of the 50000 lines of 100 bytes, because the bound has to hold during
        // the flood, not only at its end.
        ASSERT_LE(text.held(), ServerText::MAX_HELD);
    }
    text.feed("the last line\n", t);
    const std::string out = text.take(t);
    // The notice leads and the newest line closes the output, so it is older text that gives way.
    EXPECT_EQ(out.rfind("[bridge] ", 0), 0u) << out.substr(0, 120);
    EXPECT_NE(out.find("bytes of server output were dropped"), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 14), "the last line\n");
    EXPECT_EQ(text.take(t), "");
}

}  // namespace
}  // namespace korvane::relaybridge
