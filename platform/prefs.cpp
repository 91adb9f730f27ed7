#include "platform/prefs.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <signal.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {

using nlohmann::json;

// ---- in memory -------------------------------------------------------------------------

std::int32_t MemoryPreferenceStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    if (auto* v = std::get_if<std::int32_t>(&it->second))
        return *v;
    return defaultValue;
}

void MemoryPreferenceStore::setInt(std::string_view key, std::int32_t value) {
    _values.insert_or_assign(std::string(key), value);
}

std::string MemoryPreferenceStore::getString(std::string_view key,
                                             std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return std::string(defaultValue);
    if (auto* v = std::get_if<std::string>(&it->second))
        return *v;
    return std::string(defaultValue);
}

void MemoryPreferenceStore::setString(std::string_view key, std::string_view value) {
    _values.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryPreferenceStore::hasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void MemoryPreferenceStore::deleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end())
        _values.erase(it);
}

void MemoryPreferenceStore::deleteAll() {
    _values.clear();
}

// ---- file format -----------------------------------------------------------------------
// {"format": "korvane-preferences", "version": 1,
//  "values": {"sidePref": 2, "profName1": "Ann"},
//  "encoded": [{"key_hex": "..", "int": 3} | {"key_hex": "..", "string_hex": ".."}]}
// Keys and strings that are valid UTF-8 are stored as they are; any other bytes go to
// "encoded" as hex, so every key and value round-trips and the file stays valid JSON.

namespace {
constexpr const char* FORMAT = "korvane-preferences";

bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t n;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n  = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n  = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n  = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size())
                return false;
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000)
            || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += n + 1;
    }
    return true;
}

std::string toHex(std::string_view s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

bool fromHex(std::string_view s, std::string& out) {
    if (s.size() % 2)
        return false;
    auto val = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    out.clear();
    for (std::size_t i = 0; i < s.size(); i += 2) {
        int hi = val(s[i]), lo = val(s[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

// An integer of the int32 range, or nothing.
std::optional<std::int32_t> asInt32(const json& v) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(INT32_MAX))
                return static_cast<std::int32_t>(u);
            return std::nullopt;
        }
        auto i = v.get<std::int64_t>();
        if (i >= INT32_MIN && i <= INT32_MAX)
            return static_cast<std::int32_t>(i);
    }
    return std::nullopt;
}
}  // namespace

std::string encodePreferences(const PreferenceMap& values) {
    json root       = json::object();
    root["format"]  = FORMAT;
    root["version"] = 1;
    json plain      = json::object();
    json encoded    = json::array();
    for (const auto& [key, value] : values) {
        const std::string* s = std::get_if<std::string>(&value);
        bool keyOk           = validUtf8(key);
        bool valueOk         = !s || validUtf8(*s);
        if (keyOk && valueOk) {
            if (s)
                plain[key] = *s;
            else
                plain[key] = std::get<std::int32_t>(value);
            continue;
        }
        json e       = json::object();
        e["key_hex"] = toHex(key);
        if (s)
            e["string_hex"] = toHex(*s);
        else
            e["int"] = std::get<std::int32_t>(value);
        encoded.push_back(std::move(e));
    }
    root["values"] = std::move(plain);
    if (!encoded.empty())
        root["encoded"] = std::move(encoded);
    return root.dump(2) + "\n";
}

namespace {

// The deepest nesting of arrays and objects in `text`, counted without parsing, so that a
// hostile file cannot make the parser build a huge tree; stops once past `limit`.
int nestingDepth(std::string_view text, int limit) {
    int depth    = 0;
    int deepest  = 0;
    bool inText  = false;
    bool escaped = false;
    for (char c : text) {
        if (inText) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit)
                return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Decodes a store file; `dropped` tells whether anything in it was skipped (and would be
// lost when the store rewrites the file).
bool decodeStore(std::string_view text, PreferenceMap& out, bool& dropped) {
    dropped = false;
    if (nestingDepth(text, PREFERENCE_NESTING_LIMIT) > PREFERENCE_NESTING_LIMIT)
        return false;
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return false;
    auto values = root.find("values");
    if (values == root.end() || !values->is_object())
        return false;
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "format" && it.key() != "version" && it.key() != "values"
            && it.key() != "encoded")
            dropped = true;
    PreferenceMap result;
    // Entries of another type (a float, a list, ...) are skipped: their readers get
    // their defaults, and the rest of the file is kept.
    for (auto it = values->begin(); it != values->end(); ++it) {
        if (it.value().is_string())
            result.insert_or_assign(it.key(), it.value().get<std::string>());
        else if (auto i = asInt32(it.value()))
            result.insert_or_assign(it.key(), *i);
        else
            dropped = true;
    }
    auto encoded = root.find("encoded");
    if (encoded != root.end() && !encoded->is_array())
        dropped = true;
    if (encoded != root.end() && encoded->is_array()) {
        // An entry is kept when it is read whole; anything else in the list is dropped.
        auto readEntry = [&result](const json& e) {
            if (!e.is_object())
                return false;
            auto k = e.find("key_hex");
            std::string key;
            if (k == e.end() || !k->is_string() || !fromHex(k->get<std::string>(), key))
                return false;
            if (auto sv = e.find("string_hex"); sv != e.end() && sv->is_string()) {
                std::string value;
                if (!fromHex(sv->get<std::string>(), value))
                    return false;
                result.insert_or_assign(key, value);
                return true;
            }
            if (auto iv = e.find("int"); iv != e.end()) {
                if (auto i = asInt32(*iv)) {
                    result.insert_or_assign(key, *i);
                    return true;
                }
            }
            return false;
        };
        for (const auto& e : *encoded)
            if (!readEntry(e))
                dropped = true;
    }
    out = std::move(result);
    return true;
}

}  // namespace

bool decodePreferences(std::string_view text, PreferenceMap& out) {
    bool dropped = false;
    return decodeStore(text, out, dropped);
}
// ---- on disk ---------------------------------------------------------------------------

namespace {
namespace fs = std::filesystem;

enum class ReadOutcome {
    Missing,
    Unreadable,  // there, but cannot be opened (no right): left alone
    Damaged,     // no regular file, or too big: moved aside
    Read,
};

// Reads `path` only when it is a regular file of at most `cap` bytes. The file is opened
// without blocking, so a FIFO or a device in its place cannot hold the caller.
ReadOutcome readRegularFile(const fs::path& path, std::size_t cap, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadOutcome::Missing : ReadOutcome::Unreadable;
    struct stat info {};
    ReadOutcome outcome = ReadOutcome::Read;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
        || static_cast<std::uintmax_t>(info.st_size) > cap) {
        outcome = ReadOutcome::Damaged;
    } else {
        out.resize(static_cast<std::size_t>(info.st_size));
        std::size_t have = 0;
        for (;;) {
            if (have == out.size()) {
                // The file may have grown since fstat: read on, up to one byte past the cap.
                if (out.size() > cap)
                    break;
                out.resize(std::min(cap + 1, std::max<std::size_t>(out.size() * 2, 4096)));
            }
            const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                outcome = ReadOutcome::Unreadable;
                break;
            }
            if (n == 0)
                break;
            have += static_cast<std::size_t>(n);
        }
        out.resize(have);
        if (outcome == ReadOutcome::Read && have > cap)
            outcome = ReadOutcome::Damaged;
    }
    ::close(fd);
    return outcome;
}

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool fsyncDir(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Temporary files are "<name>.tmp-<pid>-<n>", n counting the writes of this process, so
// that two stores of one process on one file never share one.
std::atomic<unsigned long> temporaryCounter{0};

// Writes `data` as `file`: a temporary file beside it, flushed and fsynced, renamed over
// it, and the folder fsynced. The file is whole and durable, or untouched.
bool writeDurably(const fs::path& file, const std::string& data) {
    std::error_code ec;
    fs::path dir = file.parent_path();
    if (!dir.empty())
        fs::create_directories(dir, ec);
    fs::path tmp = file;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++temporaryCounter);
    int fd  = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    if (ok) {
        ok = writeAll(fd, data) && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
    }
    if (ok)
        ok = ::rename(tmp.c_str(), file.c_str()) == 0;
    if (ok)
        ok = fsyncDir(dir);
    if (!ok)
        ::unlink(tmp.c_str());
    return ok;
}

// A free name "<file>.corrupt-<time>[-n]" for a damaged file or its copy.
fs::path asideName(const fs::path& file) {
    const std::string stamp = std::to_string(std::time(nullptr));
    fs::path aside          = file;
    aside += ".corrupt-" + stamp;
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        aside = file;
        aside += ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    return aside;
}

// Temporary files of writers that died mid-write ("<name>.tmp-<pid>[-<n>]" whose process
// is gone) are removed; a live writer's file is left alone.
void removeStaleTemporaries(const fs::path& file) {
    std::error_code ec;
    fs::path dir       = file.parent_path();
    std::string prefix = file.filename().string() + ".tmp-";
    for (const auto& entry : fs::directory_iterator(dir.empty() ? "." : dir, ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        char* end = nullptr;
        long pid  = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (!end || (*end != '\0' && *end != '-') || pid <= 0)
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        fs::remove(entry.path(), ec);
    }
}

// One change handed to the writer thread, in the order the store made them.
struct Change {
    enum Kind {
        Set,
        Erase,
        Clear
    } kind = Set;
    std::string key;
    PreferenceValue value;
};

// The live file stores of this process, so that a store opening a file first flushes the
// writes other stores still hold for it.
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<FilePreferenceStore*>& registry() {
    static std::vector<FilePreferenceStore*> stores;
    return stores;
}

fs::path sameFileKey(const fs::path& file) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    return (ec ? file : absolute).lexically_normal();
}

}  // namespace

// The writer thread of one store: it keeps its own copy of the values, applies the
// changes handed over, and rewrites the file once for all changes that came meanwhile.
class FilePreferenceStore::Writer {
public:
    Writer(fs::path file, PreferenceMap values, std::optional<std::string> keepFirst)
        : _file(std::move(file)), _values(std::move(values)), _keepFirst(std::move(keepFirst)) {}

    ~Writer() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        if (_thread.joinable())
            _thread.join();
    }

    void hand(Change change) {
        {
            std::lock_guard lock(_mutex);
            _changes.push_back(std::move(change));
            ++_queued;
            if (!_thread.joinable())
                _thread = std::thread([this] { run(); });
        }
        _wake.notify_one();
    }

    void flush() {
        std::unique_lock lock(_mutex);
        _written.wait(lock, [this] { return _done == _queued; });
    }

    bool lastOk() const { return _lastOk; }

private:
    void run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stop || !_changes.empty(); });
            if (_changes.empty())
                return;  // stopping, and everything is written
            std::vector<Change> changes;
            changes.swap(_changes);
            const std::uint64_t upTo = _queued;
            lock.unlock();
            for (Change& c : changes) {
                if (c.kind == Change::Set)
                    _values.insert_or_assign(std::move(c.key), std::move(c.value));
                else if (c.kind == Change::Erase)
                    _values.erase(c.key);
                else
                    _values.clear();
            }
            write();
            lock.lock();
            _done = upTo;
            _written.notify_all();
        }
    }

    void write() {
        // Entries the store could not hold are about to be dropped: the file as it was
        // is kept aside first.
        if (_keepFirst) {
            if (!writeDurably(asideName(_file), *_keepFirst)) {
                std::fprintf(stderr, "preferences: could not keep a copy of %s\n", _file.c_str());
                _lastOk = false;
                return;
            }
            _keepFirst.reset();
        }
        const bool ok = writeDurably(_file, encodePreferences(_values));
        if (!ok && _lastOk)
            std::fprintf(stderr, "preferences: could not write %s\n", _file.c_str());
        _lastOk = ok;
    }

    const fs::path _file;
    PreferenceMap _values;  // writer thread only
    std::optional<std::string> _keepFirst;
    std::atomic<bool> _lastOk{true};
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _written;
    std::vector<Change> _changes;
    std::uint64_t _queued = 0;
    std::uint64_t _done   = 0;
    bool _stop            = false;
    std::thread _thread;
};

fs::path FilePreferenceStore::defaultLocation() {
    const char* over = std::getenv("KORVANE_CONFIG_DIR");
    if (over && *over)
        return fs::path(over) / "prefs.json";
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "korvane" / "prefs.json";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return fs::path(home) / ".config" / "korvane" / "prefs.json";
    return fs::path(".korvane") / "prefs.json";
}

FilePreferenceStore::FilePreferenceStore(fs::path file) : _file(std::move(file)) {
    std::lock_guard lock(registryMutex());
    const fs::path key = sameFileKey(_file);
    for (FilePreferenceStore* other : registry())
        if (sameFileKey(other->_file) == key)
            other->flush();
    load();
    registry().push_back(this);
}

FilePreferenceStore::~FilePreferenceStore() {
    flush();
    std::lock_guard lock(registryMutex());
    auto& stores = registry();
    stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
}

void FilePreferenceStore::load() {
    std::string text;
    bool dropped              = false;
    const ReadOutcome outcome = readRegularFile(_file, MAX_FILE_BYTES, text);
    const bool damaged        = outcome == ReadOutcome::Damaged
                         || (outcome == ReadOutcome::Read && !decodeStore(text, _values, dropped));
    std::optional<std::string> keepFirst;
    if (damaged) {
        // Keep it aside for inspection, start empty, and leave the name free for the next
        // write. What cannot be moved is replaced by the next write.
        const fs::path aside = asideName(_file);
        std::error_code ec;
        fs::rename(_file, aside, ec);
        if (!ec)
            _quarantined = aside;
        _values.clear();
    } else if (dropped) {
        keepFirst = std::move(text);
    }
    std::error_code ec;
    if (fs::exists(_file.parent_path(), ec))
        removeStaleTemporaries(_file);
    _writer = std::make_unique<Writer>(_file, _values, std::move(keepFirst));
}

void FilePreferenceStore::flush() {
    _writer->flush();
}

bool FilePreferenceStore::lastWriteOk() const {
    _writer->flush();
    return _writer->lastOk();
}

void FilePreferenceStore::setInt(std::string_view key, std::int32_t value) {
    MemoryPreferenceStore::setInt(key, value);
    _writer->hand({Change::Set, std::string(key), value});
}

void FilePreferenceStore::setString(std::string_view key, std::string_view value) {
    MemoryPreferenceStore::setString(key, value);
    _writer->hand({Change::Set, std::string(key), std::string(value)});
}

void FilePreferenceStore::deleteKey(std::string_view key) {
    MemoryPreferenceStore::deleteKey(key);
    _writer->hand({Change::Erase, std::string(key), {}});
}

void FilePreferenceStore::deleteAll() {
    MemoryPreferenceStore::deleteAll();
    _writer->hand({Change::Clear, {}, {}});
}

}  // namespace platform
