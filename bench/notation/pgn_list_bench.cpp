// Listing a large PGN file: 10,000 annotated games in about 5 MB, listed (White, Black,
// result, date, event, moves) without reading their moves, then filtered by a name; and
// reading one listed game whole. The list should take well under a second.
#include "notation/pgn.h"
#include "notation/pgn_list.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A 40-move game with comments, NAGs and a variation, about 500 bytes with its tags.
const std::string& gameMoves() {
    static const std::string moves =
        "1. e4 e5 2. Nf3 Nc6 3. Bb5 {the Spanish} a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 "
        "8. c3 O-O 9. h3 Nb8 $1 (9... Na5 10. Bc2 c5) 10. d4 Nbd7 11. Nbd2 Bb7 12. Bc2 Re8 "
        "13. Nf1 Bf8 14. Ng3 g6 15. a4 c5 16. d5 c4 17. Bg5 h6 18. Be3 Nc5 19. Qd2 h5 "
        "20. Bg5 Be7 21. Ra3 Nfd7 22. Bh6 Bf8 23. Bxf8 Kxf8 24. Qh6+ Ke7 25. Nf5+ gxf5 "
        "26. Qg5+ Kf8 27. Qh6+ Ke7 28. Qg5+ Kf8 29. Qh6+ Ke7 30. Qg5+ 1/2-1/2\n\n";
    return moves;
}

std::string bigFile(int games) {
    std::string file;
    file.reserve(static_cast<std::size_t>(games) * 560);
    for (int i = 0; i < games; ++i) {
        file += "[Event \"Bench Open " + std::to_string(i / 100)
                + "\"]\n[Site \"Here\"]\n"
                  "[Date \"2026.12."
                + std::to_string(10 + i % 20) + "\"]\n[Round \"" + std::to_string(i % 9 + 1)
                + "\"]\n[White \"Player " + std::to_string(i) + "\"]\n[Black \"Opponent "
                + std::to_string(i % 37) + "\"]\n[Result \"1/2-1/2\"]\n[ECO \"C95\"]\n\n"
                + gameMoves();
    }
    return file;
}

void BM_ListTenThousandGames(benchmark::State& state) {
    const std::string file = bigFile(10000);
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
    const std::string file = bigFile(10000);
    const PgnList list     = listPgnGames(file);
    for (auto _ : state) {
        auto found = filterPgnList(list, "opponent 3");
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_FilterTenThousandGames)->Unit(benchmark::kMillisecond);

void BM_ReadOneListedGame(benchmark::State& state) {
    const std::string file = bigFile(100);
    const PgnList list     = listPgnGames(file);
    for (auto _ : state) {
        PgnReading r = readPgn(pgnGameText(file, list.games[50]));
        benchmark::DoNotOptimize(r.game);
    }
}
BENCHMARK(BM_ReadOneListedGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
