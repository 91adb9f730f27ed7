#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace korvane::sdl {

// Plays the synthesised clips through SDL's audio device, mixing up to 16 voices. Without a device (no sound card, CI) it stays silent and
// every call is a no-op, so the game never stops for want of sound.
class SdlAudio {
public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&)            = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool hasDevice() const { return device_ != 0; }
    // `volume` is the final gain (source volume times listener volume), 0..1.
    void play(const std::string& clip, float volume = 1);

private:
    struct Voice {
        const std::vector<std::int16_t>* samples;
        std::size_t position;
        float volume;
    };
    static void callback(void* self, std::uint8_t* stream, int length);
    void mix(std::int16_t* out, int frames);

    bool started_         = false;
    std::uint32_t device_ = 0;
    int outputRate_       = 44100;
    std::mutex mutex_;
    std::map<std::string, std::vector<std::int16_t>> clips_;
    std::vector<Voice> voices_;
};

}  // namespace korvane::sdl
