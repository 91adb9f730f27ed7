// korvane-relay-bridge: the relay's bridge to a chess server of the FICS kind. It serves
// the relay's two text buffers on 127.0.0.1 and holds one TCP connection to the server.
// The relay starts it with no arguments; the server's address then comes from the
// settings KORVANE_FICS_HOST and KORVANE_FICS_PORT (environment), else the public server.
//
//   korvane-relay-bridge [--server HOST] [--server-port N] [--port N] [--client-pid PID]
//
// Exit status: 0 when the relay said goodbye, its program ended or a signal came; 1 when
// the chess server could not be reached or closed the connection; 2 for a bad command
// line; 3 when the loopback port cannot be had.

#include "relay_bridge/relay_bridge.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace rb = korvane::relaybridge;

volatile std::sig_atomic_t stopSignal = 0;

void onSignal(int) {
    stopSignal = 1;
}

constexpr const char* USAGE =
    "usage: korvane-relay-bridge [--server HOST] [--server-port N] [--port N] [--client-pid PID]\n"
    "Serves the online relay's text buffers on 127.0.0.1 (port 5050) over one connection to a\n"
    "chess server of the FICS kind.\n"
    "  --server HOST      the chess server (setting KORVANE_FICS_HOST; default freechess.org)\n"
    "  --server-port N    its port (setting KORVANE_FICS_PORT; default 5000)\n"
    "  --port N           the loopback port the relay polls (default 5050)\n"
    "  --client-pid PID   the process allowed to use the bridge (default: the one that\n"
    "                     started it); the bridge ends when it ends\n";

std::optional<long> number(const char* text, long low, long high) {
    char* end        = nullptr;
    errno            = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Fills `settings` from the environment, then from the arguments; false with a message on
// standard error for anything it does not take.
bool configure(int argc, char** argv, rb::BridgeSettings& settings) {
    if (const char* host = std::getenv("KORVANE_FICS_HOST"); host != nullptr && *host != '\0') {
        settings.serverHost = host;
    }
    if (const char* port = std::getenv("KORVANE_FICS_PORT"); port != nullptr && *port != '\0') {
        const auto value = number(port, 1, 65535);
        if (!value) {
            std::fprintf(stderr, "korvane-relay-bridge: KORVANE_FICS_PORT is not a port: '%s'\n",
                         port);
            return false;
        }
        settings.serverPort = static_cast<int>(*value);
    }
    settings.clientPid      = ::getppid();
    settings.clientIsParent = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            std::exit(0);
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "korvane-relay-bridge: '%s' needs a value (try --help)\n",
                         arg.c_str());
            return false;
        }
        const char* value = argv[++i];
        std::optional<long> n;
        if (arg == "--server" && *value != '\0') {
            settings.serverHost = value;
        } else if (arg == "--server-port" && (n = number(value, 1, 65535))) {
            settings.serverPort = static_cast<int>(*n);
        } else if (arg == "--port" && (n = number(value, 0, 65535))) {
            settings.listenPort = static_cast<int>(*n);
        } else if (arg == "--client-pid" && (n = number(value, 1, 1L << 30))) {
            settings.clientPid      = static_cast<pid_t>(*n);
            settings.clientIsParent = false;
        } else {
            std::fprintf(stderr, "korvane-relay-bridge: bad argument '%s %s' (try --help)\n",
                         arg.c_str(), value);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    rb::BridgeSettings settings;
    if (!configure(argc, argv, settings)) {
        return 2;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGPIPE, SIG_IGN);

    rb::RelayBridge bridge(std::move(settings));
    if (!bridge.listen()) {
        std::fprintf(stderr, "korvane-relay-bridge: %s\n", bridge.error().c_str());
        return 3;
    }
    const rb::BridgeEnd end = bridge.run([] { return stopSignal != 0; });
    return end == rb::BridgeEnd::ServerEnded ? 1 : 0;
}
