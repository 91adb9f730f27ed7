// Prints the relay's frame figures against misbehaving bridges: the relay on its worker,
// driven at 60 frames a second in real time for a few seconds per bridge, with the
// longest and mean frame and the requests the bridge saw per second.

#include "relay/relay_connection.h"
#include "tests/relay/fake_host.h"
#include "tests/relay/test_bridge.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using korvane::relaytest::closedPort;
using korvane::relaytest::FakeHost;
using korvane::relaytest::ScriptedServer;
using korvane::relaytest::TestBridge;
using Clock = std::chrono::steady_clock;

constexpr double SECONDS = 3.0;

struct Figures {
    double longestMs         = 0;
    double meanMs            = 0;
    double exitMs            = 0;
    int status               = 0;
    double requestsPerSecond = 0;
};

// Runs a relay against the bridge on `port` from status `status` on.
Figures drive(int port, int status) {
    FakeHost host;
    host.fakeOs.files.insert("Drovadir\\Drovalink.exe");
    Figures figures;
    {
        korvane::relay::RelayConnection relay(host);
        relay.bridgePort = port;
        relay.startUp();
        relay.ConnectServer2();
        relay.status       = status;
        const auto started = Clock::now();
        double total       = 0;
        int frames         = 0;
        while (Clock::now() - started < std::chrono::duration<double>(SECONDS)) {
            host.clock            = std::chrono::duration<double>(Clock::now() - started).count();
            const auto frameStart = Clock::now();
            relay.frame();
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
            figures.longestMs = std::max(figures.longestMs, ms);
            total += ms;
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        figures.meanMs       = total / frames;
        figures.status       = relay.status;
        const auto exitStart = Clock::now();
        relay.applicationExit();
        figures.exitMs =
            std::chrono::duration<double, std::milli>(Clock::now() - exitStart).count();
    }
    // The worker has ended with the relay: its record of requests can be read.
    figures.requestsPerSecond = host.fakeOs.requestTargets.size() / SECONDS;
    return figures;
}

void report(const char* name, const Figures& f) {
    std::printf("%-34s longest frame %6.2f ms, mean %5.3f ms, %5.1f requests/s, exit %6.1f ms, "
                "status %d\n",
                name, f.longestMs, f.meanMs, f.requestsPerSecond, f.exitMs, f.status);
}

}  // namespace

int main() {
    struct Case {
        const char* name;
        TestBridge::Mode mode;
        int status;
    };
    const Case cases[] = {
        {"floods reads, never answers writes", TestBridge::Mode::FloodHangWrites, 7},
        {"answers 500 to everything", TestBridge::Mode::ErrorStatus, 2},
        {"never answers", TestBridge::Mode::Hang, 2},
        {"cuts every body", TestBridge::Mode::CutBody, 9},
        {"well behaved, playing", TestBridge::Mode::Normal, 21},
    };
    for (const Case& c : cases) {
        TestBridge bridge{ScriptedServer("login:\n")};
        bridge.setMode(c.mode);
        const Figures f = drive(bridge.port(), c.status);
        report(c.name, f);
    }
    report("not listening", drive(closedPort(), 2));
    return 0;
}
