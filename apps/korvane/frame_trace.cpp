#include "apps/korvane/frame_trace.h"

#include <filesystem>
#include <iomanip>
#include <sstream>
#include <unistd.h>

namespace korvane::app {

namespace {

// Scheduling figures of the process's threads so far, in ms, from /proc (Linux): the
// frame loop's (the main thread's) time waiting for a core; the other ordinary threads'
// (the renderer's) waiting and running; the idle-class threads' (the searches') running.
// All -1 where /proc cannot be read.
FrameTrace::ThreadTimes readThreadTimes() {
    FrameTrace::ThreadTimes t;
    std::error_code ec;
    const auto self = static_cast<long>(getpid());
    bool any        = false;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream sched(task.path() / "schedstat");
        unsigned long long runNs = 0, waitNs = 0;
        if (!(sched >> runNs >> waitNs)) {
            continue;
        }
        any = true;
        std::ifstream statFile(task.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), {});
        // The policy is the 41st field; the name (2nd) may hold spaces, so count from its end.
        int policy = 0;
        if (const auto close = stat.rfind(')'); close != std::string::npos) {
            std::istringstream fields(stat.substr(close + 2));
            std::string field;
            for (int i = 3; i <= 41 && fields >> field; ++i) {
                if (i == 41) {
                    policy = std::atoi(field.c_str());
                }
            }
        }
        const double run  = static_cast<double>(runNs) / 1e6,
                     wait = static_cast<double>(waitNs) / 1e6;
        if (std::atol(task.path().filename().c_str()) == self) {
            t.mainWait = wait;
        } else if (policy == 5) {  // SCHED_IDLE
            t.idleRun += run;
        } else {
            t.othersWait += wait;
            t.othersRun += run;
        }
    }
    if (!any) {
        t = {-1, -1, -1, -1};
    }
    return t;
}

double msBetween(FrameTrace::Clock::time_point a, FrameTrace::Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

FrameTrace::FrameTrace(const std::string& path, Clock::time_point processStart)
    : out_(path), start_(processStart) {
    out_ << "# begin_ms frame_ms input build draw swap core_wait_ms jobs"
            " others_wait_ms others_run_ms idle_run_ms\n"
         << std::fixed << std::setprecision(2);
}

void FrameTrace::beginFrame() {
    atBegin_ = readThreadTimes();
}

void FrameTrace::frameDone(Clock::time_point begin,
                           Clock::time_point end,
                           bool drawn,
                           const sdl::SdlBackend::Phases& phases,
                           int runningJobs) {
    if (!drawn) {
        return;
    }
    const ThreadTimes now = readThreadTimes();
    auto since            = [](double a, double b) { return a >= 0 && b >= 0 ? a - b : -1; };
    out_ << msBetween(start_, begin) << ' ' << msBetween(begin, end) << ' ' << phases.inputMs << ' '
         << phases.buildMs << ' ' << phases.drawMs << ' ' << phases.swapMs << ' '
         << since(now.mainWait, atBegin_.mainWait) << ' ' << runningJobs << ' '
         << since(now.othersWait, atBegin_.othersWait) << ' '
         << since(now.othersRun, atBegin_.othersRun) << ' ' << since(now.idleRun, atBegin_.idleRun)
         << '\n';
}

}  // namespace korvane::app
