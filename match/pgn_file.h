#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace korvane::match {

// The file a match appends its games to. A game that cannot be written (a full disk, a
// device that refuses writes, an I/O error) is kept with every later one until a write
// succeeds, so no finished game is lost: the caller reports the error at once and shows
// the games still pending at the end. A game whose write fails half-way is cut back out
// of a regular file, so the file only ever holds whole games. `finish` writes what is
// pending and syncs the file to disk.
class PgnFile {
public:
    PgnFile() = default;
    ~PgnFile();
    PgnFile(const PgnFile&)            = delete;
    PgnFile& operator=(const PgnFile&) = delete;

    // Opens (or creates) the file for appending; false with `error()` set when it cannot
    // be. Opening never waits: a FIFO that nobody reads is refused.
    bool open(const std::string& path);

    // Appends one game's text after any still pending; false, with the text kept and
    // `error()` set, when the file does not take it.
    bool append(std::string_view game);

    // Writes what is pending and syncs the file; false with `error()` set when either
    // fails. A file that cannot be synced at all (a pipe, a terminal) only needs the write.
    bool finish();

    bool isOpen() const { return _fd >= 0; }
    // The text of the games not yet written, and how many they are.
    std::string pending() const;
    std::size_t pendingGames() const { return _pending.size(); }
    const std::string& error() const { return _error; }

private:
    bool flush();
    void close();

    int _fd = -1;
    std::deque<std::string> _pending;
    std::string _error;
};

}  // namespace korvane::match
