#pragma once

#include "relay_bridge/server_link.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <thread>

namespace httplib {
class Server;
}

namespace korvane::relaybridge {

// The public chess server of the FICS kind that the bridge reaches unless told otherwise.
inline constexpr const char* DEFAULT_SERVER_HOST = "freechess.org";
inline constexpr int DEFAULT_SERVER_PORT         = 5000;
// Where the relay looks for its bridge.
inline constexpr int DEFAULT_LISTEN_PORT = 5050;

struct BridgeSettings {
    std::string serverHost = DEFAULT_SERVER_HOST;
    int serverPort         = DEFAULT_SERVER_PORT;
    // The loopback port of the two buffers; 0 picks a free one (tests).
    int listenPort = DEFAULT_LISTEN_PORT;
    // The one process whose requests are served (the relay that started the bridge);
    // requests from any other program are refused. The bridge ends when it ends.
    pid_t clientPid = 0;
    // True when clientPid is the process that started the bridge: its end is then seen as
    // the bridge becoming an orphan, which a reused process number cannot hide.
    bool clientIsParent = false;
    // The send buffer of the server connection, when above 0 (tests that fill it).
    int sendBufferBytes = 0;
    // Where the bridge says what it does (never a line of the session): stderr by default.
    std::function<void(const std::string&)> log;
};

// Why run() returned.
enum class BridgeEnd {
    ExitLine,     // the relay sent "EXIT_FICSCALL"
    ClientEnded,  // the relay's process ended
    ServerEnded,  // the server could not be reached or closed the connection; the relay
                  // has read the note that says so (or had 30 s to)
    Stopped,      // the caller asked (a signal)
};

// The relay's bridge program: an HTTP server on 127.0.0.1 that offers the relay two text
// buffers over one TCP connection to a chess server.
//   GET /IN_BUFFER.txt                   "[PUTTY-FICS-IN-BUFFER-OK]" and a line feed, then
//                                        what the server sent since the last read
//   GET /OUT_BUFFER.txt?OUT_BUFFER=TEXT  the decoded text goes to the server line by line;
//                                        "[PUTTY-FICS-OUT-BUFFER-OK]", or 503 with
//                                        "[PUTTY-FICS-OUT-BUFFER-FULL]" when the lines do
//                                        not fit in the queue (the relay keeps them and
//                                        tries again) or the connection has ended
// The line "EXIT_FICSCALL" is not passed on: it says goodbye to the server and ends the
// bridge. Requests are served one at a time, from the client process only (403
// otherwise), each bounded in size and time.
class RelayBridge {
public:
    explicit RelayBridge(BridgeSettings settings);
    ~RelayBridge();
    RelayBridge(const RelayBridge&)            = delete;
    RelayBridge& operator=(const RelayBridge&) = delete;

    // Binds 127.0.0.1:listenPort. False when it cannot; error() says why.
    bool listen();
    int port() const { return _port; }
    const std::string& error() const { return _error; }

    // Connects to the server and serves the relay until one of the ends above; checks
    // `stopRequested` (when given) every tick.
    BridgeEnd run(const std::function<bool()>& stopRequested = {});

    // Requests refused because they came from another program.
    std::size_t refusedRequests() const { return _refused; }
    // The connection to the server, once run() has started it (tests look at its bounds).
    ServerLink* link() { return _link.get(); }

private:
    bool clientAlive() const;
    void say(const std::string& text) const;

    BridgeSettings _settings;
    std::unique_ptr<httplib::Server> _server;
    std::unique_ptr<ServerLink> _link;
    std::thread _httpThread;
    int _port = 0;
    std::string _error;
    std::atomic<bool> _exitRequested{false};
    std::atomic<bool> _endRead{false};  // a read came after the connection ended
    std::atomic<std::size_t> _refused{0};
    std::chrono::steady_clock::time_point _lastRefusalLog{};
};

}  // namespace korvane::relaybridge
