// The relay as a scene component on the headless engine: platform name from the
// application, the frame clock, operations by name and reports to "Script2".

#include "platform/headless.h"
#include "relay/ch_socket.h"
#include "tests/relay/fake_host.h"
#include "tests/relay/test_bridge.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvane::relaytest {
namespace {

using relay::Ch_socket;

// Builds a scene with the relay on "Relay" and, when asked, a front-end "Script2" that
// takes the four reports.
class ChSocketTest : public ::testing::Test {
protected:
    FakeOs fakeOs;
    platform::TestHarness harness;

    void build(bool withFrontEnd, int port) {
        fakeOs.files.insert("Drovadir\\Drovalink.exe");
        harness.registerScene("Online", [this, withFrontEnd, port](platform::Scene& scene) {
            if (withFrontEnd) {
                auto& front  = scene.createObject("Script2");
                auto& script = front.addComponent<FrontEnd>();
                (void)script;
            }
            auto& relay         = scene.createObject("Relay").addComponent<Ch_socket>(&fakeOs);
            relay.bridgePort    = port;
            relay.readTimeoutMs = 5000;  // generous for a loaded machine
            // The harness's frame clock runs far ahead of real time: requests run inline so
            // that each poll's answer is acted on in its own frame.
            relay.inlineRequests = true;
        });
        harness.load("Online");
    }

    Ch_socket& relay() { return *harness.component<Ch_socket>("Relay"); }

    std::vector<std::string> reports(const std::string& message, bool delivered = true) {
        std::vector<std::string> out;
        for (const auto& m : harness.records().messages) {
            if (m.objectName == "Script2" && m.message == message && m.delivered == delivered) {
                out.push_back(m.argument);
            }
        }
        return out;
    }

    // A front-end that accepts the relay's reports.
    class FrontEnd : public platform::Component {
    public:
        void awake() override {
            for (const char* name : {"TcpAccess", "TcpStatus", "TcpAddMessage", "TcpOurColor"}) {
                addTextOperation(name, [](const std::string&) {});
            }
        }
    };
};

TEST_F(ChSocketTest, RunsALoginOnTheFrameClockAndEndsTheBridgeAtApplicationExit) {
    TestBridge bridge(demonstrationServer());
    harness.engine().app().setPlatformName("WindowsPlayer");
    build(true, bridge.port());
    harness.step();
    EXPECT_EQ(reports("TcpAccess"), std::vector<std::string>{"YES"});

    harness.scene().sendMessage("Relay", "ConnectServer", "");
    EXPECT_EQ(relay().status, 1);
    harness.stepSeconds(3.9f);
    EXPECT_EQ(relay().status, 1);
    EXPECT_TRUE(bridge.received().empty());
    EXPECT_TRUE(harness.stepUntil([&] { return relay().status == 5; }, 30))
        << "waited 4 s, then the login prompt was answered";
    EXPECT_TRUE(harness.stepUntil([&] { return relay().status == 21; }, 120));
    EXPECT_EQ(reports("TcpOurColor"), std::vector<std::string>{"white"});

    harness.scene().sendMessage("Relay", "Movement", "e2e4");
    harness.stepSeconds(0.5f);
    harness.scene().sendMessage("Relay", "SendLinesOUT", "draw");
    const auto statuses  = reports("TcpStatus");
    const double seconds = harness.engine().time().time();
    EXPECT_GE(statuses.size(), static_cast<std::size_t>(seconds * 4));
    EXPECT_LE(statuses.size(), static_cast<std::size_t>(seconds * 5) + 1)
        << "at most five polls a second";

    harness.engine().app().quit();
    harness.step();  // the application ends after this frame
    const auto lines = bridge.received();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(*(lines.end() - 3), "e2e4");
    EXPECT_EQ(*(lines.end() - 2), "draw");
    EXPECT_EQ(lines.back(), "EXIT_FICSCALL");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "EXIT_FICSCALL"), 1);
}

TEST_F(ChSocketTest, LeavingTheSceneIsNotTheApplicationEnd) {
    TestBridge bridge(demonstrationServer());
    harness.engine().app().setPlatformName("WindowsPlayer");
    build(true, bridge.port());
    harness.step();
    harness.scene().sendMessage("Relay", "ConnectServer2", "");
    EXPECT_TRUE(harness.stepUntil([&] { return relay().status == 5; }, 30));
    harness.load("Online");  // the old scene unloads; the bridge keeps its connection
    EXPECT_FALSE(bridge.exitRequested());
}

TEST_F(ChSocketTest, OtherPlatformReportsNoAccessAndStaysInert) {
    harness.engine().app().setPlatformName("Linux");
    build(true, 1);
    harness.step();
    harness.scene().sendMessage("Relay", "ConnectServer", "");
    harness.scene().sendMessage("Relay", "ConnectServer2", "");
    harness.stepSeconds(5.0f);
    EXPECT_EQ(reports("TcpAccess"), std::vector<std::string>{"NO"});
    EXPECT_EQ(relay().status, -1);
    harness.load("Online");
    EXPECT_TRUE(fakeOs.started.empty());
    EXPECT_TRUE(fakeOs.requestTargets.empty());
}

TEST_F(ChSocketTest, ReportsWithoutAFrontEndAreDropped) {
    harness.engine().app().setPlatformName("WindowsPlayer");
    build(false, 1);
    harness.step();
    harness.scene().sendMessage("Relay", "Let3DknowAccess", "");
    EXPECT_EQ(reports("TcpAccess", false), (std::vector<std::string>{"YES", "YES"}));
}

}  // namespace
}  // namespace korvane::relaytest
