// The game list of a large PGN file, from its text to the list on screen in the menu
// (headless): 10,000 annotated games in about 5 MB should list in well under a second;
// 100,000 games (about 50 MB, the most a list holds) are measured for time and for the
// memory the list keeps beside the file's text (the panel adds one index and one byte a
// game). Then the cost of one typed letter of
// the filter and of a page down over the largest list.

#include "bench/notation/big_pgn_file.h"
#include "menus/game_list_panel.h"
#include "menus/menu_pref_keys.h"
#include "menus/menu_scene.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "scene_kit/pref_keys.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The bytes a list holds: its entries (with the room its vector keeps) and the tag values
// too long to live inside their strings.
double listBytes(const PgnList& list) {
    double bytes = static_cast<double>(list.games.capacity() * sizeof(PgnListEntry));
    const std::string inside;  // the capacity of a string that holds its text itself
    for (const PgnListEntry& e : list.games) {
        for (const std::string* tag : {&e.white, &e.black, &e.result, &e.date, &e.event}) {
            if (tag->capacity() > inside.capacity()) {
                bytes += static_cast<double>(tag->capacity() + 1);
            }
        }
    }
    return bytes;
}

struct Menu {
    platform::TestHarness h;
    Menu() {
        h.prefs().setInt(korvane::pref::POLICY_NOT_SHOWED, 0);
        korvane::menus::registerMenuScene(h.engine());
        h.load("Menu_Free");
        h.stepSeconds(1.0f);
    }
    korvane::menus::GameListPanel& panel() {
        return *h.component<korvane::menus::GameListPanel>("AnimatorDot");
    }
};

// From the file's text to the list drawn: listing, opening the panel and its first frame
// (which reads the games in view).
void openList(benchmark::State& state, int games) {
    Menu menu;
    auto file          = std::make_shared<const std::string>(bigPgnFile(games));
    double listedBytes = 0;
    for (auto _ : state) {
        PgnList list      = listPgnGames(*file);
        const auto listed = list.games.size();
        menu.panel().show(file, std::move(list), "bench.pgn", nullptr);
        menu.h.step();
        listedBytes = listBytes(menu.panel().games().list());
        if (listed != static_cast<std::size_t>(games)) {
            state.SkipWithError("not every game was listed");
        }
        state.PauseTiming();
        menu.panel().close();
        menu.h.step();
        state.ResumeTiming();
    }
    state.counters["file MB"] = static_cast<double>(file->size()) / (1 << 20);
    state.counters["list MB"] = listedBytes / (1 << 20);
    state.counters["games"]   = games;
}

void BM_OpenListOfTenThousandGames(benchmark::State& state) {
    openList(state, 10000);
}
BENCHMARK(BM_OpenListOfTenThousandGames)->Unit(benchmark::kMillisecond);

void BM_OpenListOfHundredThousandGames(benchmark::State& state) {
    openList(state, 100000);
}
BENCHMARK(BM_OpenListOfHundredThousandGames)->Unit(benchmark::kMillisecond)->Iterations(3);

// One letter typed into the filter of the largest list, and taken back: two refilters and
// two frames.
void BM_FilterLetterOverHundredThousandGames(benchmark::State& state) {
    Menu menu;
    auto file = std::make_shared<const std::string>(bigPgnFile(100000));
    menu.panel().show(file, listPgnGames(*file), "bench.pgn", nullptr);
    menu.h.typeText("opponent ");
    menu.h.step();
    for (auto _ : state) {
        menu.h.typeText("3");
        menu.h.step();
        menu.h.tapKey(platform::Key::Backspace);
    }
}
BENCHMARK(BM_FilterLetterOverHundredThousandGames)->Unit(benchmark::kMillisecond);

// A page down and its frame, which reads the games that came into view.
void BM_PageDownOverHundredThousandGames(benchmark::State& state) {
    Menu menu;
    auto file = std::make_shared<const std::string>(bigPgnFile(100000));
    menu.panel().show(file, listPgnGames(*file), "bench.pgn", nullptr);
    menu.h.step();
    for (auto _ : state) {
        menu.panel().scrollPages(1);
        menu.h.step();
    }
}
BENCHMARK(BM_PageDownOverHundredThousandGames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
