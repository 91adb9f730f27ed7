// Speed of the rules core's per-node operations and of strict perft from the start.
#include "rules/board.h"
#include "rules/coordinate_move.h"
#include "rules/perft.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A busy middlegame: both sides castled-ready, many captures, pins and long rays.
cgBoard middlegame() {
    cgBoard board;
    // Sixteen half-moves, eight a side, so White is to move once the list has been played; most
    // benchmarks here ask the board for the side instead of relying on that.
    for (const char* text : {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "d2d3", "f8c5", "c2c3",
                             "d7d6", "b1d2", "a7a6", "b2b4", "c5a7", "a2a4", "c8e6"}) {
        auto m = findCoordinateMove(board, text);
        // A text that yields no move ends the loop before the result is dereferenced; the board
        // then keeps the position reached up to there.
        if (!m) {
            break;
        }
        board.move(*m);
    }
    return board;
}

void BM_FindLegalMovesStart(benchmark::State& state) {
    cgBoard board;
    // Kept outside the timed loop so that storage the vector has grown can serve later iterations,
    // while BM_FindLegalMovesReturningList obtains a new vector on every pass.
    std::vector<cgSimpleMove> list;
    for (auto _ : state) {
        board.findLegalMoves(true, list);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_FindLegalMovesStart);

void BM_FindLegalMovesMiddlegame(benchmark::State& state) {
    cgBoard board = middlegame();
    std::vector<cgSimpleMove> list;
    for (auto _ : state) {
        board.findLegalMoves(board.whiteTurnToMove(), list);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_FindLegalMovesMiddlegame);

void BM_FindLegalMovesReturningList(benchmark::State& state) {
    cgBoard board = middlegame();
    for (auto _ : state) {
        auto list = board.findLegalMoves(board.whiteTurnToMove());
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_FindLegalMovesReturningList);

// One make and one revert of every pseudo-legal move of the middlegame, per iteration.
void BM_MakeRevert(benchmark::State& state) {
    cgBoard board = middlegame();
    auto list     = board.findLegalMoves(board.whiteTurnToMove());
    for (auto _ : state) {
        // The list is made once, before timing starts, and stays valid because each move is taken
        // back before the next is made; without the revert, the second move would be played on the
        // wrong position.
        for (cgSimpleMove& m : list) {
            board.move(m);
            board.revert();
        }
        benchmark::DoNotOptimize(board.squares.data());
    }
    // Counting one item per move turns the reported rate into make-and-revert pairs per second:
    // 1,000 iterations over a list of 40 moves count as 40,000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(list.size()));
}
BENCHMARK(BM_MakeRevert);

void BM_VerifyLegality(benchmark::State& state) {
    cgBoard board = middlegame();
    auto list     = board.findLegalMoves(board.whiteTurnToMove());
    for (auto _ : state) {
        for (cgSimpleMove& m : list) {
            benchmark::DoNotOptimize(board.verifyLegality(m));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(list.size()));
}
BENCHMARK(BM_VerifyLegality);

void BM_Duplicate(benchmark::State& state) {
    cgBoard board = middlegame();
    for (auto _ : state) {
        // The copy is destroyed at the end of each pass, so the time covers releasing it as well
        // as making it.
        cgBoard copy = board.duplicate();
        benchmark::DoNotOptimize(copy.squares.data());
    }
}
BENCHMARK(BM_Duplicate);

void BM_Evaluate(benchmark::State& state) {
    cgBoard board = middlegame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.Evaluate());
    }
}
BENCHMARK(BM_Evaluate);

// Leaves per second of the strict-legal tree from the start position.
void BM_StrictPerft(benchmark::State& state) {
    const int depth      = static_cast<int>(state.range(0));
    std::uint64_t leaves = 0;
    for (auto _ : state) {
        cgBoard board;
        leaves = perftCount(board, depth);
        benchmark::DoNotOptimize(leaves);
    }
    state.counters["leaves"]           = static_cast<double>(leaves);
    // This flag multiplies the value by the iteration count before dividing by the time, so the
    // leaves of one pass are enough: 197,281 leaves, 10 iterations and 2 seconds give 986,405 per
    // second.
    state.counters["nodes_per_second"] = benchmark::Counter(
        static_cast<double>(leaves), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StrictPerft)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
