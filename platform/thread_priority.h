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
    // The weakest ordinary priority (nice 19): against an ordinary thread that wants the
    // same core the thread gets about 1.5% of it, and a waking frame loop takes the core
    // back at once, yet no other program can starve it. For the game in a window, whose
    // frame loop and renderer must not wait for a search. (The idle scheduling class would
    // give the core back even sooner, but a machine kept busy by other programs would then
    // never let the computer move.)
    Lowest,
};
void setBackgroundPriority(BackgroundPriority priority);

// Lowers the calling thread's scheduling priority as set above; a no-op where the system
// offers no way to.
void lowerThisThreadPriority();

}  // namespace platform
