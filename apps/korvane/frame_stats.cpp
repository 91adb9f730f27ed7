#include "apps/korvane/frame_stats.h"

#include <algorithm>
#include <iomanip>
#include <numeric>
#include <sys/resource.h>

namespace korvane::app {

void FrameStats::frameDone(Clock::time_point begin, Clock::time_point end, bool drawn) {
    if (!drawn) {
        ++skipped_;
        return;
    }
    // A negative value means no frame has been drawn yet. The figure runs from process start to
    // the end of that frame, so loading time is included.
    if (firstFrameMs_ < 0) {
        firstFrameMs_ = std::chrono::duration<double, std::milli>(end - start_).count();
    }
    frameMs_.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
}

namespace {

void printStretch(std::ostream& out, const std::vector<double>& ms) {
    if (ms.empty()) {
        out << "no frames\n";
        return;
    }
    double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    // The sorted position 99 percent of the way up: with 200 frames it is index 198, the second
    // slowest.
    double p99    = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    // For an even count this is the upper of the two middle values: index 2 of 4.
    double median = sorted[sorted.size() / 2];
    out << "frames " << ms.size() << ", mean frame work " << mean << " ms ("
        << (mean > 0 ? 1000.0 / mean : 0.0) << " fps possible), median " << median << " ms, p99 "
        << p99 << " ms, slowest " << sorted.back() << " ms\n";
}

}  // namespace

void FrameStats::mark(const std::string& label, std::ostream& out) {
    std::vector<double> stretch(frameMs_.begin() + static_cast<std::ptrdiff_t>(markIndex_),
                                frameMs_.end());
    markIndex_ = frameMs_.size();
    out << std::fixed << std::setprecision(2) << "mark " << label << ": ";
    printStretch(out, stretch);
    // Process CPU time (every thread: the searches and the software rasteriser's too), so
    // the cost of a stretch is the difference between two marks.
    rusage usage{};
    double cpu = 0;
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
        cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
              + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    // The mark's time since the process started, so a scripted run can time a path through
    // the game (launch to a board ready for the first move).
    const double atMs = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
    out << "mark " << label << ": skipped " << skipped_ - skippedAtMark_ << ", cpu " << cpu
        << " s, at " << atMs << " ms\n";
    skippedAtMark_ = skipped_;
}

void FrameStats::print(std::ostream& out, const platform::FrameCounts& counts) const {
    out << std::fixed << std::setprecision(2);
    out << "first frame drawn after " << firstFrameMs_ << " ms\n";
    out << "frames drawn " << counts.drawn << ", skipped " << counts.skipped << "\n";
    // The first frames build content (meshes, pictures); the steady figures skip them.
    const std::size_t warm = std::min<std::size_t>(frameMs_.size(), 30);
    std::vector<double> steady(frameMs_.begin() + static_cast<std::ptrdiff_t>(warm),
                               frameMs_.end());
    if (!steady.empty()) {
        printStretch(out, steady);
    }
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
        // Linux gives ru_maxrss in kilobytes, hence the single division by 1024.
        out << "peak memory " << static_cast<double>(usage.ru_maxrss) / 1024.0 << " MB\n";
    }
}

}  // namespace korvane::app
