// Reply times of the computer opponent on 30 positions (10 openings, 10 middlegames, 10
// endgames) at strengths 3 and 5, with one search thread and with one per hardware thread:
// median and slowest reply and nodes per second over the whole suite.
//
//   korvane-bench-search [--strength S]... [--threads N]...

#include "bench/search_suite/game_positions.h"
#include "opponent/engine.h"
#include "opponent/strength.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Figures {
    double medianMs  = 0;
    double slowestMs = 0;
    std::string slowestName;
    double nodesPerSecond = 0;
};

Figures runSuite(int strength, unsigned threads) {
    const cgSearchDepths depths = *depthsForStrength(strength);
    std::vector<double> times;
    double totalSeconds = 0;
    std::uint64_t nodes = 0;
    Figures f;
    for (const auto& position : search_positions::all) {
        const cgBoard board = search_positions::boardOf(position);
        cgEngine engine(depths.weak, depths.strong);
        engine.searchThreads = threads;
        const auto start     = std::chrono::steady_clock::now();
        engine.makeMove(board.duplicate(), board.whiteTurnToMove(), [](cgMoveList) {});
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const double ms                             = elapsed.count() * 1000.0;
        if (ms > f.slowestMs) {
            f.slowestMs   = ms;
            f.slowestName = std::string(position.name);
        }
        times.push_back(ms);
        totalSeconds += elapsed.count();
        nodes += engine.nodesSearched;
    }
    std::sort(times.begin(), times.end());
    f.medianMs       = (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2.0;
    f.nodesPerSecond = totalSeconds > 0 ? static_cast<double>(nodes) / totalSeconds : 0;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> strengths;
    std::vector<unsigned> threadCounts;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--strength") == 0) {
            strengths.push_back(std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--threads") == 0) {
            threadCounts.push_back(static_cast<unsigned>(std::atoi(argv[i + 1])));
        }
    }
    if (strengths.empty()) {
        strengths = {3, 5};
    }
    if (threadCounts.empty()) {
        threadCounts = {1, std::max(1u, std::thread::hardware_concurrency())};
    }
    std::printf("%-9s %-8s %12s %12s %14s  %s\n", "strength", "threads", "median_ms", "slowest_ms",
                "nodes_per_s", "slowest position");
    for (int strength : strengths) {
        if (!depthsForStrength(strength)) {
            std::fprintf(stderr, "strength %d is not 0..5\n", strength);
            return 2;
        }
        for (unsigned threads : threadCounts) {
            const Figures f = runSuite(strength, threads);
            std::printf("%-9d %-8u %12.2f %12.2f %14.0f  %s\n", strength, threads, f.medianMs,
                        f.slowestMs, f.nodesPerSecond, f.slowestName.c_str());
        }
    }
    return 0;
}
