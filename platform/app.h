#pragma once
// Application services: never-sleep screen, target frame rate, version string, quit,
// opening an external link, the running platform's name and data folder, embedded
// resources and the developer log. Backends act on the requests; every request is also
// recorded by the Engine for tests.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;

class Application {
public:
    explicit Application(Engine& engine);

    void setNeverSleep(bool on);
    bool neverSleep() const { return _neverSleep; }
    void setTargetFrameRate(int fps);
    int targetFrameRate() const { return _targetFrameRate; }

    // The window over the whole screen, or as a window; F11 switches it in every scene.
    // False when the backend has no full screen (headless runs keep a flag instead).
    bool setFullScreen(bool on);
    bool fullScreen() const;
    void toggleFullScreen() { setFullScreen(!fullScreen()); }

    const std::string& version() const { return _version; }
    void setVersion(std::string v) { _version = std::move(v); }

    // Ends the application after the current frame.
    void quit();
    bool quitRequested() const { return _quit; }

    // Opens an http(s) link in the system browser; other schemes are refused (false).
    bool openUrl(const std::string& url);

    // "Linux", "Headless", ...; settable so tests can pose as another platform.
    const std::string& platformName() const { return _platformName; }
    void setPlatformName(std::string n) { _platformName = std::move(n); }
    const std::string& dataPath() const { return _dataPath; }
    void setDataPath(std::string p) { _dataPath = std::move(p); }
    // Where finished games are written as files; empty (the default, and in tests) writes
    // none. The program sets it from platform::gamesFolder().
    const std::string& gamesPath() const { return _gamesPath; }
    void setGamesPath(std::string p) { _gamesPath = std::move(p); }

    // Text on the clipboard: the system's when the backend has one, else one kept here
    // (headless runs and tests). Reading gives at most MAX_CLIPBOARD_BYTES; more reads as
    // nothing, so a pasted file of any size cannot stall the frame.
    void setClipboardText(std::string utf8);
    std::optional<std::string> clipboardText() const;
    static constexpr std::size_t MAX_CLIPBOARD_BYTES = 4u << 20;

    // Embedded program resources, registered by the program at start.
    void addResource(std::string name, std::string_view bytes);
    // The bytes of a resource, or nothing when there is none of that name.
    std::optional<std::string_view> resource(std::string_view name) const;

    // One plain line to the developer log (stderr and the records); any thread may log.
    void log(std::string_view line);

private:
    Engine& _engine;
    bool _neverSleep          = false;
    int _targetFrameRate      = 60;
    std::string _version      = "1.0.0";
    bool _quit                = false;
    std::string _platformName = "Linux";
    std::string _dataPath;
    std::string _gamesPath;
    std::optional<std::string> _clipboard;
    std::map<std::string, std::string, std::less<>> _resources;
    std::mutex _logMutex;
};

}  // namespace platform
