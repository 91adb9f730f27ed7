#pragma once

#include "platform/sdl/sdl_backend.h"

#include <chrono>
#include <fstream>
#include <string>

namespace korvane::app {

// --frame-trace: one line a drawn frame, to find where a slow frame's time went. Columns:
// when it began and how long it took (ms since start), the window's phases (input, build,
// draw, swap), the main thread's time waiting for a core during the frame, the
// workers running, the other ordinary threads' (a software renderer's) time waiting for a
// core and running, and the idle-class threads' (the searches') running. Thread figures
// come from /proc on Linux and read -1 elsewhere.
class FrameTrace {
public:
    using Clock = std::chrono::steady_clock;
    struct ThreadTimes {
        double mainWait = 0, othersWait = 0, othersRun = 0, idleRun = 0;
    };
    FrameTrace(const std::string& path, Clock::time_point processStart);
    bool ok() const { return out_.good(); }

    // Just before a step: notes the main thread's waiting so far.
    void beginFrame();
    void frameDone(Clock::time_point begin,
                   Clock::time_point end,
                   bool drawn,
                   const sdl::SdlBackend::Phases& phases,
                   int runningJobs);

private:
    std::ofstream out_;
    Clock::time_point start_;
    ThreadTimes atBegin_;
};

}  // namespace korvane::app
