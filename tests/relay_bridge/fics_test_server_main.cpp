// korvane-fics-test-server: the loopback chess server of the tests, to try online play
// by hand or in scripted runs of the game. A guest or a registered user ("Someone" with
// the password in KORVANE_FICS_PASSWORD, when set) finds Slowmover seeking a 15 minute
// game; Slowmover plays e7e5, b8c6 and g8f6, then its first legal move.
//
//   korvane-fics-test-server [--port N]    (default 5000; 0 picks one, printed)
// It ends on SIGINT or SIGTERM.

#include "tests/relay_bridge/fics_test_server.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) {
    stopRequested = 1;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 5000;
    if (argc == 3 && std::strcmp(argv[1], "--port") == 0) {
        char* end        = nullptr;
        const long value = std::strtol(argv[2], &end, 10);
        if (end == argv[2] || *end != '\0' || value < 0 || value > 65535) {
            std::fprintf(stderr, "korvane-fics-test-server: bad port '%s'\n", argv[2]);
            return 2;
        }
        port = static_cast<int>(value);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: korvane-fics-test-server [--port N]\n");
        return 2;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    korvane::relaybridgetest::ScriptedOpponent opponent;
    opponent.moves = {"e7e5", "b8c6", "g8f6"};
    korvane::relaybridgetest::FicsTestServer server(opponent, port);
    if (server.port() == 0) {
        std::fprintf(stderr, "korvane-fics-test-server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    if (const char* password = std::getenv("KORVANE_FICS_PASSWORD")) {
        server.addAccount("Someone", password);
    }
    std::printf("korvane-fics-test-server: listening on 127.0.0.1:%d\n", server.port());
    std::fflush(stdout);
    while (!stopRequested) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}
