/*
 * Synthesizes short sound effects as 16-bit samples from sine tones and filtered noise.
 * synthesizeClip picks a recipe by name, each tone or knock adds itself to the writer's shared
 * float buffer, and finish scales and converts the mix once at the end. An unknown name gives an
 * empty clip.
 */
#include "content/sound_clips.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvane::content {

namespace {

constexpr float twoPi = 2 * std::numbers::pi_v<float>;

struct Writer {
    std::vector<float> s;
    // Only grows the buffer, filling with silence, so a short layer added after a long one cuts
    // nothing off.
    void ensure(std::size_t n) {
        if (s.size() < n) {
            s.resize(n, 0);
        }
    }
    // A sine partial with an attack and an exponential decay, starting at `start` seconds.
    void
    tone(float start, float freq, float length, float amp, float decay, float attack = 0.004f) {
        auto first = static_cast<std::size_t>(start * clipSampleRate);
        auto count = static_cast<std::size_t>(length * clipSampleRate);
        ensure(first + count);
        for (std::size_t i = 0; i < count; ++i) {
            float t    = static_cast<float>(i) / clipSampleRate;
            // `attack` must be above zero, as t starts at 0 and is divided by it.
            float env  = std::min(1.0f, t / attack) * std::exp(-t * decay);
            // Brings the last 200 samples down in a straight line, so that the tone does not end
            // in a click.
            float fade = std::min(1.0f, static_cast<float>(count - i) / 200.0f);
            s[first + i] += amp * env * fade * std::sin(twoPi * freq * t);
        }
    }
    // A short band-limited noise burst: the knock of wood on wood.
    void knock(float start, float length, float amp, float decay) {
        auto first = static_cast<std::size_t>(start * clipSampleRate);
        auto count = static_cast<std::size_t>(length * clipSampleRate);
        ensure(first + count);
        // A fixed seed makes the noise, and so the clip, the same on each call.
        std::uint32_t seed = 0x9E3779B9u;
        float low          = 0;
        for (std::size_t i = 0; i < count; ++i) {
            seed        = seed * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly and are mapped to the range from -1 up to just
            // below 1.
            float white = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
            // A simple low-pass: each step covers a quarter of the distance, so a jump from 0 to 1
            // passes through 0.25 and 0.4375.
            low += (white - low) * 0.25f;
            float t = static_cast<float>(i) / clipSampleRate;
            s[first + i] += amp * low * std::exp(-t * decay);
        }
    }
    std::vector<std::int16_t> finish() const {
        // Starts above zero so that a silent buffer does not divide by zero.
        float peak = 1e-6f;
        for (float v : s) {
            peak = std::max(peak, std::abs(v));
        }
        // Only turns loud mixes down: a peak of 1.7 gives a gain of 0.5, while a peak below 0.85
        // stays as it is.
        float gain = std::min(1.0f, 0.85f / peak);
        std::vector<std::int16_t> out(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            out[i] = static_cast<std::int16_t>(
                std::lround(std::clamp(s[i] * gain, -1.0f, 1.0f) * 32767));
        }
        return out;
    }
};

}  // namespace

std::vector<std::int16_t> synthesizeClip(std::string_view name) {
    Writer w;
    if (name == "move") {
        w.knock(0, 0.09f, 0.9f, 70);
        w.tone(0, 190, 0.14f, 0.55f, 38, 0.001f);
        w.tone(0, 470, 0.08f, 0.25f, 60, 0.001f);
    } else if (name == "check") {
        w.knock(0, 0.08f, 0.6f, 70);
        w.tone(0.0f, 988, 0.35f, 0.4f, 9);
        w.tone(0.0f, 1976, 0.25f, 0.12f, 14);
        w.tone(0.12f, 740, 0.4f, 0.4f, 8);
    } else if (name == "win") {
        const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
        for (int i = 0; i < 4; ++i) {
            // Notes start 0.13 s apart but last 0.35 s, so they overlap; the last begins at 0.39 s
            // and rings for 0.8 s.
            float start = 0.13f * static_cast<float>(i);
            float len   = i == 3 ? 0.8f : 0.35f;
            w.tone(start, notes[i], len, 0.35f, i == 3 ? 3.5f : 7);
            w.tone(start, notes[i] * 2, len, 0.08f, 9);
        }
    } else if (name == "lose") {
        const float notes[] = {392.0f, 311.13f, 261.63f};
        for (int i = 0; i < 3; ++i) {
            float start = 0.22f * static_cast<float>(i);
            w.tone(start, notes[i], i == 2 ? 0.9f : 0.4f, 0.38f, i == 2 ? 3 : 6, 0.012f);
            w.tone(start, notes[i] * 1.5f, 0.3f, 0.06f, 10, 0.012f);
        }
    } else if (name == "click") {
        w.tone(0, 2200, 0.03f, 0.5f, 160, 0.0005f);
        w.knock(0, 0.02f, 0.3f, 250);
    } else {
        return {};
    }
    return w.finish();
}

}  // namespace korvane::content
