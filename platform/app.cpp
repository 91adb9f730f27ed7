/*
 * Passes the program's requests on to the engine's backend, keeping a copy of the sleep, frame
 * rate and quit settings for the getters. Full screen has no copy here, so the backend alone
 * answers for it. Quits, opened links and log lines also go into the engine's records while it is
 * recording. The engine is held by reference and must outlive this object.
 */
#include "platform/app.h"

#include "platform/engine.h"

#include <cstdio>

namespace platform {

Application::Application(Engine& engine) : _engine(engine) {}

void Application::setNeverSleep(bool on) {
    _neverSleep = on;
    _engine.backend().setNeverSleep(on);
}

bool Application::setFullScreen(bool on) {
    return _engine.backend().setFullScreen(on);
}

bool Application::fullScreen() const {
    return _engine.backend().isFullScreen();
}

void Application::setTargetFrameRate(int fps) {
    _targetFrameRate = fps;
    _engine.backend().setTargetFrameRate(fps);
}

void Application::quit() {
    _quit = true;
    if (_engine.recording())
        ++_engine.records().quitRequests;
    _engine.backend().quit();
}

bool Application::openUrl(const std::string& url) {
    // Only web links leave the program: a link is never a file, a command or a scheme
    // that starts another handler.
    bool web   = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    bool clean = url.find_first_of(" \t\r\n\"'`\\") == std::string::npos;
    if (!web || !clean) {
        log("refused to open link: " + url);
        return false;
    }
    if (_engine.recording())
        _engine.records().linksOpened.push_back(url);
    _engine.backend().openUrl(url);
    return true;
}

void Application::setClipboardText(std::string utf8) {
    if (!_engine.backend().setClipboardText(utf8)) {
        _clipboard = std::move(utf8);
    }
}

std::optional<std::string> Application::clipboardText() const {
    std::optional<std::string> text = _engine.backend().clipboardText();
    if (!text) {
        text = _clipboard;
    }
    // The limit is 4 << 20 = 4194304 bytes; text of exactly that size is still returned.
    if (text && text->size() > MAX_CLIPBOARD_BYTES) {
        return std::nullopt;
    }
    return text;
}

void Application::addResource(std::string name, std::string_view bytes) {
    _resources[std::move(name)] = std::string(bytes);
}

std::optional<std::string_view> Application::resource(std::string_view name) const {
    auto it = _resources.find(name);
    if (it == _resources.end())
        return std::nullopt;
    // The view points into the map's own string: adding other names leaves it valid, registering
    // the same name again does not.
    return std::string_view(it->second);
}

void Application::log(std::string_view line) {
    std::lock_guard lock(_logMutex);
    if (_engine.recording())
        _engine.records().logLines.emplace_back(line);
    // The precision bounds the print because a string_view need not end in a null.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace platform
