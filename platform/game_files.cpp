/*
 * Finds the folder for finished games and moves whole files in and out of it, with POSIX calls for
 * writing and a stream for reading. A write goes through a hidden temporary file in the target's
 * own folder, and the clean-up recognises leftovers by that same name pattern, so the two must
 * change together. Failures come back as a false, empty or zero result, with a text where the
 * caller passed a string for it.
 */
#include "platform/game_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

void setError(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
}

// Reads errno, so it has to run before another library call can overwrite the value.
std::string systemText() {
    return std::strerror(errno);
}

// write() may take fewer bytes than it was offered: of 10 bytes with 4 accepted, the loop goes
// round again with the other 6. An interrupted call is repeated. Empty input succeeds without a
// call.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

// A variable that is set but empty counts as unset. The first one is used exactly as given, with
// no subfolder added, and may be relative.
fs::path gamesFolder() {
    if (const char* own = std::getenv("KORVANE_DATA_DIR"); own && *own) {
        return fs::path(own);
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') {
        return fs::path(xdg) / "korvane" / "games";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / "korvane" / "games";
    }
    return {};
}

bool writeFileAtomically(const fs::path& path, std::string_view bytes, std::string* error) {
    if (path.empty() || !path.has_filename()) {
        setError(error, "no file name");
        return false;
    }
    // A bare name such as "a.pgn" has an empty parent path, which names no folder to create or
    // open.
    const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        setError(error, "cannot create " + dir.string() + ": " + ec.message());
        return false;
    }
    // Being in the same folder keeps the rename within one file system, where it can replace the
    // old file in one step. For "game.pgn" the template is ".game.pgn.XXXXXX"; mkstemp overwrites
    // the six X in place, so tmpl then holds the real name that rename and unlink need.
    std::string tmpl = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd     = ::mkstemp(tmpl.data());
    if (fd < 0) {
        setError(error, "cannot write in " + dir.string() + ": " + systemText());
        return false;
    }
    // The data must be on disk before the rename, or a crash could leave the new name on
    // incomplete content.
    bool ok            = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // The text is taken before close(), which may change errno.
    std::string reason = ok ? std::string() : systemText();
    // close() stands on the left so that it runs even after a failed write; the other way round
    // the descriptor would leak.
    ok                 = ::close(fd) == 0 && ok;
    if (ok && ::rename(tmpl.c_str(), path.c_str()) != 0) {
        reason = systemText();
        ok     = false;
    }
    if (!ok) {
        ::unlink(tmpl.c_str());
        setError(error, "cannot write " + path.string() + ": " + reason);
        return false;
    }
    // The rename is durable only once the folder's entry is on disk.
    if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

int removeLeftoverTempFiles(const fs::path& folder,
                            std::string_view suffix,
                            std::chrono::seconds age) {
    // mkstemp's six characters follow the last dot.
    constexpr std::size_t RANDOM_PART = 6;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        return 0;
    }
    const auto oldest = fs::file_time_type::clock::now() - age;
    int removed       = 0;
    // The error-code form of increment is used because plain ++ throws when reading the folder
    // fails.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            break;
        }
        const std::string name = it->path().filename().string();
        const std::size_t dot  = name.rfind('.');
        // With suffix ".pgn", ".game.pgn.Ab12Cd" has 16 characters and its last dot at 16 - 6 - 1
        // = 9, and the part before it ends in ".pgn". The length test comes first: it keeps the
        // subtraction from wrapping and demands at least one character before the suffix.
        const bool tempName    = name.size() > 1 + suffix.size() + 1 + RANDOM_PART && name[0] == '.'
                              && dot == name.size() - RANDOM_PART - 1
                              && std::string_view(name).substr(0, dot).ends_with(suffix);
        std::error_code fileEc;
        // is_regular_file follows links, so a link to a regular file needs the second test to be
        // left alone.
        if (!tempName || !it->is_regular_file(fileEc) || it->is_symlink(fileEc)) {
            continue;
        }
        const auto changed = fs::last_write_time(it->path(), fileEc);
        if (!fileEc && changed < oldest && fs::remove(it->path(), fileEc)) {
            ++removed;
        }
    }
    return removed;
}

std::optional<std::string>
readSmallFile(const fs::path& path, std::size_t maxBytes, std::string* error) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        setError(error, "there is no file " + path.string());
        return std::nullopt;
    }
    // Opening a named pipe would block until a writer appears, so the type is checked before the
    // open.
    if (!fs::is_regular_file(status)) {
        setError(error, path.string() + " is not a regular file");
        return std::nullopt;
    }
    // Checking the size first bounds the buffer allocated below.
    const auto size = fs::file_size(path, ec);
    if (ec || size > maxBytes) {
        setError(error, path.string() + " is too large (at most " + std::to_string(maxBytes / 1024)
                            + " KB)");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Exactly `size` bytes are asked for, so a file that shrank since the check fails instead of
    // returning padded data. An empty file gives an empty string, not nullopt.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        setError(error, "cannot read " + path.string());
        return std::nullopt;
    }
    return bytes;
}

}  // namespace platform
