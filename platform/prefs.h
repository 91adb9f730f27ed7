#pragma once
// The persistent preference store: 32-bit integers and strings by case-sensitive key, a
// default on read, erase-all. A write is visible to the next read at once.
//
// FilePreferenceStore keeps one JSON file per user and rewrites it atomically and durably
// after writes (temporary file, flush, fsync, rename, fsync of the folder) on a writer
// thread of its own, so a write costs the frame only the change itself; writes that come
// faster than the disk are coalesced into one rewrite. Reads answer from memory and see
// every write at once. The store flushes when it is destroyed and on flush().
//
// Only a regular file of at most MAX_FILE_BYTES is read, and it is opened without blocking.
// A missing file is an empty store. A corrupt or truncated file, JSON nested deeper than
// the store writes, an oversized file or something that is no regular file (a FIFO, a
// device, a folder) reads as empty, is moved aside to "<file>.corrupt-<time>" (never
// deleted) and is replaced only by the next write. Entries the store cannot hold (a value
// of another type, an integer out of range) are skipped on reading, and a copy of the
// whole file is kept as "<file>.corrupt-<time>" before the first write drops them. A value
// of the other type reads as the default. Keys and strings of any bytes round-trip.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
    virtual void setInt(std::string_view key, std::int32_t value)                          = 0;
    virtual std::string getString(std::string_view key,
                                  std::string_view defaultValue = {}) const                = 0;
    virtual void setString(std::string_view key, std::string_view value)                   = 0;
    virtual bool hasKey(std::string_view key) const                                        = 0;
    virtual void deleteKey(std::string_view key)                                           = 0;
    virtual void deleteAll()                                                               = 0;
    // Waits until every write so far has reached the disk (the application's end).
    virtual void flush() {}
};

using PreferenceValue = std::variant<std::int32_t, std::string>;
using PreferenceMap   = std::map<std::string, PreferenceValue, std::less<>>;

// In memory only (tests, and the fallback when no folder can be used).
class MemoryPreferenceStore : public PreferenceStore {
public:
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    const PreferenceMap& values() const { return _values; }

protected:
    PreferenceMap _values;
};

class FilePreferenceStore : public MemoryPreferenceStore {
public:
    // The largest file read; anything bigger is moved aside like a damaged file.
    static constexpr std::size_t MAX_FILE_BYTES = 1u << 20;

    // Loads `file` (missing: empty; damaged: moved aside, empty). Writes of another store of
    // this process on the same file are flushed first, so it reads what they wrote.
    explicit FilePreferenceStore(std::filesystem::path file);
    // Flushes the writes still pending.
    ~FilePreferenceStore() override;
    FilePreferenceStore(const FilePreferenceStore&)            = delete;
    FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

    // $KORVANE_CONFIG_DIR/prefs.json when set, else $XDG_CONFIG_HOME/korvane/prefs.json,
    // else ~/.config/korvane/prefs.json.
    static std::filesystem::path defaultLocation();

    void setInt(std::string_view key, std::int32_t value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    void flush() override;

    const std::filesystem::path& file() const { return _file; }
    // Where a corrupt file found at load was moved, or empty.
    const std::filesystem::path& quarantined() const { return _quarantined; }
    // False when the last write could not reach the disk (the value is still kept in
    // memory and the next write tries again). Waits for the writes pending.
    bool lastWriteOk() const;

    class Writer;

private:
    void load();
    std::filesystem::path _file;
    std::filesystem::path _quarantined;
    std::unique_ptr<Writer> _writer;
};

// The file format, exposed for tests and tools: serialise and parse a whole store.
std::string encodePreferences(const PreferenceMap& values);
// False (and `out` untouched) when the text is not a valid store file; JSON nested deeper
// than PREFERENCE_NESTING_LIMIT (the depth the store writes) is not.
bool decodePreferences(std::string_view text, PreferenceMap& out);
inline constexpr int PREFERENCE_NESTING_LIMIT = 3;

}  // namespace platform
