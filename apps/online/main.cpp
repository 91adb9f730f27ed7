// korvane-online: play on an internet chess server from the console through the relay.
// The relay runs on the engine's frame loop (without a window); this program stands in
// for its front-end, printing the server's lines and sending what the user types.
//
//   korvane-online [--bridge PROGRAM] [--login NAME] [--seconds N]
//
// --bridge names the bridge program; without it the relay looks for korvane-relay-bridge
// beside this program (and, in the build tree, beside the game). The password of a
// registered login comes from the KORVANE_FICS_PASSWORD environment variable.

#include "apps/online/console_front_end.h"
#include "cli/options_parser.h"
#include "platform/engine.h"
#include "platform/headless.h"
#include "platform/os/os_services.h"
#include "platform/prefs.h"
#include "relay/ch_socket.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onSignal(int) {
    interrupted = 1;
}

struct Options {
    std::string bridge;
    std::string login;
    double seconds = 0;  // 0: until /quit or Ctrl-C
};

constexpr const char* USAGE =
    "usage: korvane-online [--bridge PROGRAM] [--login NAME] [--seconds N]\n";

// The options, or the exit status when the program is to stop at once (--help,
// --version, a wrong argument).
std::optional<int> parse(int argc, char** argv, Options& options) {
    korvane::cli::ParsedArguments parsed = korvane::cli::parseArguments(
        {{"bridge", 0, true}, {"login", 0, true}, {"seconds", 0, true}},
        std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.error.empty() && !parsed.operands.empty()) {
        parsed.error = "unexpected argument '" + parsed.operands.front() + "'";
    }
    for (const korvane::cli::GivenOption& option : parsed.options) {
        if (!parsed.error.empty()) {
            break;
        }
        const char* value = option.value.c_str();
        if (option.name == "bridge") {
            options.bridge = value;
        } else if (option.name == "login") {
            options.login = value;
        } else if (option.name == "seconds") {
            char* end       = nullptr;
            options.seconds = std::strtod(value, &end);
            if (end == value || *end != '\0' || !(options.seconds > 0)) {
                parsed.error = "--seconds needs a positive number, not '" + option.value + "'";
            }
        }
    }
    if (parsed.help && parsed.error.empty()) {
        std::fputs(USAGE, stdout);
        korvane::online::ConsoleFrontEnd::printHelp(stdout);
        return 0;
    }
    return korvane::cli::answerCommonOptions(parsed, "korvane-online", USAGE);
}

// Reads what the user typed without blocking the frame; complete lines go to `inbox`.
class LineReader {
public:
    // Waits up to `timeoutMs` for input.
    void poll(int timeoutMs, std::deque<std::string>& inbox) {
        if (_closed) {
            ::poll(nullptr, 0, timeoutMs);
            return;
        }
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) {
            return;
        }
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            _closed = true;
            if (!_pending.empty()) {
                inbox.push_back(std::move(_pending));
            }
            return;
        }
        _pending.append(chunk, static_cast<std::size_t>(n));
        for (std::size_t end; (end = _pending.find('\n')) != std::string::npos;) {
            std::string line = _pending.substr(0, end);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            inbox.push_back(std::move(line));
            _pending.erase(0, end + 1);
        }
    }

private:
    std::string _pending;
    bool _closed = false;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const auto status = parse(argc, argv, options)) {
        return *status;
    }
    korvane::os::PosixOsServices services;
    if (options.bridge.empty()) {
        // The build tree keeps the bridge beside the game rather than beside this program.
        const std::string inBuildTree =
            services.programFolder() + "../korvane/" + korvane::relay::BRIDGE_PROGRAM;
        if (!services.fileExists(services.programFolder() + korvane::relay::BRIDGE_PROGRAM)
            && services.fileExists(inBuildTree)) {
            options.bridge = inBuildTree;
        }
    }
    if (!options.bridge.empty() && !services.fileExists(options.bridge)) {
        std::fprintf(stderr, "korvane-online: no bridge program at '%s'\n", options.bridge.c_str());
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGPIPE, SIG_IGN);

    platform::HeadlessBackend backend;
    auto engine = std::make_unique<platform::Engine>(
        backend, std::make_unique<platform::MemoryPreferenceStore>());
    engine->setRecording(false);
    korvane::online::ConsoleFrontEnd* front = nullptr;
    korvane::relay::Ch_socket* socket       = nullptr;
    engine->registerScene("Online", [&](platform::Scene& scene) {
        front = &scene.createObject("Script2").addComponent<korvane::online::ConsoleFrontEnd>();
        auto& relay         = scene.createObject("Relay").addComponent<korvane::relay::Ch_socket>();
        socket              = &relay;
        relay.bridgeProgram = options.bridge;
        if (!options.login.empty()) {
            relay.login = options.login;
        }
        front->password = relay.password;
    });
    engine->loadScene("Online");
    std::fputs("korvane-online: /help lists the commands.\n", stdout);
    std::fflush(stdout);

    LineReader reader;
    using Clock        = std::chrono::steady_clock;
    const auto started = Clock::now();
    auto last          = started;
    while (!interrupted && !engine->quitRequested()) {
        reader.poll(16, front->inbox);
        const auto now = Clock::now();
        engine->step(std::chrono::duration<float>(now - last).count());
        last = now;
        if (options.seconds > 0
            && std::chrono::duration<double>(now - started).count() > options.seconds) {
            break;
        }
    }
    const bool available = socket->status != -1;
    // Ending the engine is the application's end: the relay tells the bridge program to
    // end the connection.
    engine.reset();
    return available ? 0 : 1;
}
