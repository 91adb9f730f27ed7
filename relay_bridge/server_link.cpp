/*
 * A worker thread carries text both ways between the bridge and the chess server. run() connects
 * and then stays in serve(), which polls the socket until the connection ends or the owner calls
 * it off. Other threads do not touch the socket: they append to _out or empty _text under _mutex,
 * set atomic flags, and write a byte into a pipe that wakes the poll. Notes go into _text before
 * _state changes, so a caller that sees Failed or Closed can already read the reason. start()
 * comes before finish(), which joins the thread.
 */
#include "relay_bridge/server_link.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvane::relaybridge {

namespace {

using Clock = std::chrono::steady_clock;

// The longest sleep of one poll. The connect loop does not watch the pipe, so this is how soon it
// notices _stop; in serve() it also gets _finishBy checked when nothing arrives.
constexpr int TICK_MS = 50;

// Line feeds inside the text go too, so one entry stays one command: "a\r\nb" becomes "ab" and a
// single line feed.
std::string encodeLine(const std::string& line) {
    std::string out;
    out.reserve(line.size() + 1);
    for (char ch : line) {
        // Where char is signed, byte 255 would compare as -1 and be dropped as a control
        // character; the cast prevents that.
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            continue;
        }
        out += ch;
        if (c == 255) {
            out += ch;
        }
    }
    out += '\n';
    return out;
}

void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace

ServerLink::ServerLink(std::string host, int port, int sendBufferBytes)
    : _host(std::move(host)), _port(port), _sendBuffer(sendBufferBytes) {
    int fds[2];
    // Non-blocking on both ends: the drain loop in serve() must stop at an empty pipe, and wake()
    // must not hang on a full one. If the pipe cannot be made, both ends stay -1 and the tick
    // alone drives the loop.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        _wakeRead  = fds[0];
        _wakeWrite = fds[1];
    }
}

ServerLink::~ServerLink() {
    // The flag is set before the wake-up so that the woken thread sees it. The pipe is closed only
    // after the join, because the thread still reads from it.
    _stop = true;
    wake();
    if (_thread.joinable()) {
        _thread.join();
    }
    closeFd(_wakeRead);
    closeFd(_wakeWrite);
}

void ServerLink::start() {
    _thread = std::thread([this] { run(); });
}

void ServerLink::wake() {
    if (_wakeWrite >= 0) {
        const char byte                  = 1;
        // The result does not matter: a full pipe already holds a wake-up.
        [[maybe_unused]] const ssize_t n = ::write(_wakeWrite, &byte, 1);
    }
}

bool ServerLink::send(const std::vector<std::string>& lines) {
    // Read once, so both comparisons see the same state. Connecting passes: lines sent early wait
    // in _out until the connection stands.
    const State state = _state;
    if (state == State::Failed || state == State::Closed || _finishing) {
        return false;
    }
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += encodeLine(line);
    }
    {
        std::lock_guard lock(_mutex);
        // Check and append share one lock, which makes it all or none. The size is that of the
        // encoded bytes; what serve() has already moved into `writing` no longer counts.
        if (_out.size() + bytes.size() > MAX_QUEUED_BYTES) {
            return false;
        }
        _out += bytes;
    }
    wake();
    return true;
}

std::string ServerLink::take() {
    std::lock_guard lock(_mutex);
    return _text.take(Clock::now());
}

std::size_t ServerLink::heldForRelay() {
    std::lock_guard lock(_mutex);
    return _text.held();
}

std::size_t ServerLink::queuedForServer() {
    std::lock_guard lock(_mutex);
    return _out.size();
}

void ServerLink::finish(std::chrono::milliseconds limit) {
    if (_state == State::Connected) {
        std::lock_guard lock(_mutex);
        // Appended without the size check, so a full queue cannot keep the goodbye out.
        _out += "quit\n";
        _finishBy = Clock::now() + limit;
    } else {
        _stop = true;
    }
    // Set after _finishBy and the goodbye are in place, since the worker acts on both once it sees
    // this flag.
    _finishing = true;
    wake();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void ServerLink::run() {
    int fd = connectToServer();
    if (fd < 0) {
        return;
    }
    _state = State::Connected;
    serve(fd);
    closeFd(fd);
    _state = State::Closed;
}

// Tries each address of the server in turn, each with a non-blocking connect bounded by
// what is left of CONNECT_LIMIT. Returns the connected socket, or -1 after a note.
int ServerLink::connectToServer() {
    const auto fail = [this](const std::string& why) {
        {
            std::lock_guard lock(_mutex);
            _text.note("[bridge] Cannot reach the chess server: " + why + ".");
        }
        _state = State::Failed;
        return -1;
    };
    addrinfo hints{};
    hints.ai_family        = AF_UNSPEC;
    hints.ai_socktype      = SOCK_STREAM;
    addrinfo* found        = nullptr;
    const std::string port = std::to_string(_port);
    // This call blocks and cannot be woken, and the deadline below starts only after it; a join
    // during the lookup waits for it to return.
    const int rc           = ::getaddrinfo(_host.c_str(), port.c_str(), &hints, &found);
    if (rc != 0) {
        return fail(std::string("the name does not resolve (") + ::gai_strerror(rc) + ")");
    }
    const auto deadline = Clock::now() + CONNECT_LIMIT;
    std::string why     = "no address to try";
    int connected       = -1;
    for (addrinfo* a = found; a != nullptr && connected < 0 && !_stop; a = a->ai_next) {
        int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) {
            why = std::strerror(errno);
            continue;
        }
        if (_sendBuffer > 0) {
            ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &_sendBuffer, sizeof _sendBuffer);
        }
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
            why = std::strerror(errno);
            closeFd(fd);
            continue;
        }
        // Stands unless the socket answers: SO_ERROR then overwrites it, with 0 for a made
        // connection or the reason for a failed one.
        int error = ETIMEDOUT;
        while (!_stop && Clock::now() < deadline) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, TICK_MS) > 0) {
                socklen_t length = sizeof error;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
                break;
            }
        }
        if (error == 0) {
            connected = fd;
        } else {
            why = error == ETIMEDOUT ? "no answer in time" : std::strerror(error);
            closeFd(fd);
        }
    }
    ::freeaddrinfo(found);
    if (connected < 0) {
        // A requested stop is no failure: no note is written and the state stays Connecting.
        return _stop ? -1 : fail(why);
    }
    return connected;
}

void ServerLink::serve(int fd) {
    std::string writing;  // taken from _out, not yet written
    char chunk[16 * 1024];
    for (;;) {
        if (_stop) {
            return;
        }
        // Read before _out is emptied. If it is true, the goodbye is already queued or taken, so
        // an empty `writing` after the swap means everything was sent; read later, the goodbye
        // could be missed.
        bool finishing = _finishing;
        // Refilled only when empty, which keeps the order, and by a swap, so that the lock is not
        // held while sending.
        if (writing.empty()) {
            std::lock_guard lock(_mutex);
            writing.swap(_out);
        }
        if (finishing && writing.empty()) {
            ::shutdown(fd, SHUT_WR);
            return;
        }
        if (finishing) {
            std::lock_guard lock(_mutex);
            if (Clock::now() >= _finishBy) {
                return;
            }
        }
        // POLLOUT is asked for only with bytes to write; an idle socket is nearly always writable
        // and the loop would spin. poll() skips a negative descriptor, so a missing pipe does no
        // harm.
        pollfd p[2] = {{fd, static_cast<short>(POLLIN | (writing.empty() ? 0 : POLLOUT)), 0},
                       {_wakeRead, POLLIN, 0}};
        if (::poll(p, 2, TICK_MS) < 0 && errno != EINTR) {
            return;
        }
        if (p[1].revents & POLLIN) {
            char drain[64];
            // Emptied fully, or the next poll would return at once; many wake-ups become one.
            while (::read(_wakeRead, drain, sizeof drain) > 0) {
            }
        }
        // Hang-ups and errors also go through recv(), which hands out any remaining data first and
        // then tells how the connection ended.
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                std::lock_guard lock(_mutex);
                _text.feed(std::string_view(chunk, static_cast<std::size_t>(n)), Clock::now());
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                // After our own goodbye the server's close is expected and gets no note.
                if (!_finishing) {
                    std::lock_guard lock(_mutex);
                    _text.note("[bridge] The chess server closed the connection.");
                }
                return;
            }
        }
        if (!writing.empty() && (p[0].revents & POLLOUT)) {
            // MSG_NOSIGNAL makes a broken connection an error return instead of a SIGPIPE that
            // would end the process. A short write is normal: if 400 of 1000 bytes are taken, 600
            // stay for the next round.
            const ssize_t n = ::send(fd, writing.data(), writing.size(), MSG_NOSIGNAL);
            if (n > 0) {
                writing.erase(0, static_cast<std::size_t>(n));
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                std::lock_guard lock(_mutex);
                _text.note("[bridge] The connection to the chess server broke.");
                return;
            }
        }
    }
}

}  // namespace korvane::relaybridge
