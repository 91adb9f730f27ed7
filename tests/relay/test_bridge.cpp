/*
 * Puts a scripted chess server behind a small HTTP server with a thread of its own. The
 * constructor binds the socket and starts the thread, which accepts one connection at a time,
 * reads the request head and answers it as the current mode demands. Requests that are really
 * served pass through answer(), which shares the scripted server and the target list with the
 * test's thread under one mutex. Mode, stop flag, exit flag and counter are atomics and need no
 * lock.
 */
#include "tests/relay/test_bridge.h"

#include "platform/os/url_encoding.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvane::relaytest {

namespace {

// Bounds each wait in the accept and hang loops, and so how late they notice _stop.
constexpr int TICK_MS                   = 20;
constexpr std::size_t MAX_REQUEST_BYTES = 64 * 1024;

std::string response(const std::string& statusLine, const std::string& body) {
    return "HTTP/1.1 " + statusLine + "\r\nContent-Type: text/plain\r\nContent-Length: "
           + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

void sendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // send() may take just a part, hence the loop. MSG_NOSIGNAL turns a connection closed by
        // the client into an error return, where SIGPIPE would end the whole test process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

TestBridge::TestBridge(ScriptedServer server, int port) : _server(std::move(server)) {
    _listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (_listenFd < 0) {
        return;
    }
    // Lets a fixed port be bound again while old connections of an earlier run are still in
    // TIME_WAIT.
    const int yes = 1;
    ::setsockopt(_listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family      = AF_INET;
    address.sin_port        = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length        = sizeof address;
    if (::bind(_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(_listenFd, 16) != 0
        || ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(_listenFd);
        // Makes listening() false and keeps the destructor from closing the descriptor a second
        // time.
        _listenFd = -1;
        return;
    }
    // With port 0 the system chose the port, and getsockname() has put it into the address.
    _port   = ntohs(address.sin_port);
    // Started last, because the thread reads _listenFd without a lock.
    _thread = std::thread([this] { serve(); });
}

TestBridge::~TestBridge() {
    // The order matters: the thread has to end before its listening socket is closed. It is not
    // joinable when the constructor failed.
    _stop = true;
    if (_thread.joinable()) {
        _thread.join();
    }
    if (_listenFd >= 0) {
        ::close(_listenFd);
    }
}

void TestBridge::say(const std::string& text) {
    std::lock_guard lock(_mutex);
    _server.say(text);
}

std::vector<std::string> TestBridge::received() {
    std::lock_guard lock(_mutex);
    // The copy is made under the lock, so the caller can read it while the bridge goes on.
    return _server.received();
}

std::vector<std::string> TestBridge::targets() {
    std::lock_guard lock(_mutex);
    return _targets;
}

void TestBridge::serve() {
    while (!_stop) {
        pollfd p{_listenFd, POLLIN, 0};
        if (::poll(&p, 1, TICK_MS) <= 0) {
            continue;
        }
        const int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            handle(fd);
            ::close(fd);
        }
    }
}

// Reads one request head and answers it according to the mode.
void TestBridge::handle(int fd) {
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < MAX_REQUEST_BYTES) {
        pollfd p{fd, POLLIN, 0};
        // A client that stays silent for a second is dropped, as it would block the one serving
        // thread.
        if (::poll(&p, 1, 1000) <= 0) {
            return;
        }
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            return;
        }
        request.append(chunk, static_cast<std::size_t>(n));
    }
    // In "GET /IN_BUFFER.txt HTTP/1.1" the blanks are at 3 and 18, so the target is the 14
    // characters from position 4.
    const std::size_t firstBlank  = request.find(' ');
    const std::size_t secondBlank = request.find(' ', firstBlank + 1);
    if (request.compare(0, 4, "GET ") != 0 || secondBlank == std::string::npos) {
        sendAll(fd, response("400 Bad Request", ""));
        return;
    }
    const std::string target = request.substr(firstBlank + 1, secondBlank - firstBlank - 1);

    switch (_mode.load()) {
    // Like the hanging modes, this skips answer(): the request is neither recorded nor counted,
    // and waiting output is kept.
    case Mode::ErrorStatus:
        sendAll(fd, response("500 Internal Server Error", "bridge failure\n"));
        return;
    case Mode::FloodHangWrites:
        if (target == "/IN_BUFFER.txt") {
            std::string body = answer(target);
            for (int i = 0; i < FLOOD_LINES; ++i) {
                body += "Flood line " + std::to_string(i) + ": nothing to see\n";
            }
            sendAll(fd, response("200 OK", body));
            return;
        }
        // Writes hang from here on and never reach the scripted server.
        [[fallthrough]];
    case Mode::Hang: {
        // Holds the connection until the client gives up and closes it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!_stop && std::chrono::steady_clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            char byte;
            // A result of 0 or less means the client has gone; bytes that still arrive are thrown
            // away.
            if (::poll(&p, 1, TICK_MS) > 0 && ::recv(fd, &byte, 1, 0) <= 0) {
                return;
            }
        }
        return;
    }
    case Mode::CutBody: {
        const std::string body = answer(target);
        std::string whole      = response("200 OK", body + std::string(64, '#'));
        // Content-Length was computed with all 64 padding characters, so dropping 32 leaves the
        // body short while the real text before them is complete.
        whole.resize(whole.size() - 32);
        sendAll(fd, whole);
        return;
    }
    case Mode::Normal:
        break;
    }
    const std::string body = answer(target);
    // An empty body marks an unknown target, which gets 404, unless the target begins with one of
    // the two buffer names.
    if (body.empty() && target.rfind("/IN_BUFFER.txt", 0) != 0
        && target.rfind("/OUT_BUFFER.txt", 0) != 0) {
        sendAll(fd, response("404 Not Found", ""));
        return;
    }
    sendAll(fd, response("200 OK", body));
}

std::string TestBridge::answer(const std::string& target) {
    std::lock_guard lock(_mutex);
    _targets.push_back(target);
    ++_requests;
    if (target == "/IN_BUFFER.txt") {
        // Reading consumes the output, so an answer that the client loses is not repeated.
        return "[PUTTY-FICS-IN-BUFFER-OK]\n" + _server.takeOutput();
    }
    const std::string prefix = "/OUT_BUFFER.txt?OUT_BUFFER=";
    if (target.rfind(prefix, 0) == 0) {
        const auto text = os::percentDecode(target.substr(prefix.size()));
        if (!text) {
            return "[PUTTY-FICS-OUT-BUFFER-BAD]\n";
        }
        std::size_t start = 0;
        // "a\nb" and "a\nb\n" both give two lines, and a lone "\n" gives one empty line, which is
        // how the guest confirmation arrives.
        while (start < text->size()) {
            std::size_t end = text->find('\n', start);
            if (end == std::string::npos) {
                end = text->size();
            }
            const std::string line = text->substr(start, end - start);
            start                  = end + 1;
            if (line == "EXIT_FICSCALL") {
                _exitRequested = true;
            }
            // The exit line is passed on too, so received() ends with it.
            _server.receive(line);
        }
        return "[PUTTY-FICS-OUT-BUFFER-OK]\n";
    }
    return "";
}

int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family      = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length        = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The system picked this port for the bind. The socket never listened and is closed again, so
    // a connection there is refused.
    return ntohs(address.sin_port);
}

}  // namespace korvane::relaytest
