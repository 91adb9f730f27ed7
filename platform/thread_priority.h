#pragma once
// Background work that must never take the frame loop's time (long computations) runs below the
// loop's priority: the thread that calls this is made a low-priority one.

namespace platform {

// Lowers the calling thread's scheduling priority; a no-op where the system offers no
// way to. On Linux the thread moves to the idle scheduling class (SCHED_IDLE): it runs on
// any core the frame loop and the renderer leave free and gives a core back the moment
// one of them wakes. The class ranks a thread only against the threads of its own
// scheduling group (the program's session or cgroup), so the work still gets the
// program's share of a machine busy with other programs.
// Where the class is refused, the thread's nice value rises by 10 instead.
void lowerThisThreadPriority();

}  // namespace platform
