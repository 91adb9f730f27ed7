#pragma once

#include "tests/relay/scripted_server.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane::relaytest {

// The relay's bridge program for tests and demonstrations: a real HTTP server on
// 127.0.0.1 that offers the two text buffers of a scripted chess server.
//   GET /IN_BUFFER.txt                    -> an acknowledgement line, then the server's
//                                            output since the previous read
//   GET /OUT_BUFFER.txt?OUT_BUFFER=<text> -> the percent-decoded text goes to the server
//                                            line by line; the answer acknowledges it
// The line "EXIT_FICSCALL" ends the session (exitRequested()). Connections are served one
// at a time on a thread of the bridge's own.
class TestBridge {
public:
    // How the bridge answers, so that tests can make it fail.
    enum class Mode {
        Normal,
        ErrorStatus,  // every request gets "500 Internal Server Error"
        Hang,         // requests are read and never answered
        CutBody,      // the read buffer's answer breaks off in its body
        // Every read answers FLOOD_LINES lines more than the server said; writes are read
        // and never answered.
        FloodHangWrites,
    };
    static constexpr int FLOOD_LINES = 200;

    // Listens on 127.0.0.1:`port`; port 0 picks a free one (see port()).
    explicit TestBridge(ScriptedServer server, int port = 0);
    ~TestBridge();
    TestBridge(const TestBridge&)            = delete;
    TestBridge& operator=(const TestBridge&) = delete;

    // False when the port could not be bound.
    bool listening() const { return _listenFd >= 0; }
    int port() const { return _port; }

    void setMode(Mode mode) { _mode = mode; }
    // Server output that arrives now.
    void say(const std::string& text);
    // Lines the server received, in order.
    std::vector<std::string> received();
    // Request targets as they arrived on the wire.
    std::vector<std::string> targets();
    bool exitRequested() const { return _exitRequested; }
    std::size_t requestCount() const { return _requests; }

private:
    void serve();
    void handle(int fd);
    std::string answer(const std::string& target);

    ScriptedServer _server;
    std::mutex _mutex;  // guards _server and _targets
    std::vector<std::string> _targets;
    std::atomic<Mode> _mode{Mode::Normal};
    std::atomic<bool> _stop{false};
    std::atomic<bool> _exitRequested{false};
    std::atomic<std::size_t> _requests{0};
    int _listenFd = -1;
    int _port     = 0;
    std::thread _thread;
};

// A port on 127.0.0.1 where nothing listens.
int closedPort();

}  // namespace korvane::relaytest
