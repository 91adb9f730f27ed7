#include "apps/korvane/frame_trace.h"

#include <iomanip>

namespace korvane::app {

namespace {

// The calling thread's time spent runnable but not running, in ms; -1 where unknown.
double runQueueWaitMs() {
    std::ifstream in("/proc/thread-self/schedstat");
    unsigned long long runNs = 0, waitNs = 0;
    if (!(in >> runNs >> waitNs)) {
        return -1;
    }
    return static_cast<double>(waitNs) / 1e6;
}

double msBetween(FrameTrace::Clock::time_point a, FrameTrace::Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

FrameTrace::FrameTrace(const std::string& path, Clock::time_point processStart)
    : out_(path), start_(processStart) {
    out_ << "# begin_ms frame_ms input build draw finish swap core_wait_ms jobs\n"
         << std::fixed << std::setprecision(2);
}

void FrameTrace::beginFrame() {
    waitAtBeginMs_ = runQueueWaitMs();
}

void FrameTrace::frameDone(Clock::time_point begin,
                           Clock::time_point end,
                           bool drawn,
                           const sdl::SdlBackend::Phases& phases,
                           int runningJobs) {
    if (!drawn) {
        return;
    }
    const double wait = runQueueWaitMs();
    out_ << msBetween(start_, begin) << ' ' << msBetween(begin, end) << ' ' << phases.inputMs << ' '
         << phases.buildMs << ' ' << phases.drawMs << ' ' << phases.finishMs << ' ' << phases.swapMs
         << ' ' << (wait >= 0 && waitAtBeginMs_ >= 0 ? wait - waitAtBeginMs_ : -1) << ' '
         << runningJobs << '\n';
}

}  // namespace korvane::app
