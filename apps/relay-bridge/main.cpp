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

#include "cli/options_parser.h"
#include "relay_bridge/relay_bridge.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace rb = korvane::relaybridge;

volatile std::sig_atomic_t stopSignal = 0;

void onSignal(int) {
    stopSignal = 1;
}

constexpr const char* USAGE =
    "Usage: korvane-relay-bridge [--server HOST] [--server-port N] [--port N] [--client-pid PID]\n"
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

// Fills `settings` from the environment, then from the arguments. A status to end with
// (--help, --version, a fault, told on standard error), or nullopt: the bridge runs.
std::optional<int> configure(int argc, char** argv, rb::BridgeSettings& settings) {
    korvane::cli::ParsedArguments parsed = korvane::cli::parseArguments(
        {{"server", 0, true}, {"server-port", 0, true}, {"port", 0, true}, {"client-pid", 0, true}},
        std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.error.empty() && !parsed.operands.empty()) {
        parsed.error = "unexpected argument '" + parsed.operands.front() + "'";
    }
    if (const char* host = std::getenv("KORVANE_FICS_HOST"); host != nullptr && *host != '\0') {
        settings.serverHost = host;
    }
    if (const char* port = std::getenv("KORVANE_FICS_PORT"); port != nullptr && *port != '\0') {
        if (const auto value = number(port, 1, 65535)) {
            settings.serverPort = static_cast<int>(*value);
        } else if (parsed.error.empty()) {
            parsed.error = std::string("KORVANE_FICS_PORT is not a port: '") + port + "'";
        }
    }
    settings.clientPid      = ::getppid();
    settings.clientIsParent = true;
    for (const korvane::cli::GivenOption& option : parsed.options) {
        if (!parsed.error.empty()) {
            break;
        }
        const char* value = option.value.c_str();
        std::optional<long> n;
        if (option.name == "server" && *value != '\0') {
            settings.serverHost = value;
        } else if (option.name == "server-port" && (n = number(value, 1, 65535))) {
            settings.serverPort = static_cast<int>(*n);
        } else if (option.name == "port" && (n = number(value, 0, 65535))) {
            settings.listenPort = static_cast<int>(*n);
        } else if (option.name == "client-pid" && (n = number(value, 1, 1L << 30))) {
            settings.clientPid      = static_cast<pid_t>(*n);
            settings.clientIsParent = false;
        } else {
            parsed.error = "bad value '" + option.value + "' for --" + option.name;
        }
    }
    return korvane::cli::answerCommonOptions(parsed, "korvane-relay-bridge", USAGE);
}

}  // namespace

int main(int argc, char** argv) {
    rb::BridgeSettings settings;
    if (const std::optional<int> status = configure(argc, argv, settings)) {
        return *status;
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
