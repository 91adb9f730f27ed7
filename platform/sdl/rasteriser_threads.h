#pragma once
// Mesa's software rasteriser (llvmpipe) starts one thread a core and splits every frame
// between them. On two or three cores that one-to-one split stalls: whenever the scheduler
// puts two rasteriser threads on one core while the other core runs the frame loop, the
// display server or a search, the frame waits for the doubled-up core, and one frame in a
// few takes half as long again. Smaller shares spread over whichever core is free.

#include <optional>

namespace korvane::sdl {

// The rasteriser threads for a program allowed `cores` cores, or nothing where the
// driver's own choice is best (one core: nothing to spread over; four and more: measured
// no better).
std::optional<unsigned> softwareRasteriserThreads(unsigned cores);

// Sets the software rasteriser's thread count for this program's cores before the GL
// driver starts; a count the user set (LP_NUM_THREADS) is kept. Other drivers ignore it.
void shareOutSoftwareRasteriser();

}  // namespace korvane::sdl
