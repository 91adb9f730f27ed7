#pragma once

#include <string>

namespace korvane::os {
class OsServices;
}

namespace korvane::relay {

// Everything the relay reaches outside itself: the clock, the platform's identity, the
// operating system and the front-end. The scene component fills it from the platform's
// services; tests hand in their own.
class RelayHost {
public:
    virtual ~RelayHost() = default;
    // Seconds since the application started, as the frame clock reads it.
    virtual double now() = 0;
    // The running platform's name ("WindowsPlayer", "WindowsEditor", "LinuxPlayer", ...).
    virtual std::string platformName() = 0;
    // The application's data folder.
    virtual std::string dataPath() = 0;
    virtual os::OsServices& os()   = 0;
    // Delivers a named message with one text argument to the front-end; dropped when
    // there is no front-end.
    virtual void sendToFrontEnd(const std::string& message, const std::string& argument) = 0;
};

}  // namespace korvane::relay
