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
#include <thread>

namespace korvane::online {
namespace {

using relaytest::TestBridge;

TEST(ConsoleWithRelay, QuitIsServedWhileTheBridgeFloodsAndHangs) {
    using Clock = std::chrono::steady_clock;
    TestBridge bridge(relaytest::ScriptedServer("login:\n"));
    bridge.setMode(TestBridge::Mode::FloodHangWrites);
    relaytest::FakeOs os;
    os.files.insert("Drovadir\\Drovalink.exe");
    std::FILE* sink         = std::tmpfile();
    ConsoleFrontEnd* front  = nullptr;
    relay::Ch_socket* relay = nullptr;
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
        longestFrame = std::max(longestFrame, Clock::now() - frameStart);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_GT(bridge.requestCount(), 0u);
    front->inbox.push_back("/quit");
    harness->step();
    EXPECT_TRUE(harness->engine().app().quitRequested());
    EXPECT_LT(longestFrame, std::chrono::milliseconds(250));
    // Ending the engine is the application's end: the exit line gets a bounded wait.
    const auto exitStart = Clock::now();
    harness.reset();
    EXPECT_LT(Clock::now() - exitStart,
              std::chrono::milliseconds(relay::RelayConnection::EXIT_WAIT_MS + 1000));
    std::fclose(sink);
}

}  // namespace
}  // namespace korvane::online
