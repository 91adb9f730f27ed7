#pragma once

#include "platform/content_provider.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::sdl {

// Plays the clips a content provider makes through SDL's audio device, mixing up to 16
// voices. Without a device (no sound card, CI) it stays silent and every call is a no-op,
// so the game never stops for want of sound.
class SdlAudio {
public:
    using ClipSource = std::function<platform::SoundClip(std::string_view name)>;

    explicit SdlAudio(ClipSource clips);
    ~SdlAudio();
    SdlAudio(const SdlAudio&)            = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool hasDevice() const { return device_ != 0; }
    // `volume` is the final gain (source volume times listener volume), 0..1.
    void play(const std::string& clip, float volume = 1);

private:
    struct Voice {
        const platform::SoundClip* clip;
        double position;
        float volume;
    };
    static void callback(void* self, std::uint8_t* stream, int length);
    void mix(std::int16_t* out, int frames);

    bool started_         = false;
    std::uint32_t device_ = 0;
    int outputRate_       = 44100;
    std::mutex mutex_;
    ClipSource source_;
    std::map<std::string, platform::SoundClip> clips_;
    std::vector<Voice> voices_;
};

}  // namespace korvane::sdl
