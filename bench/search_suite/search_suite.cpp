// Reply times of the computer's levels on 30 positions (10 openings, 10 middlegames, 10
// endgames): for each level the median and slowest reply over the suite, and the first
// engine's nodes per second. Each level searches as the game has it search (its own thread
// count), unless --threads names counts to try; pin the run to two cores to see what a
// two-core phone gets (taskset -c 0,1 korvane-bench-search).
//
//   korvane-bench-search [--level L]... [--threads N]...

#include "bench/search_suite/game_positions.h"
#include "opponent/level_play.h"
#include "opponent/strength.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Figures {
    double medianMs  = 0;
    double slowestMs = 0;
    std::string slowestName;
    double nodesPerSecond = 0;
};

Figures runSuite(int level, unsigned threads) {
    std::vector<double> times;
    Figures f;
    double firstEngineSeconds = 0;
    std::uint64_t nodes       = 0;
    for (const auto& position : search_positions::all) {
        const cgBoard board = search_positions::boardOf(position);
        cgLevelPlayer player(levelFor(level));
        player.searchThreads = threads;
        const auto start     = std::chrono::steady_clock::now();
        player.search(board.duplicate(), board.whiteTurnToMove());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const double ms                             = elapsed.count() * 1000.0;
        if (ms > f.slowestMs) {
            f.slowestMs   = ms;
            f.slowestName = std::string(position.name);
        }
        times.push_back(ms);
        if (levelFor(level).engine == cgLevelEngine::First) {
            // The node count of the same search, for the speed of the search itself.
            const cgSearchDepths depths = levelFor(level).depths;
            cgEngine engine(depths.weak, depths.strong);
            engine.searchThreads = threads != 0 ? threads : levelFor(level).searchThreads;
            engine.makeMove(board.duplicate(), board.whiteTurnToMove(), [](cgMoveList) {});
            nodes += engine.nodesSearched;
            firstEngineSeconds += elapsed.count();
        }
    }
    std::sort(times.begin(), times.end());
    f.medianMs       = (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2.0;
    f.nodesPerSecond = firstEngineSeconds > 0 ? static_cast<double>(nodes) / firstEngineSeconds : 0;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> levels;
    std::vector<unsigned> threadCounts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: korvane-bench-search [--level 0..7]... [--threads N]...\n");
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "korvane-bench-search: %s needs a value\n", argv[i]);
            return 2;
        }
        if (std::strcmp(argv[i], "--level") == 0) {
            levels.push_back(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--threads") == 0) {
            threadCounts.push_back(static_cast<unsigned>(std::atoi(argv[++i])));
        } else {
            std::fprintf(stderr, "korvane-bench-search: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (levels.empty()) {
        for (int level = minLevel; level <= maxLevel; ++level) {
            levels.push_back(level);
        }
    }
    if (threadCounts.empty()) {
        threadCounts = {0};  // each level's own count
    }
    std::printf("%-6s %-8s %12s %12s %14s  %s\n", "level", "threads", "median_ms", "slowest_ms",
                "nodes_per_s", "slowest position");
    for (int level : levels) {
        if (level < minLevel || level > maxLevel) {
            std::fprintf(stderr, "level %d is not %d..%d\n", level, minLevel, maxLevel);
            return 2;
        }
        for (unsigned threads : threadCounts) {
            const Figures f     = runSuite(level, threads);
            const unsigned used = threads != 0 ? threads : levelFor(level).searchThreads;
            std::printf("%-6d %-8u %12.2f %12.2f %14.0f  %s\n", level, used, f.medianMs,
                        f.slowestMs, f.nodesPerSecond, f.slowestName.c_str());
        }
    }
    return 0;
}
