#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace korvane::content {

constexpr int clipSampleRate = 44100;

// Synthesises the named clips (move, check, win, lose, click) as mono 16-bit PCM at
// clipSampleRate; an unknown name gives no samples.
std::vector<std::int16_t> synthesizeClip(std::string_view name);

}  // namespace korvane::content
