#include "match/pgn_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane::match {

PgnFile::~PgnFile() {
    close();
}

void PgnFile::close() {
    if (_fd >= 0) {
        ::close(_fd);
        _fd = -1;
    }
}

bool PgnFile::open(const std::string& path) {
    close();
    _error.clear();
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        _error = errno == ENXIO ? "a FIFO that nothing reads" : std::strerror(errno);
        return false;
    }
    // Opened without blocking so that a FIFO without a reader cannot hold the match; the
    // games themselves are written blocking.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        _error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    _fd = fd;
    return true;
}

bool PgnFile::append(std::string_view game) {
    _pending.emplace_back(game);
    return flush();
}

std::string PgnFile::pending() const {
    std::string text;
    for (const auto& game : _pending) {
        text += game;
    }
    return text;
}

// Writes the pending games in order. A regular file is cut back to its size before a game
// whose write did not complete, so that the game stays whole, and pending.
bool PgnFile::flush() {
    if (_fd < 0) {
        _error = "the file is not open";
        return _pending.empty();
    }
    while (!_pending.empty()) {
        const std::string& game = _pending.front();
        struct stat info {};
        const bool regular  = ::fstat(_fd, &info) == 0 && S_ISREG(info.st_mode);
        const off_t before  = regular ? info.st_size : 0;
        std::size_t written = 0;
        while (written < game.size()) {
            const ssize_t n = ::write(_fd, game.data() + written, game.size() - written);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                _error = n < 0 ? std::strerror(errno) : "nothing was written";
                if (regular && written > 0) {
                    // Best effort: a file that cannot be cut keeps part of the game, but
                    // the whole game stays pending either way.
                    [[maybe_unused]] const int cut = ::ftruncate(_fd, before);
                }
                return false;
            }
            written += static_cast<std::size_t>(n);
        }
        _pending.pop_front();
    }
    return true;
}

bool PgnFile::finish() {
    if (!flush()) {
        return false;
    }
    if (_fd >= 0 && ::fsync(_fd) != 0 && errno != EINVAL && errno != EROFS) {
        _error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace korvane::match
