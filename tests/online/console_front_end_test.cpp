// The console front-end on the headless engine: typed lines become the relay's
// operations, and the relay's reports are printed.

#include "apps/online/console_front_end.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace korvane::online {
namespace {

// The defaulted comparison lets a test check a whole list of calls, order included, at once.
struct Call {
    std::string operation;
    std::string argument;
    bool operator==(const Call&) const = default;
};

// Stands in for the relay and records what it is asked to do.
class RecordingRelay : public platform::Component {
public:
    std::vector<Call> calls;
    void awake() override {
        for (const char* op : {"ConnectServer", "ConnectServer2", "SendLinesOUT", "Movement",
                               "StartNextGame", "AutoMode"}) {
            // op is captured by value; it points to a string literal, so it stays valid after the
            // loop ends.
            addTextOperation(op, [this, op](const std::string& a) { calls.push_back({op, a}); });
        }
    }
};

class ConsoleFrontEndTest : public ::testing::Test {
protected:
    platform::TestHarness harness;
    std::FILE* sink        = std::tmpfile();
    ConsoleFrontEnd* front = nullptr;
    RecordingRelay* relay  = nullptr;

    void SetUp() override {
        // The scene's builder fills front and relay, so the tests can use them only after the load
        // below. Script2 is the name the tests address their messages to.
        harness.registerScene("Online", [this](platform::Scene& scene) {
            front      = &scene.createObject("Script2").addComponent<ConsoleFrontEnd>();
            front->out = sink;
            relay      = &scene.createObject("Relay").addComponent<RecordingRelay>();
        });
        harness.load("Online");
        harness.step();
    }
    void TearDown() override { std::fclose(sink); }

    // Returns what has been printed since the test began. The flush moves buffered output into the
    // file before the rewind, and reading up to EOF leaves the position at the end for later
    // output.
    std::string printed() {
        std::fflush(sink);
        std::rewind(sink);
        std::string text;
        for (int c; (c = std::fgetc(sink)) != EOF;) {
            text += static_cast<char>(c);
        }
        return text;
    }
};

TEST_F(ConsoleFrontEndTest, TypedLinesBecomeRelayOperations) {
    for (const char* line :
         {"/move e2e4", "/next", "/auto off", "/auto on", "/now", "CMD: who", "resign", "/bogus"}) {
        front->inbox.push_back(line);
    }
    // One step must serve all eight lines in order. The unknown command causes no relay call,
    // which leaves seven; lines without a slash pass unchanged to SendLinesOUT.
    harness.step();
    const std::vector<Call> expected{{"Movement", "e2e4"},      {"StartNextGame", ""},
                                     {"AutoMode", "OFF"},       {"AutoMode", "ON"},
                                     {"ConnectServer2", ""},    {"SendLinesOUT", "CMD: who"},
                                     {"SendLinesOUT", "resign"}};
    EXPECT_EQ(relay->calls, expected);
    EXPECT_NE(printed().find("Commands:"), std::string::npos) << "an unknown command shows help";
}

TEST_F(ConsoleFrontEndTest, AccessConnectsOnceAndReportsArePrinted) {
    auto& scene = harness.scene();
    scene.sendMessage("Script2", "TcpAccess", "YES");
    scene.sendMessage("Script2", "TcpAccess", "YES");
    scene.sendMessage("Script2", "TcpStatus", "9");
    scene.sendMessage("Script2", "TcpStatus", "9");
    scene.sendMessage("Script2", "TcpAddMessage", "fics% \n");
    scene.sendMessage("Script2", "TcpOurColor", "black");
    // No step has run since the messages were sent, so they act at once. The second YES must not
    // connect again.
    EXPECT_EQ(relay->calls, (std::vector<Call>{{"ConnectServer", ""}}));
    const std::string text = printed();
    EXPECT_EQ(text.find("[status 9"), text.rfind("[status 9")) << "a status is printed on change";
    EXPECT_NE(text.find("fics% \n"), std::string::npos);
    EXPECT_NE(text.find("you play black"), std::string::npos);

    scene.sendMessage("Script2", "TcpAccess", "NO");
    EXPECT_TRUE(harness.engine().app().quitRequested());
}

TEST_F(ConsoleFrontEndTest, PasswordEchoedByTheServerIsPrintedMasked) {
    front->password = "se cret";
    // The password appears twice and contains a space, so each occurrence has to be replaced as a
    // whole. Its seven characters become eight stars: the mask is not one star per character.
    harness.scene().sendMessage("Script2", "TcpAddMessage", "Bad password: se cret, se cret\n");
    const std::string text = printed();
    EXPECT_EQ(text.find("se cret"), std::string::npos) << text;
    EXPECT_NE(text.find("Bad password: ********, ********"), std::string::npos) << text;
}

TEST(ConsoleHelp, ReachesAPipeAtOnce) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::FILE* writer = ::fdopen(ends[1], "w");
    ASSERT_NE(writer, nullptr);
    std::setvbuf(writer, nullptr, _IOFBF, 1 << 16);  // a pipe's stream is fully buffered
    ConsoleFrontEnd::printHelp(writer);
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    // The pipe is read before writer is closed, since closing flushes the text and would hide a
    // missing flush. With O_NONBLOCK an empty pipe makes read return -1 instead of blocking.
    char chunk[64];
    EXPECT_GT(::read(ends[0], chunk, sizeof chunk), 0) << "the help waits in a buffer";
    // Also closes ends[1], which fdopen handed to the stream.
    std::fclose(writer);
    ::close(ends[0]);
}

}  // namespace
}  // namespace korvane::online
