// The bridge between the real relay and a loopback chess server with a scripted opponent:
// logins, whole games to their end, a lost connection, floods and bad input, a relay that
// sends faster than the server reads, and a program other than the relay knocking.

#include "relay/relay_connection.h"
#include "relay_bridge/relay_bridge.h"
#include "tests/relay/fake_host.h"
#include "tests/relay/test_bridge.h"
#include "tests/relay_bridge/fics_test_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace korvane::relaybridgetest {
namespace {

using relaybridge::BridgeEnd;
using relaybridge::RelayBridge;
using Clock = std::chrono::steady_clock;

// The tests also search for its first three characters on their own, so a new value needs the same
// change there, or the search for a leaked password would look for the wrong text.
constexpr const char* SECRET = "Zq7xW9pK";

// Three parties run side by side: the chess server on its own thread, the bridge on runner, and
// the relay on the test's thread, where it advances as until() calls its frame(). A test calls
// start(), acts through the relay or the server, then waits with until() or status() for a text, a
// board or the bridge's end.
class BridgeSession : public ::testing::Test {
protected:
    std::unique_ptr<FicsTestServer> server;
    std::unique_ptr<RelayBridge> bridge;
    std::thread runner;
    // Polled by the running bridge through the callback given to run(), so setting it from the
    // test's thread makes the bridge return.
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};
    // A plain field written on the runner thread just before ended is set. Read it after ended has
    // been seen true or the thread has been joined; earlier reads would race with the write.
    BridgeEnd end = BridgeEnd::Stopped;
    // Guards log, which the bridge's log callback appends to while the test may be reading it in
    // bridgeLog().
    std::mutex logMutex;
    std::vector<std::string> log;
    relaytest::FakeHost host;
    std::unique_ptr<relay::RelayConnection> relay;
    int serviceUnavailable = 0;      // answers the bridge refused with 503
    // Must be set before start(), which hands it to the server before the bridge knows the port to
    // connect to.
    bool silentServer      = false;  // the server says nothing from the first connection on

    // The order follows the ports: the server's port goes into the bridge's settings, and the
    // bridge's own port goes to the relay. A failed ASSERT in here returns from start() alone, and
    // the test body goes on.
    void start(ScriptedOpponent opponent = {}, int sendBuffer = 0) {
        server = std::make_unique<FicsTestServer>(std::move(opponent));
        server->setSilent(silentServer);
        server->addAccount("Someone", SECRET);
        relaybridge::BridgeSettings settings;
        settings.serverHost      = "127.0.0.1";
        settings.serverPort      = server->port();
        // Port 0 lets the system pick a free one, read back below with port(), so tests running at
        // the same time do not collide.
        settings.listenPort      = 0;
        // The relay lives in this test process, so its own pid is the one the bridge has to
        // accept. A request from a forked child has another pid and is answered 403.
        settings.clientPid       = ::getpid();
        settings.sendBufferBytes = sendBuffer;
        settings.log             = [this](const std::string& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        };
        // listen() comes before the thread and the relay: the port is known from here on, and a
        // failure ends start() before there is a thread to join.
        bridge = std::make_unique<RelayBridge>(settings);
        ASSERT_TRUE(bridge->listen()) << bridge->error();
        runner = std::thread([this] {
            end   = bridge->run([this] { return stop.load(); });
            ended = true;
        });

        host.platform          = "LinuxPlayer";
        host.fakeOs.programDir = "/usr/games/";
        host.fakeOs.files.insert("/usr/games/korvane-relay-bridge");
        os::PosixOsServices real;
        // The fake host passes requests on to real HTTP, so the relay talks to the bridge over a
        // real socket. The 503 answers are counted on the way, which is how a test learns that the
        // bridge's queue is full.
        host.fakeOs.http = [this, real](const os::HttpRequest& request) mutable {
            os::HttpResult result = real.httpGet(request);
            serviceUnavailable += result.status == 503 ? 1 : 0;
            return result;
        };
        relay                 = std::make_unique<relay::RelayConnection>(host);
        relay->bridgePort     = bridge->port();
        relay->inlineRequests = true;
        relay->readTimeoutMs  = 5000;
        relay->startUp();
        relay->ConnectServer("");
        relay->ConnectServer2();
    }

    // The runner uses the bridge, the log and the flags of this fixture, so it has to be joined
    // before they are destroyed. The joinable() check covers a start() that failed before the
    // thread, and a test that calls this by hand.
    void TearDown() override {
        stop = true;
        if (runner.joinable()) {
            runner.join();
        }
    }

    // Runs relay frames (a quarter second of its clock each, 10 ms apart) until `done`.
    bool until(const std::function<bool()>& done, double seconds = 15) {
        const auto limit = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < limit) {
            // The relay's clock runs much faster than real time: in the default 15 seconds there
            // is room for at most 1500 rounds of 10 ms, or 375 seconds of relay time.
            host.clock += 0.25;
            relay->frame();
            // Checked after the frame, so the condition sees what that frame delivered.
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    bool status(int wanted) {
        // Asks for the exact status after a frame, so one that comes and goes within a single
        // frame is missed.
        return until([&] { return relay->status == wanted; });
    }
    std::vector<std::string> lines() const { return host.sent("TcpAddMessage"); }
    // Searches everything shown since the start, not just new lines. A test waiting for an event
    // needs a text that has not appeared before.
    bool seen(const std::string& part) const {
        for (const std::string& line : lines()) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    int boards() const {
        int n = 0;
        for (const std::string& line : lines()) {
            // Tests for the prefix, so a line that merely mentions the marker further on is not
            // counted.
            n += line.rfind("<12> ", 0) == 0 ? 1 : 0;
        }
        return n;
    }
    // Plays the client's moves, each once the opponent's reply board has come.
    void playMoves(const std::vector<std::string>& moves) {
        for (const std::string& move : moves) {
            // A move normally brings two boards, the client's own and the reply, hence the + 2. A
            // mating move brings one board and no reply, so a result on the server ends the wait
            // as well.
            const int before = boards();
            relay->Movement(move);
            ASSERT_TRUE(until([&] { return boards() >= before + 2 || !server->result().empty(); }))
                << move;
        }
    }
    std::string bridgeLog() {
        std::lock_guard lock(logMutex);
        std::string all;
        for (const std::string& line : log) {
            all += line + "\n";
        }
        return all;
    }
};

// Three replies are enough for the four client moves e2e4, f1c4, d1h5 and h5f7: the last reply,
// g8f6, leaves f7 to the queen and the fourth move is mate.
ScriptedOpponent scholarsVictim() {
    ScriptedOpponent opponent;
    opponent.moves = {"e7e5", "b8c6", "g8f6"};
    return opponent;
}

TEST_F(BridgeSession, AGuestPlaysAWholeGameToMate) {
    start(scholarsVictim());
    ASSERT_TRUE(status(21)) << "the guest logs in and answers the 15 minute seek";
    EXPECT_EQ(host.sent("TcpOurColor"), std::vector<std::string>{"white"});
    EXPECT_TRUE(seen("Creating: GuestABCD (++++) Slowmover (1520) unrated blitz 15 0"));
    // With White the client gets the opening board and nothing more until it moves.
    EXPECT_EQ(boards(), 1);
    playMoves({"e2e4", "f1c4", "d1h5", "h5f7"});
    ASSERT_TRUE(until(
        [&] { return seen("{Game 42 (GuestABCD vs. Slowmover) Slowmover checkmated} 1-0"); }));
    EXPECT_EQ(server->result(), "1-0");
    EXPECT_TRUE(
        seen("<12> r-bqkb-r pppp-Qpp --n--n-- ----p--- --B-P--- -------- PPPP-PPP RNB-K-NR B"));
    const std::vector<std::string> expected = {
        "guest",         "",           "set silence 1", "set shout 0", "set kibitz 0", "set tell 0",
        "set chanoff 1", "set echo 1", "play 12",       "e2e4",        "f1c4",         "d1h5",
        "h5f7"};
    std::vector<std::string> got = server->received();
    // Empty lines come in numbers that depend on timing, so they are taken out of both lists. What
    // remains must match in content and order.
    std::erase(got, std::string());  // the relay's empty poll lines after login
    std::vector<std::string> wanted = expected;
    std::erase(wanted, std::string());
    EXPECT_EQ(got, wanted);
    for (const std::string& line : lines()) {
        // The server ends its lines with a newline and then a carriage return, and the second must
        // not reach the client's text, nor may a telnet 255 byte.
        EXPECT_EQ(line.find_first_of("\r\xFF"), std::string::npos) << line;
    }
}

TEST_F(BridgeSession, ARegisteredUserLogsInAndResignsWithoutThePasswordShownOrLogged) {
    start();
    // Set after start() but before status() runs the first frame.
    relay->login    = "Someone";
    relay->password = SECRET;
    ASSERT_TRUE(status(21));
    EXPECT_TRUE(seen("**** Starting FICS session as Someone ****"));
    // The count compares whole lines, so the password must arrive unchanged, and exactly once.
    EXPECT_EQ(server->countReceived(SECRET), 1u);
    relay->SendLinesOUT("resign");
    ASSERT_TRUE(until([&] { return seen("Someone resigns} 0-1"); }));
    EXPECT_EQ(server->result(), "0-1");
    for (const std::string& line : lines()) {
        EXPECT_EQ(line.find("Zq7"), std::string::npos);
    }
    EXPECT_EQ(bridgeLog().find("Zq7"), std::string::npos) << bridgeLog();
}

TEST_F(BridgeSession, ADrawOfferIsAcceptedAndTheBlackSideMovesSecond) {
    ScriptedOpponent opponent = scholarsVictim();
    opponent.colour           = "white";
    opponent.moves            = {"d2d4"};
    opponent.acceptsDraw      = true;
    start(opponent);
    ASSERT_TRUE(status(21));
    EXPECT_EQ(host.sent("TcpOurColor"), std::vector<std::string>{"black"});
    // The opponent is White, so the opening board is followed at once by a second one showing
    // d2d4.
    ASSERT_TRUE(until([&] { return boards() == 2; })) << "the opponent opened";
    // The script holds one move, so the reply to d7d5 is the first legal move the server finds.
    playMoves({"d7d5"});
    relay->SendLinesOUT("draw");
    ASSERT_TRUE(until([&] { return seen("Game drawn by mutual agreement} 1/2-1/2"); }));
}

TEST_F(BridgeSession, ALostConnectionIsToldAndEndsTheBridge) {
    start();
    ASSERT_TRUE(status(21));
    // Closes the socket from the server's side, without a goodbye text.
    server->drop();
    ASSERT_TRUE(until([&] { return seen("[bridge] The chess server closed the connection."); }));
    ASSERT_TRUE(until([&] { return ended.load(); }, 5));
    EXPECT_EQ(end, BridgeEnd::ServerEnded);
}

TEST_F(BridgeSession, AServerThatCannotBeReachedIsTold) {
    start();
    // Stops and joins the first bridge, whose object is replaced below; the relay stays as it is
    // and is pointed at the new port.
    TearDown();
    // A second bridge towards a port where nothing listens.
    const int closed = relaytest::closedPort();
    relaybridge::BridgeSettings settings;
    settings.serverHost = "127.0.0.1";
    settings.serverPort = closed;
    settings.listenPort = 0;
    settings.clientPid  = ::getpid();
    settings.log        = [](const std::string&) {};
    // TearDown() left stop set, and the new bridge would be told to stop on its first check. ended
    // is reset too, so that it speaks of the second run.
    stop                = false;
    ended               = false;
    bridge              = std::make_unique<RelayBridge>(settings);
    ASSERT_TRUE(bridge->listen());
    runner            = std::thread([this] {
        end   = bridge->run([this] { return stop.load(); });
        ended = true;
    });
    relay->bridgePort = bridge->port();
    ASSERT_TRUE(until([&] { return seen("[bridge] Cannot reach the chess server"); }));
    ASSERT_TRUE(until([&] { return ended.load(); }, 5));
    EXPECT_EQ(end, BridgeEnd::ServerEnded);
}

TEST_F(BridgeSession, AFloodOfServerLinesKeepsMemoryBoundedAndIsTold) {
    start();
    ASSERT_TRUE(status(9));
    std::string flood;
    for (int i = 0; i < 40000; ++i) {
        // send() passes bytes through unchanged, so the line ending is written out here. The 40000
        // lines come to about 3.9 million bytes.
        flood += "Flood line " + std::to_string(i) + std::string(80, '.') + "\n\r";
    }
    server->send(flood);
    std::size_t most = 0;
    const auto limit = Clock::now() + std::chrono::seconds(3);
    // No relay frames run in this loop, so nothing is fetched and the bridge has to hold the flood
    // by itself. The loop ends at half the limit or after three seconds, and the pause below lets
    // the rest arrive.
    while (Clock::now() < limit && most < relaybridge::ServerText::MAX_HELD / 2) {
        most = std::max(most, bridge->link()->heldForRelay());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    most = std::max(most, bridge->link()->heldForRelay());
    // The bound leaves room for one more line on top of the held text.
    EXPECT_LE(most, relaybridge::ServerText::MAX_HELD + relaybridge::ServerText::MAX_LINE);
    server->send("after the flood\n\r");
    ASSERT_TRUE(until([&] { return seen("after the flood"); }, 30));
    EXPECT_TRUE(seen("bytes of server output were dropped"));
    // The last flood line must survive: what gets dropped is older output.
    EXPECT_TRUE(seen("Flood line 39999"));
}

TEST_F(BridgeSession, GarbageHugeLinesAndBadBoardLinesLeaveTheSessionWorking) {
    start(scholarsVictim());
    ASSERT_TRUE(status(21));
    std::string garbage;
    for (int i = 0; i < 65536; ++i) {
        // 7919 is odd, so 256 steps in a row give each byte value once, starting 0, 239, 222. The
        // text therefore holds newlines, zero bytes and the telnet 255 as well.
        garbage += static_cast<char>((i * 7919) % 256);
    }
    server->send(garbage + "\n\r");
    server->send(std::string(1024 * 1024, 'L') + "\n\r");
    // Three broken board lines: one cut short, one with the marker alone, and one with a 500-digit
    // field.
    server->send("<12> rnbqkbnr ppp\n\r<12>\n\r<12> " + std::string(500, '9') + "\n\r");
    server->send("still here\n\r");
    ASSERT_TRUE(until([&] { return seen("still here"); }));
    EXPECT_TRUE(seen("bytes was cut there."));
    const std::vector<std::string> forwarded = lines();
    // The first message is the relay's own start text.
    for (const std::string& line : std::vector(forwarded.begin() + 1, forwarded.end())) {
        // The last character of a message is left out of this check, and the length limit below
        // allows one extra for it.
        for (const char c : line.substr(0, line.size() - 1)) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // would count as control characters.
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\t') << int(c);
        }
        EXPECT_LE(line.size(), relaybridge::ServerText::MAX_LINE + 1);
    }
    // Taken after the garbage, so that broken board lines counted by boards() do not disturb the
    // sum.
    const int before = boards();
    playMoves({"e2e4"});
    EXPECT_EQ(boards(), before + 2) << "the game goes on after the garbage";
}

TEST_F(BridgeSession, ASilentServerLeavesTheRelayWaitingUntilItSaysGoodbye) {
    // Silent before the bridge connects: set after the start, a login prompt could slip
    // through first and move the relay on.
    silentServer = true;
    start();
    // Never satisfied on purpose: it just runs frames for a second, to show that the relay stays
    // in its status.
    until([] { return false; }, 1);
    EXPECT_EQ(relay->status, 2);
    EXPECT_FALSE(ended.load());
    relay->applicationExit();
    ASSERT_TRUE(until([&] { return ended.load(); }, 5));
    EXPECT_EQ(end, BridgeEnd::ExitLine);
}

TEST_F(BridgeSession, TheExitLineSaysGoodbyeToTheServer) {
    start();
    ASSERT_TRUE(status(9));
    relay->applicationExit();
    ASSERT_TRUE(until([&] { return ended.load(); }, 5));
    EXPECT_EQ(end, BridgeEnd::ExitLine);
    // The server reads on a thread of its own: the goodbye may reach it after the bridge
    // has ended.
    until([&] { return server->countReceived("quit") > 0; }, 5);
    EXPECT_EQ(server->countReceived("quit"), 1u);
    // The exit line is meant for the bridge, which must send quit in its place and not pass it on.
    EXPECT_EQ(server->countReceived("EXIT_FICSCALL"), 0u);
}

TEST_F(BridgeSession, LinesFasterThanTheServerReadsWaitAndArriveInOrder) {
    // A small send buffer here and the server's small receive buffer leave the kernel little room,
    // so unread lines soon pile up in the bridge's own queue.
    start({}, 4096);
    ASSERT_TRUE(status(9));
    server->setReading(false);
    std::vector<std::string> sent;
    for (int i = 0; i < 400; ++i) {
        // Each line has 914 to 916 bytes, about 366000 together. The number in it makes lost,
        // doubled or swapped lines show in the comparison at the end.
        sent.push_back("tell nobody " + std::to_string(i) + " " + std::string(900, 'm'));
        relay->SendLinesOUT("CMD: " + sent.back());
    }
    std::size_t most = 0;
    ASSERT_TRUE(until([&] {
        most = std::max(most, bridge->link()->queuedForServer());
        return serviceUnavailable > 0;
    })) << "the bridge refuses lines once its queue is full";
    EXPECT_LE(most, relaybridge::ServerLink::MAX_QUEUED_BYTES);
    server->setReading(true);
    // A refused line has to be sent again until it is taken, so the last one arriving does not
    // prove enough; the full list is compared below.
    ASSERT_TRUE(until([&] { return server->countReceived(sent.back()) == 1; }, 60));
    std::vector<std::string> got;
    for (const std::string& line : server->received()) {
        if (line.rfind("tell nobody ", 0) == 0) {
            got.push_back(line);
        }
    }
    EXPECT_EQ(got, sent);
}

// A GET from another process: its status line's code, or -1.
int requestFromAnotherProcess(int port) {
    // The child of a process with several threads may use just async-signal-safe calls before it
    // ends, so it sticks to plain socket calls and a buffer on the stack. It leaves with _exit,
    // which skips the parent's exit handlers and test output.
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family      = AF_INET;
        address.sin_port        = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::_exit(1);
        }
        const char request[] =
            "GET /IN_BUFFER.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        if (::write(fd, request, sizeof request - 1) < 0) {
            ::_exit(1);
        }
        // Zeroed and read one byte short, so the text stays terminated. In "HTTP/1.1 403" the code
        // starts at offset 9.
        char answer[64] = {};
        const ssize_t n = ::read(fd, answer, sizeof answer - 1);
        ::_exit(n > 12 && std::string_view(answer).substr(9, 3) == "403" ? 0 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 0 means the answer was 403, 1 that connecting or writing failed, 2 another answer or none,
    // and -1 that the child did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(BridgeSession, AnotherProgramOnThePortIsRefusedAndTheRelayServed) {
    start();
    ASSERT_TRUE(status(9));
    // The test's thread blocks until the child has ended; the bridge can answer meanwhile because
    // it runs on runner.
    EXPECT_EQ(requestFromAnotherProcess(bridge->port()), 0) << "answered 403";
    EXPECT_GE(bridge->refusedRequests(), 1u);
    const std::size_t linesBefore = lines().size();
    server->send("for the relay only\n\r");
    ASSERT_TRUE(until([&] { return seen("for the relay only"); }));
    EXPECT_GT(lines().size(), linesBefore);
}

TEST(RelayBridgePort, ATakenPortIsRefusedClearly) {
    relaybridge::BridgeSettings settings;
    settings.listenPort = 0;
    settings.log        = [](const std::string&) {};
    RelayBridge first(settings);
    // Neither bridge is run: listening alone is enough to hold the port.
    ASSERT_TRUE(first.listen());
    settings.listenPort = first.port();
    RelayBridge second(settings);
    EXPECT_FALSE(second.listen()) << "a second bridge must not share the port";
    EXPECT_EQ(second.error(), "cannot listen on 127.0.0.1:" + std::to_string(first.port())
                                  + ": the port is already in use");
}

}  // namespace
}  // namespace korvane::relaybridgetest
