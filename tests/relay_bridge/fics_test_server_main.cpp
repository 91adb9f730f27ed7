// korvane-fics-test-server: the loopback chess server of the tests, to try online play
// by hand or in scripted runs of the game. A guest or a registered user ("Someone" with
// the password in KORVANE_FICS_PASSWORD, when set) finds Slowmover seeking a 15 minute
// game; Slowmover plays e7e5, b8c6 and g8f6, then its first legal move.
//
//   korvane-fics-test-server [--port N] [--opponent-white] [--moves m1,m2,...]
// --port: default 5000, 0 picks one (printed); --opponent-white: Slowmover takes white and
// opens d4, c4, Nc3; --moves: Slowmover's moves instead, in coordinate form.
// It ends on SIGINT or SIGTERM.

#include "tests/relay_bridge/fics_test_server.h"

#include <algorithm>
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
    int port = 5000;
    korvane::relaybridgetest::ScriptedOpponent opponent;
    opponent.moves  = {"e7e5", "b8c6", "g8f6"};
    bool movesGiven = false;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            const long value = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || value < 0 || value > 65535) {
                std::fprintf(stderr, "korvane-fics-test-server: bad port '%s'\n", argv[i]);
                return 2;
            }
            port = static_cast<int>(value);
        } else if (std::strcmp(argv[i], "--opponent-white") == 0) {
            opponent.colour = "white";
            if (!movesGiven) {
                opponent.moves = {"d2d4", "c2c4", "b1c3"};
            }
        } else if (std::strcmp(argv[i], "--moves") == 0 && i + 1 < argc) {
            movesGiven = true;
            opponent.moves.clear();
            std::string list = argv[++i];
            for (std::size_t at = 0; at <= list.size();) {
                const std::size_t comma = std::min(list.find(',', at), list.size());
                if (comma > at) {
                    opponent.moves.push_back(list.substr(at, comma - at));
                }
                at = comma + 1;
            }
        } else {
            std::fprintf(stderr, "usage: korvane-fics-test-server [--port N] [--opponent-white] "
                                 "[--moves m1,m2,...]\n");
            return 2;
        }
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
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
