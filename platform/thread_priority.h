#pragma once
// Background work that must never take the frame loop's time (searches) runs below the
// loop's priority: the thread that calls lowerThisThreadPriority is made a low-priority one.

namespace platform {

// How far lowerThisThreadPriority goes, for the whole program.
enum class BackgroundPriority {
    // The thread's nice value rises by 10: it gets a tenth of a core's share against an
    // ordinary thread that wants the same core. The default, safe beside other busy
    // programs of the same session (a test run, a script).
    Lowered,
    // Linux's idle scheduling class (SCHED_IDLE): the thread gives a core back the moment
    // an ordinary thread of its scheduling group (the program's session or cgroup) wakes,
    // and otherwise runs at full speed. For the game in a window, whose frame loop and
    // renderer must never wait for a search; other programs of the same session would
    // starve it, so it is not the default.
    Idle,
};
void setBackgroundPriority(BackgroundPriority priority);

// Lowers the calling thread's scheduling priority as set above; a no-op where the system
// offers no way to. Where the idle class is refused, the nice value rises instead.
void lowerThisThreadPriority();

}  // namespace platform
