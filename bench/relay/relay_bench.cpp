// What one poll of the relay costs: an HTTP round trip to the test bridge on 127.0.0.1
// (read buffer plus one line sent), and the text work on a server line.

#include "platform/os/os_services.h"
#include "platform/os/url_encoding.h"
#include "relay/relay_connection.h"
#include "tests/relay/fake_host.h"
#include "tests/relay/test_bridge.h"

#include <benchmark/benchmark.h>

namespace {

using korvane::relaytest::FakeHost;
using korvane::relaytest::ScriptedServer;
using korvane::relaytest::TestBridge;

// The request is built once, with the port taken from the running bridge, so each iteration times
// just the blocking call.
void BM_ReadBufferRoundTrip(benchmark::State& state) {
    TestBridge bridge{ScriptedServer("")};
    korvane::os::PosixOsServices os;
    korvane::os::HttpRequest request;
    request.port   = bridge.port();
    request.target = "/IN_BUFFER.txt";
    for (auto _ : state) {
        benchmark::DoNotOptimize(os.httpGet(request));
    }
}
BENCHMARK(BM_ReadBufferRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_PlayingPollWithAMove(benchmark::State& state) {
    TestBridge bridge{ScriptedServer("")};
    FakeHost host;
    host.fakeOs.files.insert("Drovadir\\Drovalink.exe");
    korvane::relay::RelayConnection relay(host);
    relay.inlineRequests = true;  // the round trip itself, inside the measured frame
    relay.bridgePort     = bridge.port();
    relay.startUp();
    relay.ConnectServer2();
    // Set after startUp and ConnectServer2, so it replaces whatever status they left and the loop
    // starts directly in 21, without a login dialogue.
    relay.status = 21;
    for (auto _ : state) {
        relay.Movement("e2e4");
        // The host's clock is advanced by hand: each iteration counts as a quarter of a second for
        // the relay without any real waiting, so four iterations make one second.
        host.clock += 0.25;
        relay.frame();
    }
    host.messages.clear();
}
BENCHMARK(BM_PlayingPollWithAMove)->Unit(benchmark::kMicrosecond);

// No bridge is started and neither startUp nor ConnectServer2 is called: the status is set by hand
// and the line goes straight to the parser. One relay serves all iterations, so its state carries
// over between them.
void BM_SeekLineProcessing(benchmark::State& state) {
    FakeHost host;
    korvane::relay::RelayConnection relay(host);
    relay.status           = 9;
    relay.autoCmds         = false;
    const std::string line = "Slowmover (1520) seeking 15 0 unrated blitz (\"play 12\" to respond)";
    for (auto _ : state) {
        relay.ProcessLineIN(line);
    }
}
BENCHMARK(BM_SeekLineProcessing);

void BM_PercentEncodeLine(benchmark::State& state) {
    // The sample mixes plain letters with spaces, a comma, &, # and a newline, so both copied and
    // escaped characters are measured.
    const std::string line = "tell relay Hello there, e2e4 & more #1\n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(korvane::os::percentEncode(line));
    }
}
BENCHMARK(BM_PercentEncodeLine);

}  // namespace

BENCHMARK_MAIN();
