#include "platform/prefs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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

bool decodePreferences(std::string_view text, PreferenceMap& out) {
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return false;
    auto values = root.find("values");
    if (values == root.end() || !values->is_object())
        return false;
    PreferenceMap result;
    // Entries of another type (a float, a list, ...) are skipped: their readers get
    // their defaults, and the rest of the file is kept.
    for (auto it = values->begin(); it != values->end(); ++it) {
        if (it.value().is_string())
            result.insert_or_assign(it.key(), it.value().get<std::string>());
        else if (auto i = asInt32(it.value()))
            result.insert_or_assign(it.key(), *i);
    }
    auto encoded = root.find("encoded");
    if (encoded != root.end() && encoded->is_array()) {
        for (const auto& e : *encoded) {
            if (!e.is_object())
                continue;
            auto k = e.find("key_hex");
            std::string key;
            if (k == e.end() || !k->is_string() || !fromHex(k->get<std::string>(), key))
                continue;
            if (auto sv = e.find("string_hex"); sv != e.end() && sv->is_string()) {
                std::string value;
                if (fromHex(sv->get<std::string>(), value))
                    result.insert_or_assign(key, value);
            } else if (auto iv = e.find("int"); iv != e.end()) {
                if (auto i = asInt32(*iv))
                    result.insert_or_assign(key, *i);
            }
        }
    }
    out = std::move(result);
    return true;
}

// ---- on disk ---------------------------------------------------------------------------

namespace {
namespace fs = std::filesystem;

bool readFile(const fs::path& path, std::string& out, bool& missing) {
    missing = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code ec;
        missing = !fs::exists(path, ec);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad())
        return false;
    out = ss.str();
    return true;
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

// Temporary files of writers that died mid-write ("<name>.tmp-<pid>" whose process is
// gone) are removed; a live writer's file is left alone.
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
        if (!end || *end != '\0' || pid <= 0)
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        fs::remove(entry.path(), ec);
    }
}
}  // namespace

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
    std::string text;
    bool missing = false;
    if (readFile(_file, text, missing)) {
        if (!decodePreferences(text, _values)) {
            // Corrupt: keep it aside for inspection, start empty, and leave the name free
            // for the next write.
            fs::path aside = _file;
            aside += ".corrupt-" + std::to_string(std::time(nullptr));
            std::error_code ec;
            for (int n = 1; fs::exists(aside, ec); ++n) {
                aside = _file;
                aside += ".corrupt-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
            }
            fs::rename(_file, aside, ec);
            if (!ec)
                _quarantined = aside;
            _values.clear();
        }
    }
    std::error_code ec;
    if (fs::exists(_file.parent_path(), ec))
        removeStaleTemporaries(_file);
}

void FilePreferenceStore::persist() {
    std::string data = encodePreferences(_values);
    std::error_code ec;
    fs::path dir = _file.parent_path();
    if (!dir.empty())
        fs::create_directories(dir, ec);
    fs::path tmp = _file;
    tmp += ".tmp-" + std::to_string(::getpid());
    int fd  = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    if (ok) {
        ok = writeAll(fd, data) && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
    }
    if (ok)
        ok = ::rename(tmp.c_str(), _file.c_str()) == 0;
    if (ok)
        ok = fsyncDir(dir);
    if (!ok) {
        ::unlink(tmp.c_str());
        if (_lastWriteOk)
            std::fprintf(stderr, "preferences: could not write %s\n", _file.c_str());
    }
    _lastWriteOk = ok;
}

void FilePreferenceStore::setInt(std::string_view key, std::int32_t value) {
    MemoryPreferenceStore::setInt(key, value);
    persist();
}

void FilePreferenceStore::setString(std::string_view key, std::string_view value) {
    MemoryPreferenceStore::setString(key, value);
    persist();
}

void FilePreferenceStore::deleteKey(std::string_view key) {
    MemoryPreferenceStore::deleteKey(key);
    persist();
}

void FilePreferenceStore::deleteAll() {
    MemoryPreferenceStore::deleteAll();
    persist();
}

}  // namespace platform
