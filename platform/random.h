#pragma once
// Seedable pseudo-random generator (main thread). Engines seed it from the clock; the
// headless backend seeds it with a fixed value so scripted runs repeat.

#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : _gen(seed) {}
    void seed(std::uint64_t seed) { _gen.seed(seed); }
    void seedFromClock();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1).
    float value();
    std::uint32_t next() { return static_cast<std::uint32_t>(_gen()); }

private:
    std::mt19937_64 _gen;
};

}  // namespace platform
