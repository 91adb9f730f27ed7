#pragma once
// Frame clock of an Engine: the last frame's duration and the time since the engine
// started (both in seconds of frame time; tests use a fixed step).

#include <cstdint>

namespace platform {

class Time {
public:
    float deltaTime() const { return _delta; }
    double time() const { return _time; }
    std::uint64_t frameCount() const { return _frames; }

    // Advances the clock by one frame; called by the Engine.
    void advance(float dt) {
        _delta = dt;
        _time += dt;
        ++_frames;
    }

private:
    float _delta          = 0;
    double _time          = 0;
    std::uint64_t _frames = 0;
};

}  // namespace platform
