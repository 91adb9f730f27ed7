// Cost of the menu scene on the headless backend: building it, an idle frame, and a
// frame in the middle of a screen change (a dozen slides running).

#include "menus/menu_pref_keys.h"
#include "menus/menu_scene.h"
#include "platform/headless.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"

#include <benchmark/benchmark.h>

namespace {

void openMenu(platform::TestHarness& h) {
    h.prefs().setInt(korvane::pref::POLICY_NOT_SHOWED, 0);
    korvane::menus::registerMenuScene(h.engine());
    h.load("Menu_Free");
    h.stepSeconds(2.0f);
}

void BM_BuildMenuScene(benchmark::State& state) {
    platform::TestHarness h;
    openMenu(h);
    for (auto _ : state) {
        h.load("Menu_Free");
        h.step();
    }
}
BENCHMARK(BM_BuildMenuScene)->Unit(benchmark::kMicrosecond);

void BM_IdleMenuFrame(benchmark::State& state) {
    platform::TestHarness h;
    openMenu(h);
    for (auto _ : state) {
        h.engine().step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_IdleMenuFrame)->Unit(benchmark::kMicrosecond);

// Options opened from the main screen and closed again, over and over: every frame has
// slides, timed calls and completions in flight.
void BM_ScreenChangeFrame(benchmark::State& state) {
    platform::TestHarness h;
    openMenu(h);
    auto* scene = &h.scene();
    int frame   = 0;
    for (auto _ : state) {
        if (frame % 120 == 0) {
            const char* name = (frame / 120) % 2 == 0 ? "ob" : "bb";
            if (auto* button = scene->findVisibleButton(name)) {
                button->click();
            }
        }
        h.engine().step(1.0f / 60.0f);
        ++frame;
    }
}
BENCHMARK(BM_ScreenChangeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
