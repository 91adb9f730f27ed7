// A small blocking HTTP/1.1 GET client over POSIX sockets, enough for a local peer:
// numeric IPv4 addresses, one request per connection ("Connection: close"), bodies framed
// by Content-Length, chunked transfer coding or the end of the connection.

#include "platform/os/http_get.h"

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvane::os {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t MAX_HEAD_BYTES = 64 * 1024;

// Closes the socket on every path out of httpGet.
class Socket {
public:
    explicit Socket(int fd) : _fd(fd) {}
    ~Socket() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    Socket(const Socket&)            = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return _fd; }

private:
    int _fd;
};

int msLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` on the socket until the deadline; false on time-out or error.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, msLeft(deadline));
        if (n > 0) {
            return true;
        }
        if (n == 0 || errno != EINTR) {
            return false;
        }
    }
}

bool connectWithin(int fd,
                   const sockaddr_in& address,
                   Clock::time_point deadline,
                   std::string& error) {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        return true;
    }
    if (errno != EINPROGRESS && errno != EINTR) {
        error = std::string("connect: ") + std::strerror(errno);
        return false;
    }
    if (!waitFor(fd, POLLOUT, deadline)) {
        error = "connect: timed out";
        return false;
    }
    int soError      = 0;
    socklen_t length = sizeof soError;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) != 0 || soError != 0) {
        error = std::string("connect: ") + std::strerror(soError != 0 ? soError : errno);
        return false;
    }
    return true;
}

bool sendAll(int fd, const std::string& data, Clock::time_point deadline) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!waitFor(fd, POLLOUT, deadline)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

// Reads what is available into `buffer`, waiting until the deadline. Returns the bytes
// read, 0 at the end of the stream, -1 on error or time-out.
ssize_t readSome(int fd, std::string& buffer, Clock::time_point deadline) {
    char chunk[16 * 1024];
    for (;;) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n >= 0) {
            buffer.append(chunk, static_cast<std::size_t>(n));
            return n;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return -1;
        }
        if (!waitFor(fd, POLLIN, deadline)) {
            return -1;
        }
    }
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

struct Head {
    int status         = 0;
    bool chunked       = false;
    bool hasLength     = false;
    std::size_t length = 0;
};

// Parses the status line and the framing headers; false when the head is malformed.
bool parseHead(std::string_view head, Head& out) {
    std::size_t lineEnd         = head.find('\n');
    std::string_view statusLine = trim(head.substr(0, lineEnd));
    if (statusLine.substr(0, 5) != "HTTP/") {
        return false;
    }
    const std::size_t blank = statusLine.find(' ');
    if (blank == std::string_view::npos || statusLine.size() < blank + 4) {
        return false;
    }
    const std::string_view code = statusLine.substr(blank + 1, 3);
    const auto [ptr, ec] = std::from_chars(code.data(), code.data() + code.size(), out.status);
    if (ec != std::errc() || ptr != code.data() + code.size()) {
        return false;
    }
    while (lineEnd != std::string_view::npos) {
        const std::size_t start     = lineEnd + 1;
        lineEnd                     = head.find('\n', start);
        const std::string_view line = trim(head.substr(start, lineEnd - start));
        const std::size_t colon     = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string_view name  = trim(line.substr(0, colon));
        const std::string_view value = trim(line.substr(colon + 1));
        if (equalsIgnoreCase(name, "content-length")) {
            const auto [p, e] =
                std::from_chars(value.data(), value.data() + value.size(), out.length);
            if (e != std::errc() || p != value.data() + value.size()) {
                return false;
            }
            out.hasLength = true;
        } else if (equalsIgnoreCase(name, "transfer-encoding")) {
            out.chunked =
                value.size() >= 7 && equalsIgnoreCase(value.substr(value.size() - 7), "chunked");
        }
    }
    return true;
}

// Decodes a complete chunked body; nothing when it is malformed or not yet complete.
std::optional<std::string> decodeChunked(std::string_view data, std::size_t maxBytes) {
    std::string body;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t lineEnd = data.find('\n', pos);
        if (lineEnd == std::string_view::npos) {
            return std::nullopt;
        }
        std::string_view sizeText = trim(data.substr(pos, lineEnd - pos));
        sizeText                  = sizeText.substr(0, sizeText.find(';'));
        std::size_t size          = 0;
        const auto [p, e] =
            std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size, 16);
        if (sizeText.empty() || e != std::errc() || p != sizeText.data() + sizeText.size()) {
            return std::nullopt;
        }
        pos = lineEnd + 1;
        if (size == 0) {
            return body;
        }
        if (size > maxBytes - body.size() || data.size() - pos < size) {
            return std::nullopt;
        }
        body.append(data.substr(pos, size));
        pos += size;
        if (pos < data.size() && data[pos] == '\r') {
            ++pos;
        }
        if (pos < data.size() && data[pos] == '\n') {
            ++pos;
        }
    }
}

// Reads the body after the head; false when the connection fails, times out or
// the body outgrows the limit before it is complete.
bool readBody(int fd,
              const Head& head,
              std::string data,
              std::size_t maxBytes,
              Clock::time_point deadline,
              std::string& body) {
    if (head.hasLength && !head.chunked) {
        if (head.length > maxBytes) {
            return false;
        }
        while (data.size() < head.length) {
            if (readSome(fd, data, deadline) <= 0) {
                return false;
            }
        }
        data.resize(head.length);
        body = std::move(data);
        return true;
    }
    // Without a length the body runs to the end of the connection; a chunked body is
    // decoded once the connection closes (the request asked for that).
    for (;;) {
        const ssize_t n = readSome(fd, data, deadline);
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        if (data.size() > maxBytes * 2 + MAX_HEAD_BYTES) {
            return false;
        }
    }
    if (head.chunked) {
        auto decoded = decodeChunked(data, maxBytes);
        if (!decoded) {
            return false;
        }
        body = std::move(*decoded);
        return true;
    }
    if (data.size() > maxBytes) {
        return false;
    }
    body = std::move(data);
    return true;
}

}  // namespace

HttpResult httpGet(const HttpRequest& request) {
    HttpResult result;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port   = htons(static_cast<std::uint16_t>(request.port));
    if (request.port <= 0 || request.port > 65535
        || ::inet_pton(AF_INET, request.host.c_str(), &address.sin_addr) != 1) {
        result.error = "bad address " + request.host + ":" + std::to_string(request.port);
        return result;
    }
    if (request.target.empty() || request.target.front() != '/'
        || request.target.find_first_of(" \r\n\t") != std::string::npos) {
        result.error = "bad request target";
        return result;
    }
    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0) {
        result.error = std::string("socket: ") + std::strerror(errno);
        return result;
    }
    const auto connectDeadline = Clock::now() + std::chrono::milliseconds(request.connectTimeoutMs);
    if (!connectWithin(socket.fd(), address, connectDeadline, result.error)) {
        return result;
    }

    const auto deadline       = Clock::now() + std::chrono::milliseconds(request.readTimeoutMs);
    const std::string message = "GET " + request.target + " HTTP/1.1\r\nHost: " + request.host + ":"
                                + std::to_string(request.port) + "\r\nConnection: close\r\n\r\n";
    if (!sendAll(socket.fd(), message, deadline)) {
        result.error = "send failed";
        return result;
    }

    std::string data;
    std::size_t headEnd   = std::string::npos;
    std::size_t separator = 0;
    while (headEnd == std::string::npos) {
        if (readSome(socket.fd(), data, deadline) <= 0) {
            result.error = "no answer";
            return result;
        }
        if ((headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            separator = 4;
        } else if ((headEnd = data.find("\n\n")) != std::string::npos) {
            separator = 2;
        } else if (data.size() > MAX_HEAD_BYTES) {
            result.error = "answer head too long";
            return result;
        }
    }
    Head head;
    if (!parseHead(std::string_view(data).substr(0, headEnd), head)) {
        result.error = "malformed answer head";
        return result;
    }
    result.status = head.status;
    if (head.status < 200 || head.status > 299) {
        result.error = "HTTP status " + std::to_string(head.status);
        return result;
    }
    result.ok = true;
    if (!readBody(socket.fd(), head, data.substr(headEnd + separator), request.maxBodyBytes,
                  deadline, result.body)) {
        result.body.clear();
        result.bodyError = true;
        result.error     = "body not read";
    }
    return result;
}

}  // namespace korvane::os
