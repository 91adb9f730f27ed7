#pragma once
// The persistent preference store: 32-bit integers and strings by case-sensitive key, a
// default on read, erase-all. A write is visible to the next read at once.
//
// FilePreferenceStore keeps one JSON file per user and rewrites it atomically and durably
// on every write (temporary file, flush, fsync, rename, fsync of the folder). A missing
// file is an empty store; a corrupt or truncated file reads as empty, is moved aside to
// "<file>.corrupt-<time>" (never deleted) and is replaced only by the next write. A value
// of the other type reads as the default. Keys and strings of any bytes round-trip.

#include <cstdint>
#include <filesystem>
#include <map>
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
    // Loads `file` (missing: empty; corrupt: moved aside, empty).
    explicit FilePreferenceStore(std::filesystem::path file);

    // $KORVANE_CONFIG_DIR/prefs.json when set, else $XDG_CONFIG_HOME/korvane/prefs.json,
    // else ~/.config/korvane/prefs.json.
    static std::filesystem::path defaultLocation();

    void setInt(std::string_view key, std::int32_t value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;

    const std::filesystem::path& file() const { return _file; }
    // Where a corrupt file found at load was moved, or empty.
    const std::filesystem::path& quarantined() const { return _quarantined; }
    // False when the last write could not reach the disk (the value is still kept in
    // memory and the next write tries again).
    bool lastWriteOk() const { return _lastWriteOk; }

private:
    void persist();
    std::filesystem::path _file;
    std::filesystem::path _quarantined;
    bool _lastWriteOk = true;
};

// The file format, exposed for tests and tools: serialise and parse a whole store.
std::string encodePreferences(const PreferenceMap& values);
// False (and `out` untouched) when the text is not a valid store file.
bool decodePreferences(std::string_view text, PreferenceMap& out);

}  // namespace platform
