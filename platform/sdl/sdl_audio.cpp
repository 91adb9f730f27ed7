/*
 * Opens a mono 16-bit SDL output device and mixes the playing clips into it. play() adds a voice
 * on the caller's thread, and SDL's audio thread pulls sound through callback() into mix(), which
 * advances the voices and drops finished ones. Both sides take the same mutex, as they share the
 * voice list and the clip cache.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <filesystem>

namespace korvane::sdl {

namespace {

// Picks an output driver without noise: the desktop sound servers, and ALSA only where a
// sound card exists (its library prints errors otherwise); never the file-writing driver.
bool startAudioDriver() {
    // A driver named in the environment is tried alone; if it fails, no other is attempted.
    if (const char* chosen = SDL_getenv("SDL_AUDIODRIVER"); chosen && *chosen) {
        return SDL_AudioInit(chosen) == 0;
    }
    std::error_code ec;
    const bool soundCard = std::filesystem::exists("/dev/snd", ec);
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const char* name = SDL_GetAudioDriver(i);
        const bool sound =
            name
            && (std::strcmp(name, "pipewire") == 0 || std::strcmp(name, "pulseaudio") == 0
                || (std::strcmp(name, "alsa") == 0 && soundCard));
        if (!sound) {
            continue;
        }
        if (SDL_AudioInit(name) == 0) {
            return true;
        }
    }
    return false;
}

// The rate asked of the device; clips at another rate are resampled by stepping.
constexpr int deviceRate = 44100;

}  // namespace

SdlAudio::SdlAudio(ClipSource clips) : source_(std::move(clips)) {
    if (!startAudioDriver()) {
        return;
    }
    started_ = true;
    SDL_AudioSpec want{};
    want.freq     = deviceRate;
    want.format   = AUDIO_S16SYS;
    want.channels = 1;
    want.samples  = 1024;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Allowing no changes makes SDL convert to the device's own format, so mix() can rely on mono
    // 16-bit samples. The device opens paused, so outputRate_ is set before the first callback
    // needs it.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ != 0) {
        outputRate_ = have.freq;
        SDL_PauseAudioDevice(device_, 0);
    }
}

SdlAudio::~SdlAudio() {
    if (device_ != 0) {
        // Closing stops the callback before the voices and clips it reads are destroyed.
        SDL_CloseAudioDevice(device_);
    }
    if (started_) {
        SDL_AudioQuit();
    }
}

void SdlAudio::play(const std::string& clip, float volume) {
    if (device_ == 0) {
        return;
    }
    std::lock_guard lock(mutex_);
    auto it = clips_.find(clip);
    if (it == clips_.end()) {
        // An empty result is cached too, so the source is asked once per name. Voices keep
        // pointers into this map, whose entries stay put as others are added.
        it = clips_.emplace(clip, source_ ? source_(clip) : platform::SoundClip{}).first;
    }
    if (it->second.samples.empty() || it->second.sampleRate <= 0 || voices_.size() >= 16) {
        return;
    }
    voices_.push_back({&it->second, 0, std::clamp(volume, 0.0f, 1.0f)});
}

void SdlAudio::callback(void* self, std::uint8_t* stream, int length) {
    static_cast<SdlAudio*>(self)->mix(reinterpret_cast<std::int16_t*>(stream),
                                      length / static_cast<int>(sizeof(std::int16_t)));
}

void SdlAudio::mix(std::int16_t* out, int frames) {
    std::lock_guard lock(mutex_);
    std::vector<float> acc(static_cast<std::size_t>(frames), 0.0f);
    for (Voice& v : voices_) {
        const std::vector<std::int16_t>& samples = v.clip->samples;
        // A 22050 Hz clip on a 44100 Hz output steps by 0.5, so each sample is heard twice and
        // 1024 frames use 512 samples.
        const double step = static_cast<double>(v.clip->sampleRate) / outputRate_;
        for (int i = 0; i < frames; ++i) {
            auto src = static_cast<std::size_t>(v.position + i * step);
            if (src >= samples.size()) {
                break;
            }
            acc[static_cast<std::size_t>(i)] += static_cast<float>(samples[src]) * v.volume;
        }
        v.position += frames * step;
    }
    std::erase_if(voices_, [](const Voice& v) {
        return v.position >= static_cast<double>(v.clip->samples.size());
    });
    for (int i = 0; i < frames; ++i) {
        float s = acc[static_cast<std::size_t>(i)];
        // Voices are summed as floats and limited only here: two at 30000 give 60000, written as
        // 32767 instead of wrapping.
        out[i]  = static_cast<std::int16_t>(std::clamp(s, -32768.0f, 32767.0f));
    }
}

}  // namespace korvane::sdl
