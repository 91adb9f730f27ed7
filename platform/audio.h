#pragma once
// Sound: clips are names ("move", "check", "win", "lose", "click"); the SDL backend
// synthesises them, the headless backend only records. Every play is recorded with the
// listener volume in force, so tests can tell a muted play from an audible one.

#include "platform/component.h"

#include <string>
#include <string_view>

namespace platform {

class Engine;
class GameObject;

class Audio {
public:
    explicit Audio(Engine& engine) : _engine(engine) {}
    // The global listener volume. Stored as given (a scene may set 5); backends clamp the
    // audible gain to 0..1.
    float listenerVolume() const { return _listenerVolume; }
    void setListenerVolume(float volume) { _listenerVolume = volume; }
    // Plays `clip` once at `volume` (0..1); `source` names the playing object.
    void play(std::string_view clip, float volume = 1.0f, const GameObject* source = nullptr);

private:
    Engine& _engine;
    float _listenerVolume = 1.0f;
};

// A sound source on an object: plays its clip, or another clip once.
class SoundSource : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    // Nothing happens when `clip` is empty or the component is disabled.
    void play();
    void playOneShot(std::string_view otherClip);
};

}  // namespace platform
