#include "platform/sdl/rasteriser_threads.h"

#include "platform/cpu_cores.h"

#include <cstdlib>
#include <string>

namespace korvane::sdl {

namespace {
constexpr const char* threadsVariable = "LP_NUM_THREADS";
}  // namespace

std::optional<unsigned> softwareRasteriserThreads(unsigned cores) {
    // Six threads: three a core on two cores, two on three. Measured at 1280x720 pinned to
    // two cores, the slowest frame of a still 3D board fell from 25-30 ms to 13-17 ms, and
    // four threads left it at 14-18 ms.
    if (cores == 2 || cores == 3) {
        return 6;
    }
    return std::nullopt;
}

void shareOutSoftwareRasteriser() {
    if (const auto threads = softwareRasteriserThreads(platform::usableCores())) {
        setenv(threadsVariable, std::to_string(*threads).c_str(), 0);  // 0: a set one is kept
    }
}

}  // namespace korvane::sdl
