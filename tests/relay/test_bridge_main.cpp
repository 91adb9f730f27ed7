// korvane-test-bridge: the relay's bridge program for demonstrations. It serves the two
// text buffers of a scripted chess server on 127.0.0.1 (port 5050 unless --port says
// otherwise) and ends when the relay sends "EXIT_FICSCALL", on SIGINT or SIGTERM, or after
// ten minutes without a request.

#include "tests/relay/test_bridge.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) {
    stopRequested = 1;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 5050;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            char* end        = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || value < 0 || value > 65535) {
                std::fprintf(stderr, "korvane-test-bridge: bad port '%s'\n", argv[i]);
                return 2;
            }
            port = static_cast<int>(value);
        } else {
            std::fprintf(stderr, "usage: korvane-test-bridge [--port N]\n");
            return 2;
        }
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    korvane::relaytest::TestBridge bridge(korvane::relaytest::demonstrationServer(), port);
    if (!bridge.listening()) {
        std::fprintf(stderr, "korvane-test-bridge: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::size_t seen = 0;
    auto lastRequest = std::chrono::steady_clock::now();
    while (!stopRequested && !bridge.exitRequested()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::size_t count = bridge.requestCount();
        if (count != seen) {
            seen        = count;
            lastRequest = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastRequest > std::chrono::minutes(10)) {
            break;
        }
    }
    return 0;
}
