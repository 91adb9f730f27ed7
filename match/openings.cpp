/*
 * Loads opening lines from text and checks the moves by playing them. Reading by path first pulls
 * the whole bounded file into memory and then hands it to the stream parser, so file type and size
 * are settled before a move is looked at. Both stages report failure by returning nothing with
 * `error` filled; an empty list is a success.
 */
#include "match/openings.h"

#include "match/game_position.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane::match {

namespace {

// Needs digits first, then dots to the end: "1." and "12..." pass, while "12", "..." and "1.e2e4"
// do not and are tried as moves.
bool isMoveNumber(const std::string& word) {
    const auto digits = word.find_first_not_of("0123456789");
    return digits != 0 && digits != std::string::npos
           && word.find_first_not_of('.', digits) == std::string::npos;
}

// The whole of a regular file of at most `cap` bytes; nothing, with `error` set, for
// anything else. The file may grow after it is looked at, so reading stops one byte past
// the cap whatever its size said.
std::optional<std::string>
readRegularFile(const std::string& path, std::size_t cap, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> text;
    // Asking the open descriptor, not the path, describes the very file that will be read, even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "is not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > cap) {
        error = "is larger than " + std::to_string(cap >> 20) + " MB";
    } else {
        // The spare byte leaves room for the read that returns 0: an unchanged 100-byte file gets
        // a 101-byte buffer and needs no growth.
        std::string data(std::min<std::size_t>(cap, info.st_size) + 1, '\0');
        std::size_t have = 0;
        for (;;) {
            if (have == data.size()) {
                // Growth is capped at cap + 1, so a full buffer of that size proves the file too
                // long, and `text` stays unset.
                if (data.size() > cap) {
                    break;
                }
                data.resize(std::min(cap + 1, data.size() * 2));
            }
            const ssize_t n = ::read(fd, data.data() + have, data.size() - have);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                error = std::string("cannot be read: ") + std::strerror(errno);
                break;
            }
            if (n == 0) {
                data.resize(have);
                text = std::move(data);
                break;
            }
            have += static_cast<std::size_t>(n);
        }
        // A failed read has set its own message by now; running past the cap has not.
        if (!text && error.empty()) {
            error = "is larger than " + std::to_string(cap >> 20) + " MB";
        }
    }
    ::close(fd);
    return text;
}

}  // namespace

std::optional<std::vector<Opening>> readOpeningsFile(const std::string& path, std::string& error) {
    const auto text = readRegularFile(path, MAX_OPENINGS_BYTES, error);
    if (!text) {
        return std::nullopt;
    }
    std::istringstream in(*text);
    return readOpenings(in, error);
}

std::optional<std::vector<Opening>> readOpenings(std::istream& in, std::string& error) {
    std::vector<Opening> openings;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const auto comment = line.find('#');
        if (comment != std::string::npos) {
            line.erase(comment);
        }
        std::istringstream words(line);
        std::string word;
        GamePosition position;
        Opening opening;
        while (words >> word) {
            if (isMoveNumber(word)) {
                continue;
            }
            // A legal move that ends the game is refused too, since the engines need a position
            // they can play on from.
            if (!position.play(word) || position.state() != PositionState::Playing) {
                error = "line " + std::to_string(number) + ": '" + word.substr(0, 16)
                        + "' is not a legal move that leaves the game going";
                return std::nullopt;
            }
            opening.push_back(position.moves().back());
        }
        // A line left without moves adds no opening, but it was counted, so error messages match
        // the file's own line numbers.
        if (!opening.empty()) {
            openings.push_back(opening);
        }
    }
    return openings;
}

}  // namespace korvane::match
