// The console front-end with the real relay on its worker, against a bridge that floods
// every read and never answers a write: typed commands are still served.

#include "apps/online/console_front_end.h"
#include "platform/headless.h"
#include "relay/ch_socket.h"
#include "tests/relay/fake_host.h"
#include "tests/relay/test_bridge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <thread>

namespace korvane::online {
namespace {

using relaytest::TestBridge;

// Runs frames for a second against a bridge that floods reads and hangs writes, timing each one,
// then quits through the inbox and times the shutdown. Blocking on the bridge would show up as a
// long frame or a late exit.
TEST(ConsoleWithRelay, QuitIsServedWhileTheBridgeFloodsAndHangs) {
    using Clock = std::chrono::steady_clock;
    TestBridge bridge(relaytest::ScriptedServer("login:\n"));
    bridge.setMode(TestBridge::Mode::FloodHangWrites);
    relaytest::FakeOs os;
    os.files.insert("Drovadir\\Drovalink.exe");
    std::FILE* sink         = std::tmpfile();
    // Both pointers are filled in while the scene is built and belong to the scene, so they must
    // not be used after the harness is reset.
    ConsoleFrontEnd* front  = nullptr;
    relay::Ch_socket* relay = nullptr;
    // Held by pointer so that the test can end the engine itself and time it. The fake system and
    // the bridge are declared earlier and outlive it.
    auto harness            = std::make_unique<platform::TestHarness>();
    harness->engine().app().setPlatformName("WindowsPlayer");
    harness->registerScene("Online", [&](platform::Scene& scene) {
        front             = &scene.createObject("Script2").addComponent<ConsoleFrontEnd>();
        front->out        = sink;
        relay             = &scene.createObject("Relay").addComponent<relay::Ch_socket>(&os);
        relay->bridgePort = bridge.port();
    });
    harness->load("Online");
    front->inbox.push_back("/now");
    Clock::duration longestFrame{};
    const auto until = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < until) {
        const auto frameStart = Clock::now();
        harness->step();
        // The sleep comes after the measurement, so the figure holds the time spent in the step
        // alone.
        longestFrame = std::max(longestFrame, Clock::now() - frameStart);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    // Without requests reaching the bridge the frame times would prove nothing.
    EXPECT_GT(bridge.requestCount(), 0u);
    front->inbox.push_back("/quit");
    // A single frame has to be enough to take the command from the inbox.
    harness->step();
    EXPECT_TRUE(harness->engine().app().quitRequested());
    EXPECT_LT(longestFrame, std::chrono::milliseconds(250));
    // Ending the engine is the application's end: the exit line gets a bounded wait.
    const auto exitStart = Clock::now();
    harness.reset();
    EXPECT_LT(Clock::now() - exitStart,
              std::chrono::milliseconds(relay::RelayConnection::EXIT_WAIT_MS + 1000));
    // The front end writes to this stream, so it is closed after the harness has gone.
    std::fclose(sink);
}

// Reads back what was written to a stream open for both. The flush and rewind are needed between
// writing and reading, and the character stays an int so that EOF differs from a real byte.
std::string contents(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        text += static_cast<char>(c);
    }
    return text;
}

// A registered login whose server echoes the password back, split across two reads at
// every point: the console never prints any part of it that tells anything.
TEST(ConsoleWithRelay, APasswordEchoSplitAcrossReadsIsMaskedAtEverySplit) {
    const std::string secret = "Zq7xW9pK";
    // Both ends are included: at 0 and at the full length the password arrives whole in one read,
    // while at 3 it comes as three characters and then five.
    for (std::size_t split = 0; split <= secret.size(); ++split) {
        std::deque<std::string> reads = {
            "login: ", "\n\"someone\" is a registered name.\npassword: ",
            "\nYour password was " + secret.substr(0, split), secret.substr(split) + "\nfics% "};
        relaytest::FakeOs os;
        os.files.insert("Drovadir\\Drovalink.exe");
        // Each read of the input buffer takes the next text from the queue. Other requests, and
        // reads after the queue is empty, succeed with an empty body.
        os.http = [&reads](const os::HttpRequest& request) {
            os::HttpResult result;
            result.ok = true;
            if (request.target == "/IN_BUFFER.txt" && !reads.empty()) {
                result.body = reads.front();
                reads.pop_front();
            }
            return result;
        };
        std::FILE* sink = std::tmpfile();
        {
            platform::TestHarness harness;
            harness.engine().app().setPlatformName("WindowsPlayer");
            relay::Ch_socket* relay = nullptr;
            harness.registerScene("Online", [&](platform::Scene& scene) {
                auto& front     = scene.createObject("Script2").addComponent<ConsoleFrontEnd>();
                front.out       = sink;
                front.password  = secret;
                relay           = &scene.createObject("Relay").addComponent<relay::Ch_socket>(&os);
                relay->login    = "someone";
                relay->password = secret;
                relay->inlineRequests = true;
            });
            harness.load("Online");
            harness.step();
            harness.scene().sendMessage("Relay", "ConnectServer2", "");
            harness.stepSeconds(3);
            // The queue must be drained, or the echo might not have arrived and its absence from
            // the output would mean nothing.
            EXPECT_TRUE(reads.empty());
        }
        // Read after the harness is destroyed, so output written during shutdown counts as well.
        const std::string printed = contents(sink);
        std::fclose(sink);
        SCOPED_TRACE("split at " + std::to_string(split) + ":\n" + printed);
        EXPECT_NE(printed.find("********"), std::string::npos);
        // Looks for each run of three characters, six of them in an eight-character password. One
        // or two characters may turn up by chance in other text.
        for (std::size_t at = 0; at + 3 <= secret.size(); ++at) {
            EXPECT_EQ(printed.find(secret.substr(at, 3)), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace korvane::online
