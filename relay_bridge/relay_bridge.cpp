#include "relay_bridge/relay_bridge.h"

#include "relay_bridge/peer_check.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <httplib.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace korvane::relaybridge {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto TICK               = std::chrono::milliseconds(50);
constexpr auto END_NOTE_GRACE     = std::chrono::seconds(1);
constexpr auto END_NOTE_LIMIT     = std::chrono::seconds(30);
constexpr auto GOODBYE_LIMIT      = std::chrono::milliseconds(1000);
constexpr std::size_t MAX_PAYLOAD = 4096;
constexpr const char* IN_OK       = "[PUTTY-FICS-IN-BUFFER-OK]\n";
constexpr const char* OUT_OK      = "[PUTTY-FICS-OUT-BUFFER-OK]\n";
constexpr const char* OUT_FULL    = "[PUTTY-FICS-OUT-BUFFER-FULL]\n";
constexpr const char* EXIT_LINE   = "EXIT_FICSCALL";
constexpr const char* TEXT_PLAIN  = "text/plain";

// Runs each connection at once on the listening thread: one request at a time, and while
// one is served, further connections wait in the kernel's small backlog instead of a
// queue of ours that a flood could grow.
class InlineQueue : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

// Why binding 127.0.0.1:port fails, found with a probe socket, since the HTTP library
// keeps the error to itself.
std::string bindProblem(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return std::strerror(errno);
    }
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family      = AF_INET;
    address.sin_port        = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string problem;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        problem = errno == EADDRINUSE ? "the port is already in use" : std::strerror(errno);
    }
    ::close(fd);
    return problem;
}

// The lines of a write-buffer value: cut at each line feed; a last piece without one is a
// line too.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

RelayBridge::RelayBridge(BridgeSettings settings)
    : _settings(std::move(settings)), _server(std::make_unique<httplib::Server>()) {
    if (!_settings.log) {
        _settings.log = [](const std::string& line) {
            std::fprintf(stderr, "korvane-relay-bridge: %s\n", line.c_str());
        };
    }
}

RelayBridge::~RelayBridge() {
    _server->stop();
    if (_httpThread.joinable()) {
        _httpThread.join();
    }
}

void RelayBridge::say(const std::string& text) const {
    _settings.log(text);
}

bool RelayBridge::listen() {
    httplib::Server& server = *_server;
    // SO_REUSEADDR only: the library's default also sets SO_REUSEPORT, which would let a
    // second bridge share the port and split the relay's requests between the two.
    server.set_socket_options([](int fd) {
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.new_task_queue = [] { return new InlineQueue; };
    server.set_keep_alive_max_count(1);
    server.set_read_timeout(2, 0);
    server.set_write_timeout(2, 0);
    server.set_payload_max_length(MAX_PAYLOAD);

    server.set_pre_routing_handler([this](const httplib::Request& request,
                                          httplib::Response& response) {
        if (connectionOwnedBy(_port, request.remote_port, _settings.clientPid)) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        ++_refused;
        const auto now = Clock::now();
        if (now - _lastRefusalLog > std::chrono::seconds(1)) {
            _lastRefusalLog = now;
            say("refused a request from a program other than the relay that started the bridge");
        }
        response.status = 403;
        response.set_content("[PUTTY-FICS-REFUSED] This bridge serves only its relay.\n",
                             TEXT_PLAIN);
        return httplib::Server::HandlerResponse::Handled;
    });
    server.Get("/IN_BUFFER.txt", [this](const httplib::Request&, httplib::Response& response) {
        const ServerLink::State state = _link->state();
        const bool ended = state == ServerLink::State::Failed || state == ServerLink::State::Closed;
        response.set_content(IN_OK + _link->take(), TEXT_PLAIN);
        if (ended) {
            _endRead = true;
        }
    });
    server.Get("/OUT_BUFFER.txt",
               [this](const httplib::Request& request, httplib::Response& response) {
                   if (!request.has_param("OUT_BUFFER")) {
                       response.status = 400;
                       response.set_content("[PUTTY-FICS-OUT-BUFFER-BAD]\n", TEXT_PLAIN);
                       return;
                   }
                   std::vector<std::string> lines = linesOf(request.get_param_value("OUT_BUFFER"));
                   bool exit                      = false;
                   for (std::size_t i = 0; i < lines.size(); ++i) {
                       if (lines[i] == EXIT_LINE) {
                           lines.resize(i);
                           exit = true;
                           break;
                       }
                   }
                   if (!lines.empty() && !_link->send(lines)) {
                       response.status = 503;
                       response.set_content(OUT_FULL, TEXT_PLAIN);
                       return;
                   }
                   if (exit) {
                       _exitRequested = true;
                   }
                   response.set_content(OUT_OK, TEXT_PLAIN);
               });

    const bool bound = _settings.listenPort == 0
                           ? (_port = server.bind_to_any_port("127.0.0.1")) > 0
                           : server.bind_to_port("127.0.0.1", _settings.listenPort);
    if (!bound) {
        const std::string problem = bindProblem(_settings.listenPort);
        _error = "cannot listen on 127.0.0.1:" + std::to_string(_settings.listenPort) + ": "
                 + (problem.empty() ? "the port cannot be bound" : problem);
        return false;
    }
    if (_settings.listenPort != 0) {
        _port = _settings.listenPort;
    }
    return true;
}

bool RelayBridge::clientAlive() const {
    if (_settings.clientIsParent) {
        return ::getppid() == _settings.clientPid;
    }
    return ::kill(_settings.clientPid, 0) == 0 || errno == EPERM;
}

BridgeEnd RelayBridge::run(const std::function<bool()>& stopRequested) {
    _link = std::make_unique<ServerLink>(_settings.serverHost, _settings.serverPort,
                                         _settings.sendBufferBytes);
    _link->start();
    say("serving the relay on 127.0.0.1:" + std::to_string(_port) + " for the chess server "
        + _settings.serverHost + ":" + std::to_string(_settings.serverPort));
    _httpThread = std::thread([this] { _server->listen_after_bind(); });

    BridgeEnd end = BridgeEnd::Stopped;
    std::optional<Clock::time_point> linkEnded;
    std::optional<Clock::time_point> endRead;
    for (;;) {
        std::this_thread::sleep_for(TICK);
        const auto now = Clock::now();
        if (stopRequested && stopRequested()) {
            end = BridgeEnd::Stopped;
            break;
        }
        if (_exitRequested) {
            say("the relay is done: closing the connection");
            _link->finish(GOODBYE_LIMIT);
            end = BridgeEnd::ExitLine;
            break;
        }
        if (!clientAlive()) {
            say("the relay's program ended: closing the connection");
            end = BridgeEnd::ClientEnded;
            break;
        }
        const ServerLink::State state = _link->state();
        if (state == ServerLink::State::Failed || state == ServerLink::State::Closed) {
            if (!linkEnded) {
                linkEnded = now;
                say(state == ServerLink::State::Failed
                        ? "the chess server cannot be reached"
                        : "the connection to the chess server ended");
            }
            if (_endRead && !endRead) {
                endRead = now;
            }
            if ((endRead && now - *endRead >= END_NOTE_GRACE)
                || now - *linkEnded >= END_NOTE_LIMIT) {
                end = BridgeEnd::ServerEnded;
                break;
            }
        }
    }
    _server->stop();
    if (_httpThread.joinable()) {
        _httpThread.join();
    }
    _link.reset();
    return end;
}

}  // namespace korvane::relaybridge
