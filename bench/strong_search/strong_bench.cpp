// Figures of the strong search on the project's search suite: nodes per second on one
// thread, the depth reached in a second from each middlegame position, nodes per second on
// two threads against one, and the share of the tactical positions solved in a second
// (the expected move found, with the expected mate length where there is one).
//
//   korvane-bench-strong [--ms N]     (N: milliseconds per position, default 1000)
//   korvane-bench-strong --depth D    (each middlegame to depth D on one thread: the nodes
//                                      and time of a fixed tree, to compare two builds)

#include "bench/search_suite/game_positions.h"
#include "bench/search_suite/tactical_positions.h"
#include "strong_search/analysis.h"
#include "strong_search/search.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace ss = korvane::strong_search;

namespace {

// Replays the suite's moves, split at white space, into a position. A move list that can't be
// played ends the whole program with status 1, since figures over fewer positions could not be
// compared.
ss::Position middlegame(const search_positions::GamePosition& g) {
    std::vector<std::string> moves;
    std::istringstream words{std::string(g.moves)};
    for (std::string w; words >> w;) {
        moves.push_back(w);
    }
    std::string error;
    std::optional<ss::Position> p = ss::positionFrom("", moves, error);
    if (!p) {
        std::fprintf(stderr, "%s: %s\n", std::string(g.name).c_str(), error.c_str());
        std::exit(1);
    }
    return *p;
}

// depths holds one entry for each middlegame, in the order of the suite.
struct Run {
    double nodesPerSecond = 0;
    std::vector<int> depths;
};

// Nodes and times are summed before dividing, so a longer search weighs more than a short one.
// With 2,000,000 nodes in 1000 ms and 400,000 in 500 ms the rate is 2,400,000 * 1000 / 1500 =
// 1,600,000 nodes a second, not the mean of the two rates.
Run runMiddlegames(int threads, long long ms) {
    Run run;
    std::uint64_t nodes = 0;
    long long time      = 0;
    for (const auto& g : search_positions::all) {
        if (g.phase != search_positions::Phase::Middlegame) {
            continue;
        }
        // A new searcher for each position keeps the result of one search from helping the next.
        ss::Searcher searcher(64);
        searcher.setThreads(threads);
        ss::SearchLimits limits;
        limits.moveTime          = ms;
        const ss::SearchResult r = searcher.search(middlegame(g), limits);
        nodes += r.nodes;
        time += r.timeMs;
        run.depths.push_back(r.depth);
        // Only the single-thread run lists its positions; the two-thread run gives just its rate.
        if (threads == 1) {
            std::printf("  %-28s depth %2d  %9llu nodes  %4lld ms  %s\n",
                        std::string(g.name).c_str(), r.depth,
                        static_cast<unsigned long long>(r.nodes), r.timeMs,
                        ss::moveText(r.best).c_str());
        }
    }
    run.nodesPerSecond =
        time > 0 ? static_cast<double>(nodes) * 1000.0 / static_cast<double>(time) : 0;
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    long long ms = 1000;
    int depth    = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ms") == 0 && i + 1 < argc) {
            // Text that is not a number reads as 0 and is raised to 10 ms.
            ms = std::max(10LL, std::atoll(argv[++i]));
        } else if (std::strcmp(argv[i], "--depth") == 0 && i + 1 < argc) {
            // The lower bound of 1 keeps 0 free to mean that no depth was asked for, so "--depth
            // 0" searches to depth 1.
            depth = std::clamp(std::atoi(argv[++i]), 1, 60);
        } else {
            // An option without its value also ends up here, because the tests above need a
            // following argument. Asking for help returns 0, anything else 2.
            std::printf("usage: korvane-bench-strong [--ms N] [--depth D]\n");
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }
    // A fixed depth replaces the timed run entirely: no move time is set, --ms has no effect and
    // the tactics are not run.
    if (depth > 0) {
        std::uint64_t nodes = 0;
        long long time      = 0;
        for (const auto& g : search_positions::all) {
            if (g.phase == search_positions::Phase::Middlegame) {
                ss::Searcher searcher(64);
                ss::SearchLimits limits;
                limits.depth             = depth;
                const ss::SearchResult r = searcher.search(middlegame(g), limits);
                nodes += r.nodes;
                time += r.timeMs;
            }
        }
        // Nodes per millisecond divided by 1000 are millions per second: 3,000,000 nodes in 1500
        // ms give 2000, printed as 2.00.
        std::printf("depth %d on the middlegames: %llu nodes, %lld ms, %.2f M nodes/s\n", depth,
                    static_cast<unsigned long long>(nodes), time,
                    time > 0 ? static_cast<double>(nodes) / static_cast<double>(time) / 1000.0 : 0);
        return 0;
    }
    std::printf("strong search, %lld ms a position\nmiddlegames on one thread:\n", ms);
    const Run one           = runMiddlegames(1, ms);
    const Run two           = runMiddlegames(2, ms);
    std::vector<int> depths = one.depths;
    std::sort(depths.begin(), depths.end());
    std::printf("nodes/s, one thread:        %.2f M\n", one.nodesPerSecond / 1e6);
    // With an even count this takes the upper of the two middle depths: for ten positions, index
    // 5, the sixth smallest. The suite must hold at least one middlegame, or there is no element
    // to read.
    std::printf("depth in %lld ms:            median %d, least %d\n", ms, depths[depths.size() / 2],
                depths.front());
    // The floor of 1.0 avoids a division by zero when the first run measured no time.
    std::printf("nodes/s, two threads:       %.2f M (%.2fx one thread)\n", two.nodesPerSecond / 1e6,
                two.nodesPerSecond / std::max(1.0, one.nodesPerSecond));

    int solved = 0;
    for (const tactical_positions::Tactic& t : tactical_positions::all) {
        ss::Searcher searcher(64);
        ss::SearchLimits limits;
        // Time is the only bound set for every tactic; the depth given in the table plays no part
        // here.
        limits.moveTime = ms;
        if (t.mateIn > 0) {
            limits.mate = t.mateIn;
        }
        // The position is dereferenced without a test, so every FEN in the table has to parse.
        const ss::SearchResult r = searcher.search(*ss::Position::fromFen(t.fen), limits);
        const int score          = r.lines.empty() ? 0 : r.lines.front().score;
        // An empty expected move accepts whatever was found, which leaves the verdict to the mate
        // length, as for "two rooks, mate in 2".
        const bool moveOk        = t.best.empty() || ss::moveText(r.best) == t.best;
        // The length must match exactly: a mate in 3 found where 2 is expected counts as missed.
        // Where mateIn is 0 the score is ignored and the move alone decides.
        const bool mateOk =
            t.mateIn == 0 || (ss::isMateScore(score) && ss::mateInMoves(score) == t.mateIn);
        const bool ok = moveOk && mateOk;
        solved += ok;
        std::printf("  %-40s %s %s\n", std::string(t.name).c_str(), ok ? "solved" : "MISSED",
                    ss::moveText(r.best).c_str());
    }
    std::printf("tactics solved:             %d of %zu (%.0f%%)\n", solved,
                tactical_positions::all.size(),
                100.0 * solved / static_cast<double>(tactical_positions::all.size()));
    return 0;
}
