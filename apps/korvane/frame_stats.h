#pragma once

#include "platform/engine.h"

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace korvane::app {

// Frame-time figures of one run: time to the first drawn frame, the mean and the slowest
// drawn frames, frames drawn and skipped, and the process's peak memory, printed with
// --stats.
class FrameStats {
public:
    using Clock = std::chrono::steady_clock;
    explicit FrameStats(Clock::time_point processStart) : start_(processStart) {}

    // A stepped frame; only drawn ones count in the frame-work figures.
    void frameDone(Clock::time_point begin, Clock::time_point end, bool drawn = true);
    void print(std::ostream& out, const platform::FrameCounts& counts) const;
    // Prints the figures of the frames since the previous mark and starts a new stretch.
    void mark(const std::string& label, std::ostream& out);

private:
    Clock::time_point start_;
    double firstFrameMs_ = -1;
    std::vector<double> frameMs_;
    std::size_t markIndex_     = 0;
    std::size_t skipped_       = 0;
    std::size_t skippedAtMark_ = 0;
};

}  // namespace korvane::app
