// Speed of the second engine: perft nodes per second, search nodes per second at depths 5
// to 7 over 20 positions, and the time to finish depth 6 on a middlegame.
#include "second_engine/chess_engine.h"
#include "second_engine/perft.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Vantor::Chess::Engine;

namespace {

// Full-move numbers past the book's range, so every request searches.
const char* const SEEDS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 10",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 10",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 10",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 10",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 10",
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 10",
};

// Twenty positions: each seed as it is and after a few plies of play at depth 3.
const std::vector<std::string>& positions() {
    // The lambda runs once, on the first call, and later calls return the same list, so the
    // searches at depths 5, 6 and 7 all see identical positions.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> fens;
        ChessEngine engine(false);
        for (int i = 0; i < 20; ++i) {
            MailboxBoard board;
            board.ParseFEN(SEEDS[i % 8]);
            // The seeds repeat every eight entries, and each round plays four plies more: entries
            // 0 to 7 are the seeds themselves, 8 to 15 follow 4 plies, and 16 to 19 take the first
            // four seeds through 8 plies.
            for (int ply = 0; ply < (i / 8) * 4; ++ply) {
                const std::string move = engine.GetNextMove(board.ToFEN(), "", 3);
                board.GeneratePlyMoves();
                bool played = false;
                // The engine answers with text, so the move is found by comparing it with the
                // generated ones. The loop goes on until Make accepts a match, because played
                // holds Make's result and not merely that the text was equal.
                for (int m = board.plyBegin(); m < board.plyEnd() && !played; ++m) {
                    if (board.moveList[m].move.ToString() == move) {
                        played = board.Make(board.moveList[m].move);
                    }
                }
                // With no playable answer the line stops short, but the position reached is still
                // added, so the list has twenty entries in any case.
                if (!played) {
                    break;
                }
                // The position after the move becomes the new root, so the next generation and its
                // plyBegin to plyEnd range start from ply 0 again.
                board.ply = 0;
            }
            fens.push_back(board.ToFEN());
        }
        return fens;
    }();
    return list;
}

void perftBench(benchmark::State& state, const char* fen, int depth) {
    MailboxBoard board;
    board.ParseFEN(fen);
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        // The board is parsed once, before timing, so perft must hand it back unchanged or later
        // iterations would count a different tree. Nodes add up over all iterations, as kIsRate
        // divides the plain total by the time.
        nodes += perft(board, depth);
    }
    state.counters["nodes_per_s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

void BM_PerftStart5(benchmark::State& state) {
    perftBench(state, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5);
}
BENCHMARK(BM_PerftStart5)->Unit(benchmark::kMillisecond);

void BM_PerftKiwipete4(benchmark::State& state) {
    perftBench(state, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4);
}
BENCHMARK(BM_PerftKiwipete4)->Unit(benchmark::kMillisecond);

// Deeper than the tests go, checked against the published counts.
void BM_PerftDeep(benchmark::State& state) {
    struct Deep {
        const char* fen;
        int depth;
        std::uint64_t leaves;
    };
    static const Deep DEEP[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 119060324ULL},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5, 193690690ULL},
    };
    // The benchmark argument is the index into DEEP, so a new entry also needs the DenseRange
    // below widened.
    const auto& deep = DEEP[state.range(0)];
    MailboxBoard board;
    board.ParseFEN(deep.fen);
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        const std::uint64_t leaves = perft(board, deep.depth);
        if (leaves != deep.leaves) {
            // This marks the run as failed but does not leave the loop body, so the leaves are
            // still added below.
            state.SkipWithError("perft count differs from the published one");
        }
        nodes += leaves;
    }
    state.counters["nodes_per_s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PerftDeep)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SearchTwentyPositions(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    long long nodes = 0;
    for (auto _ : state) {
        for (const auto& fen : positions()) {
            // A new engine for each position keeps one search from profiting by what an earlier
            // one stored, and its node count belongs to this search alone.
            ChessEngine engine(false);
            benchmark::DoNotOptimize(engine.GetNextMove(fen, "", depth));
            nodes += engine.nodes;
        }
    }
    state.counters["nodes_per_s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
// One iteration already means twenty searches, so each depth is run through just once.
BENCHMARK(BM_SearchTwentyPositions)->DenseRange(5, 7)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TimeToDepth6Middlegame(benchmark::State& state) {
    long long nodes = 0;
    for (auto _ : state) {
        ChessEngine engine(false);
        benchmark::DoNotOptimize(engine.GetNextMove(SEEDS[5], "", 6));
        nodes += engine.nodes;
    }
    state.counters["nodes_per_s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TimeToDepth6Middlegame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
