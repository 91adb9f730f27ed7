// Listing a large PGN file: 10,000 annotated games in about 5 MB, listed (White, Black,
// result, date, event, moves) without reading their moves, then filtered by a name; and
// reading one listed game whole. The list should take well under a second.
#include "bench/notation/big_pgn_file.h"
#include "notation/pgn.h"
#include "notation/pgn_list.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ListTenThousandGames(benchmark::State& state) {
    const std::string file = bigPgnFile(10000);
    for (auto _ : state) {
        PgnList list = listPgnGames(file);
        benchmark::DoNotOptimize(list.games.data());
        if (list.games.size() != 10000) {
            state.SkipWithError("not every game was listed");
        }
    }
    state.counters["MB"]    = static_cast<double>(file.size()) / (1 << 20);
    state.counters["games"] = 10000;
}
BENCHMARK(BM_ListTenThousandGames)->Unit(benchmark::kMillisecond);

void BM_FilterTenThousandGames(benchmark::State& state) {
    const std::string file = bigPgnFile(10000);
    const PgnList list     = listPgnGames(file);
    for (auto _ : state) {
        auto found = filterPgnList(list, "opponent 3");
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_FilterTenThousandGames)->Unit(benchmark::kMillisecond);

void BM_ReadOneListedGame(benchmark::State& state) {
    const std::string file = bigPgnFile(100);
    const PgnList list     = listPgnGames(file);
    for (auto _ : state) {
        PgnReading r = readPgn(pgnGameText(file, list.games[50]));
        benchmark::DoNotOptimize(r.game);
    }
}
BENCHMARK(BM_ReadOneListedGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
