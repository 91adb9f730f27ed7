// Whole sessions of the relay against the real HTTP test bridge on 127.0.0.1, with the
// platform name, clock, file check and program launcher injected.

#include "relay/relay_connection.h"
#include "tests/relay/fake_host.h"
#include "tests/relay/test_bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace korvane::relaytest {
namespace {

using relay::RelayConnection;

// Answers from the bridge thread may be slow on a loaded machine (sanitizers, parallel
// tests); only the hanging-bridge test relies on a short timeout.
constexpr int GENEROUS_TIMEOUT_MS = 5000;

// A relay that found its bridge program and talks to `bridge`.
class RelaySession {
public:
    // Declared before relay, which is constructed from it: members are built in declaration order,
    // so swapping the two would hand relay a host that does not exist yet.
    FakeHost host;
    RelayConnection relay{host};

    explicit RelaySession(int port) {
        host.fakeOs.files.insert("Drovadir\\Drovalink.exe");
        // Requests then run inside frame(), so a test can check the status right after each call.
        // The flooding test leaves this unset to exercise the worker.
        relay.inlineRequests = true;
        relay.bridgePort     = port;
        relay.readTimeoutMs  = GENEROUS_TIMEOUT_MS;
        relay.startUp();
        relay.ConnectServer("");
        host.clock = 4.1;
        relay.frame();  // the start-up wait is over: status 2 and the first poll
    }

    void poll(int times = 1) {
        for (int i = 0; i < times; ++i) {
            // Polling depends on the injected clock, so no real time has to pass. From the 4.1
            // left by the constructor, poll(3) runs frames at 4.31, 4.52 and 4.73.
            host.clock += 0.21;
            relay.frame();
        }
    }
};

// The order matters: the first test compares these lines with what the bridge received. "set echo
// 1" must stay last, because the demonstration server offers its seeks in the reply to it.
std::vector<std::string> setupCommands() {
    return {"set silence 1", "set shout 0",   "set kibitz 0",
            "set tell 0",    "set chanoff 1", "set echo 1"};
}

TEST(RelaySession, GuestPlaysAFifteenMinuteGameAndLeaves) {
    TestBridge bridge(demonstrationServer());
    ASSERT_TRUE(bridge.listening());
    RelaySession s(bridge.port());
    // Each frame reads one server answer and reacts to it, so the statuses below rise one poll at
    // a time. The constructor's frame has already read the greeting and sent "guest".
    EXPECT_EQ(s.relay.status, 5) << "login prompt seen and the guest name sent";
    s.poll();
    EXPECT_EQ(s.relay.login, "GuestABCD");
    EXPECT_EQ(s.relay.status, 7);
    s.poll();
    EXPECT_EQ(s.relay.status, 9);
    s.poll();
    EXPECT_EQ(s.relay.status, 11) << "the 15 minute seek was answered, the 5 minute one not";
    s.poll();
    EXPECT_EQ(s.relay.status, 21);
    // The "Creating:" line names the guest first, which makes it white. In the refused-seek test
    // the opponent is named first and the guest is black.
    EXPECT_EQ(s.host.sent("TcpOurColor"), std::vector<std::string>{"white"});

    s.relay.Movement("e2e4");
    s.poll(3);
    s.relay.SendLinesOUT("resign");
    // No poll separates "resign" from the exit, so the list below also checks that the resignation
    // still reaches the bridge, ahead of EXIT_FICSCALL.
    s.relay.applicationExit();

    // The empty string is the return key that confirms the guest name. With six set-up commands
    // and four later lines the list has twelve entries, and it is compared as a whole, so a
    // repeated, lost or reordered line fails the test.
    std::vector<std::string> expected{"guest", ""};
    for (const auto& c : setupCommands()) {
        expected.push_back(c);
    }
    for (const char* l : {"play 12", "e2e4", "resign", "EXIT_FICSCALL"}) {
        expected.push_back(l);
    }
    EXPECT_EQ(bridge.received(), expected);
    EXPECT_TRUE(bridge.exitRequested());

    const auto shown = s.host.sent("TcpAddMessage");
    const auto has   = [&](const std::string& text) {
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    };
    EXPECT_TRUE(has("login: \n")) << "the prompt without a final line feed is a line";
    EXPECT_TRUE(has("Game 42: Slowmover moves: e7e5\n"));
    const auto statuses = s.host.sent("TcpStatus");
    EXPECT_EQ(statuses.front(), "1");
    // Neither the resignation nor the exit reports a further status, so the last one is still that
    // of the running game.
    EXPECT_EQ(statuses.back(), "21");
}

TEST(RelaySession, RegisteredUserLogsInWithThePasswordSetting) {
    ScriptedServer server = demonstrationServer();
    TestBridge bridge(std::move(server));
    FakeHost host;
    host.fakeOs.files.insert("Drovadir\\Drovalink.exe");
    RelayConnection relay(host);
    relay.inlineRequests = true;
    relay.login          = "Korvanist";
    // Each special character would damage a query that is not encoded: '&' would start a second
    // parameter, the space would end the request target, and a bare "%41" would arrive as "A".
    relay.password       = "se cret&OUT_BUFFER=x%41\r";
    relay.bridgePort     = bridge.port();
    relay.readTimeoutMs  = GENEROUS_TIMEOUT_MS;
    relay.startUp();
    relay.ConnectServer2();
    // Three frames, at 0.25, 0.5 and 0.75, cover the whole login: the name goes out at the login
    // prompt, the password at its prompt, and the session start brings status 9.
    for (int i = 1; i <= 3; ++i) {
        host.clock = i * 0.25;
        relay.frame();
    }
    EXPECT_EQ(relay.status, 9);
    const auto received = bridge.received();
    // Stops the test here if the login stalled, since the next checks index the first two entries.
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[0], "Korvanist");
    EXPECT_EQ(received[1], relay.password) << "the password arrives unchanged as one line";
    // These targets are recorded before decoding, so they show what the relay really put on the
    // wire.
    for (const auto& target : bridge.targets()) {
        EXPECT_EQ(target.find_first_of(" &\r\n#"), std::string::npos) << target;
    }
    // Nothing reported to the host may reveal the password, whatever the message is called.
    for (const auto& m : host.messages) {
        EXPECT_EQ(m.argument.find("se cret"), std::string::npos) << m.name;
    }
}

TEST(RelaySession, RefusedSeekAndTheNextGameAsBlack) {
    // This server has no rules for the set-up commands. They are recorded without a reply, and the
    // relay must reach status 9 all the same.
    ScriptedServer server;
    server.on("play 12", "Sorry, that seek is not available.\n");
    server.on("play 13", "Creating: Seeker (1500) GuestABCD (++++) unrated blitz 10 0\n"
                         "{Game 9 (Seeker vs. GuestABCD) Creating unrated blitz match.}\n");
    TestBridge bridge(std::move(server));
    RelaySession s(bridge.port());
    s.poll(2);
    ASSERT_EQ(s.relay.status, 9);
    bridge.say("A (1500) seeking 15 0 unrated blitz (\"play 12\" to respond)\n");
    // The first poll reads the seek and sends "play 12"; the second reads the refusal, which takes
    // the relay back to 9, ready for another seek.
    s.poll(2);
    EXPECT_EQ(s.relay.status, 9) << "refused";
    bridge.say("B (1500) seeking 10 0 unrated blitz (\"play 13\" to respond)\n");
    s.poll(2);
    EXPECT_EQ(s.relay.status, 21);
    EXPECT_EQ(s.host.sent("TcpOurColor"), std::vector<std::string>{"black"});
}

TEST(RelaySession, BridgeDownIsRetriedAfterABackOff) {
    FakeHost host;
    host.fakeOs.files.insert("Drovadir\\Drovalink.exe");
    RelayConnection relay(host);
    relay.inlineRequests = true;
    // Nothing listens there, so each attempt fails without an answer.
    relay.bridgePort     = closedPort();
    relay.startUp();
    relay.ConnectServer2();
    for (int i = 1; i <= 60; ++i) {  // one second of frames
        host.clock = 1 + i / 60.0;
        relay.frame();
    }
    // The requests are counted on the host's side, as there is no bridge to record them. One
    // request per frame would give 60; two to five show that the relay keeps trying but waits in
    // between.
    EXPECT_GE(host.fakeOs.requestTargets.size(), 2u);
    EXPECT_LE(host.fakeOs.requestTargets.size(), 5u);
    // A failed poll leaves lastUpdate alone, although the clock has run to 2.0 by now.
    EXPECT_EQ(relay.lastUpdate, 0);
    EXPECT_TRUE(host.sent("TcpStatus").empty());
    EXPECT_EQ(relay.status, 2);
}

TEST(RelaySession, ErrorAnswersAbandonThePollAndCutBodiesReadAsEmpty) {
    TestBridge bridge(ScriptedServer("login:\n"));
    FakeHost host;
    host.fakeOs.files.insert("Drovadir\\Drovalink.exe");
    RelayConnection relay(host);
    relay.inlineRequests = true;
    relay.bridgePort     = bridge.port();
    relay.readTimeoutMs  = GENEROUS_TIMEOUT_MS;
    relay.startUp();
    relay.ConnectServer2();

    // In this mode the bridge answers before it touches the scripted server, so the greeting is
    // still waiting for the next poll.
    bridge.setMode(TestBridge::Mode::ErrorStatus);
    host.clock = 1;
    relay.frame();
    EXPECT_EQ(relay.lastUpdate, 0);
    EXPECT_EQ(relay.status, 2);

    bridge.setMode(TestBridge::Mode::CutBody);
    host.clock = 2;
    relay.frame();
    EXPECT_EQ(relay.lastUpdate, 2) << "the poll goes on with an empty text";
    EXPECT_EQ(relay.status, 2);
    // The acknowledgement and "login:" did arrive whole: the header announces 97 bytes of body and
    // 65 are sent. The relay must therefore drop the text because of its length and not act on the
    // prompt.
    EXPECT_TRUE(host.sent("TcpAddMessage").empty());
}

TEST(RelaySession, HangingBridgeIsAbandonedWithinItsTimeouts) {
    TestBridge bridge(ScriptedServer("login:\n"));
    bridge.setMode(TestBridge::Mode::Hang);
    FakeHost host;
    host.fakeOs.files.insert("Drovadir\\Drovalink.exe");
    RelayConnection relay(host);
    relay.inlineRequests = true;
    relay.bridgePort     = bridge.port();
    // Short, because this test really waits for the timeout to run out.
    relay.readTimeoutMs  = 200;
    relay.startUp();
    relay.ConnectServer2();
    host.clock         = 1;
    // The wait on the socket takes real time, which the injected clock does not show.
    const auto started = std::chrono::steady_clock::now();
    relay.frame();
    const auto waited = std::chrono::steady_clock::now() - started;
    // The limit lies below the 5 seconds for which the bridge holds a connection, so passing means
    // that the relay gave up by itself.
    EXPECT_LT(waited, std::chrono::seconds(3)) << "the frame is not held by the bridge";
    EXPECT_EQ(relay.lastUpdate, 0);

    bridge.setMode(TestBridge::Mode::Normal);
    relay.readTimeoutMs = GENEROUS_TIMEOUT_MS;
    host.clock          = 1.25;
    relay.frame();
    // The hung request never reached the scripted server, so its greeting is still there to be
    // read now.
    EXPECT_EQ(relay.status, 5) << "after the back-off the relay polls again and goes on";
}

// The relay on its worker against a bridge that floods every read and never answers a
// write, driven at 60 frames a second in real time.
TEST(RelaySession, FloodingBridgeThatNeverTakesWritesLeavesTheFrameLoopFree) {
    using Clock = std::chrono::steady_clock;
    TestBridge bridge(demonstrationServer());
    FakeHost host;
    host.fakeOs.files.insert("Drovadir\\Drovalink.exe");
    RelayConnection relay(host);
    relay.bridgePort = bridge.port();
    relay.startUp();
    relay.ConnectServer2();
    const auto started = Clock::now();
    Clock::duration longestFrame{};
    // Runs frames until `done` holds or the time is up, so a caller must check afterwards which of
    // the two happened. The injected clock follows real time here, because the worker and the
    // bridge do too.
    auto runFor = [&](double seconds, const std::function<bool()>& done) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < until && !done()) {
            host.clock            = std::chrono::duration<double>(Clock::now() - started).count();
            const auto frameStart = Clock::now();
            relay.frame();
            // Measures frame() alone; the sleep below is left out.
            longestFrame = std::max(longestFrame, Clock::now() - frameStart);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    };
    runFor(20, [&] { return relay.status == 7; });
    ASSERT_EQ(relay.status, 7) << "logged in as a guest";
    // Switched after the login, which needs its writes answered. From here on no write gets a
    // reply.
    bridge.setMode(TestBridge::Mode::FloodHangWrites);
    runFor(1.5, [] { return false; });

    EXPECT_EQ(relay.status, 9) << "the set-up went into the queue once and the login moved on";
    const auto& queued = relay.unsentLines();
    // A second copy would mean that later polls queued the set-up again while the first was stuck.
    EXPECT_LE(std::count(queued.begin(), queued.end(), "set silence 1"), 1);
    // The login talk is far shorter than 200 lines, so this count needs at least one flooded read
    // to have been shown.
    EXPECT_GT(host.sent("TcpAddMessage").size(), static_cast<std::size_t>(TestBridge::FLOOD_LINES));
    EXPECT_LT(longestFrame, std::chrono::milliseconds(250))
        << "a frame hands requests over and never waits for the bridge";

    const auto exitStart = Clock::now();
    // The bridge still leaves writes unanswered, so the exit cannot wait for an acknowledgement
    // without a limit. The extra second allows for a loaded machine.
    relay.applicationExit();
    EXPECT_LT(Clock::now() - exitStart,
              std::chrono::milliseconds(RelayConnection::EXIT_WAIT_MS + 1000));
}

}  // namespace
}  // namespace korvane::relaytest
