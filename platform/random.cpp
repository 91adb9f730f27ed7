#include "platform/random.h"

#include <chrono>

namespace platform {

void Random::seedFromClock() {
    _gen.seed(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(_gen);
}

float Random::value() {
    // 24 random bits give every float step in [0, 1) without rounding up to 1.
    return static_cast<float>(_gen() >> 40) / static_cast<float>(1u << 24);
}

}  // namespace platform
