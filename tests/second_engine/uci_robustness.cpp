// Figures for the UCI front of the second engine, printed rather than asserted:
//   1. hostile lines: random and mutated UCI lines through fresh sessions (a stop after
//      every go); every search answered exactly once. Build it under ASan+UBSan or TSan
//      and the sanitizer reports, if any, come out on stderr.
//   2. stop latency: `stop` at a random moment after `go` of every kind (deep, infinite,
//      timed, node-limited, perft) on quiet and crowded positions; the time from the
//      stop until its answer has been written, worst case and percentiles.
//
//   second_engine_uci_robustness [hostile lines, default 21000] [stop runs, default 400]
#include "tests/second_engine/uci_fuzz_input.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void hostileLines(long total) {
    std::mt19937 rng(20261225);
    long sent        = 0;
    long sessions    = 0;
    const auto start = Clock::now();
    while (sent < total) {
        std::vector<std::string> lines;
        for (int i = 0; i < 20 && sent < total; ++i, ++sent) {
            lines.push_back(uci_fuzz::randomUciLine(rng));
        }
        uci_fuzz::runUciLines({lines.begin(), lines.end()});
        ++sessions;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("hostile UCI lines: %ld in %ld sessions, %.1f s; every search answered once\n",
                sent, sessions, seconds);
}

void stopLatency(int runs) {
    const char* positions[] = {
        "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6",
        "position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 6",
        "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10",
        // Every pawn promoted: the quiescence search has the most captures to try.
        "position fen rnbqkbnr/qqqqqqqq/8/8/8/8/QQQQQQQQ/RNBQKBNR w - - 0 60",
    };
    const char* searches[] = {
        "go depth 10",        "go infinite", "go movetime 100000", "go wtime 9000000 btime 9000000",
        "go nodes 100000000", "go perft 7",
    };
    std::mt19937 rng(7);
    std::vector<double> latencies;
    std::vector<double> perKind[std::size(searches)];
    for (int run = 0; run < runs; ++run) {
        std::ostringstream out;
        Vantor::Chess::Engine::UciSession session(out);
        session.handleLine(positions[rng() % std::size(positions)]);
        const std::size_t kind = rng() % std::size(searches);
        session.handleLine(searches[kind]);
        // Now and then at once, otherwise after up to 30 ms of search.
        if (rng() % 4 != 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 30000));
        }
        const auto before = Clock::now();
        // `stop` returns once the search thread has written its answer and ended.
        session.handleLine("stop");
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
        const std::string text = out.str();
        if (text.find("bestmove ") == std::string::npos
            && text.find("perft stopped") == std::string::npos
            && text.find("Nodes searched") == std::string::npos) {
            std::printf("run %d (%s): no answer after stop\n", run, searches[kind]);
            std::exit(1);
        }
        latencies.push_back(ms);
        perKind[kind].push_back(ms);
    }
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) {
        return latencies[std::min(
            latencies.size() - 1,
            static_cast<std::size_t>(q * static_cast<double>(latencies.size())))];
    };
    std::printf("stop latency over %d runs: median %.2f ms, p99 %.2f ms, worst %.2f ms\n", runs,
                at(0.5), at(0.99), latencies.back());
    for (std::size_t k = 0; k < std::size(searches); ++k) {
        if (!perKind[k].empty()) {
            std::printf("  %-32s worst %.2f ms over %zu runs\n", searches[k],
                        *std::max_element(perKind[k].begin(), perKind[k].end()), perKind[k].size());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long lines = argc > 1 ? std::atol(argv[1]) : 21000;
    const int runs   = argc > 2 ? std::atoi(argv[2]) : 400;
    hostileLines(std::max(0L, lines));
    if (runs > 0) {
        stopLatency(runs);
    }
    return 0;
}
