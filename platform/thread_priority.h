#pragma once
// Background work that must never take the frame loop's time (long computations) runs below the
// loop's priority: the thread that calls this is made a low-priority one.

namespace platform {

// Lowers the calling thread's scheduling priority; a no-op where the system offers no
// way to. On Linux the thread's nice value rises by 10 (threads have their own nice
// values there), so the frame loop wins whenever both want a core, yet the work still
// runs at full speed on cores the loop leaves free.
void lowerThisThreadPriority();

}  // namespace platform
