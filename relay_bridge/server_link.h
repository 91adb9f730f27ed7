#pragma once

#include "relay_bridge/server_text.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane::relaybridge {

// The bridge's one TCP connection to the chess server, run on a thread of its own: it
// connects (with a time limit), keeps what the server sends in a ServerText for the relay,
// and writes the relay's lines in order. When the connection cannot be made or ends, a
// note says so in the server text and state() tells it. Lines wait in a bounded queue: a
// relay that sends faster than the server takes them is refused until the queue drains.
class ServerLink {
public:
    enum class State {
        Connecting,
        Connected,
        Failed,  // the server could not be reached
        Closed,  // the connection ended (by the server, an error, or finish())
    };
    static constexpr std::size_t MAX_QUEUED_BYTES = 64 * 1024;
    static constexpr std::chrono::seconds CONNECT_LIMIT{10};

    // `sendBufferBytes` sets the socket's send buffer when above 0 (tests that fill it).
    ServerLink(std::string host, int port, int sendBufferBytes = 0);
    // Closes the connection and joins the thread.
    ~ServerLink();
    ServerLink(const ServerLink&)            = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    void start();
    State state() const { return _state; }

    // Queues `lines` for the server, each ended by a line feed, all or none: false when
    // they do not fit in the queue or the connection has ended. Control characters in a
    // line are dropped (a carriage return must not split a command in two), and the byte
    // 255 is doubled as telnet asks.
    bool send(const std::vector<std::string>& lines);
    // What the server sent since the last call (see ServerText::take).
    std::string take();
    // Bytes waiting for the relay and bytes waiting for the server; for the bounds' tests.
    std::size_t heldForRelay();
    std::size_t queuedForServer();
    // Says goodbye to the server ("quit"), lets the queued lines go out for up to `limit`,
    // then closes.
    void finish(std::chrono::milliseconds limit);

private:
    void run();
    int connectToServer();
    void serve(int fd);
    void wake();

    const std::string _host;
    const int _port;
    const int _sendBuffer;
    std::atomic<State> _state{State::Connecting};
    std::atomic<bool> _stop{false};
    std::atomic<bool> _finishing{false};
    std::chrono::steady_clock::time_point _finishBy{};
    std::mutex _mutex;  // guards _text, _out and _finishBy
    ServerText _text;
    std::string _out;
    int _wakeRead  = -1;
    int _wakeWrite = -1;
    std::thread _thread;
};

}  // namespace korvane::relaybridge
