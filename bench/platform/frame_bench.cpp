// Frame loop and picking costs on the headless backend: a scene of 300 objects with 64
// colliders and 40 running tweens, and one ray cast against 100 colliders.

#include "platform/headless.h"
#include "platform/orbit_camera.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

// A light per-frame script, like the scene's small components.
class Spinner : public Component {
public:
    // Scaling by the frame's delta time ties the turn to elapsed time, not to the number of
    // frames: a step of 1/60 turns by about 0.17.
    void update() override { gameObject().rotateLocal({0, 1, 0}, time().deltaTime() * 10); }
};

// Everything before the filler loop adds up to 202 objects: 6 single ones (camera, light, board,
// two group nodes, canvas), 64 squares, 32 pieces and 100 canvas items. From an empty scene the
// filler loop therefore adds 98; adding more than that above would push the total past 300.
void buildScene(Scene& s) {
    auto& cam = s.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    cam.addComponent<OrbitCamera>();
    s.createObject("Light").addComponent<Light>();
    auto& board   = s.createObject("ChessBoard");
    auto& squares = s.createObject("squares", &board);
    for (int i = 0; i < 64; ++i) {
        auto& sq = s.createObject("sq" + std::to_string(i), &squares);
        // Subtracting 3.5 centres the 8 by 8 grid on the board: sq0 lies at (-3.5, 0, -3.5) and
        // sq63 at (3.5, 0, 3.5). The row needs i / 8 as an integer division, before the cast.
        sq.setLocalPosition(
            {static_cast<float>(i % 8) - 3.5f, 0, static_cast<float>(i / 8) - 3.5f});
        sq.addComponent<BoxCollider>().size  = {1, 0.1f, 1};
        sq.addComponent<MeshRenderer>().mesh = "board.square";
    }
    auto& pieces = s.createObject("pieces", &board);
    for (int i = 0; i < 32; ++i) {
        auto& p = s.createObject("piece" + std::to_string(i), &pieces);
        p.setTag("piece");
        // The column repeats every 8 pieces while the row changes only at 16, so piece0 and piece8
        // share one spot. Pieces carry no collider, which leaves the 64 squares as the scene's
        // colliders.
        p.setLocalPosition({static_cast<float>(i % 8) - 3.5f, 0, (i < 16 ? 3.0f : -3.0f)});
        p.addComponent<MeshRenderer>().mesh = "piece.pawn";
        p.addComponent<BlobShadow>();
        p.addComponent<Spinner>();
    }
    auto& canvas = s.createObject("Canvas");
    for (int i = 0; i < 100; ++i) {
        auto& ui = s.createObject("ui" + std::to_string(i), &canvas);
        ui.addComponent<UiRect>();
        ui.setPosition({static_cast<float>(i * 12), 600, 0});
        if (i % 2)
            ui.addComponent<Text>().text = "label";
        else
            ui.addComponent<Image>();
    }
    while (s.objectCount() < 300)
        s.createObject("filler");
    // 40 slides that keep going: long durations, each restarted when it ends.
    for (int i = 0; i < 40; ++i) {
        // The lookup relies on the names given in the loop above; the result is dereferenced
        // unchecked, so keep at least 40 canvas items.
        GameObject* o = s.find("ui" + std::to_string(i));
        TweenOptions opt;
        opt.time = 1e6f;
        opt.ease = Ease::InOutSine;
        s.tweens().moveX(*o, 2000, opt);
    }
}

// Argument 1: the backend also gathers the draw data each frame, as the SDL backend does.
void BM_HeadlessFrame(benchmark::State& state) {
    TestHarness h;
    h.backend().buildFrames = state.range(0) != 0;
    h.registerScene("Bench", buildScene);
    h.load("Bench");
    // Two frames run before timing starts, keeping first-frame work out of the figures.
    h.step(2);
    for (auto _ : state)
        h.step();
    // Read after the timed loop, so the report shows the load that was really present at the end.
    state.counters["objects"] = static_cast<double>(h.scene().objectCount());
    state.counters["tweens"]  = static_cast<double>(h.scene().tweens().runningCount());
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RayCast100Colliders(benchmark::State& state) {
    TestHarness h;
    h.registerScene("Pick", [](Scene& s) {
        auto& cam = s.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        cam.setPosition({0, 8, 9});
        cam.lookAt({0, 0, 0});
        auto& holder = s.createObject("holder");
        for (int i = 0; i < 100; ++i) {
            auto& c = s.createObject("c" + std::to_string(i), &holder);
            // Boxes 0.9 wide on a spacing of 1 leave gaps of 0.1, so neighbours never overlap; c0
            // lies at (-4.5, 0, -4.5).
            c.setLocalPosition(
                {static_cast<float>(i % 10) - 4.5f, 0, static_cast<float>(i / 10) - 4.5f});
            c.addComponent<BoxCollider>().size = {0.9f, 0.2f, 0.9f};
        }
    });
    h.load("Pick");
    // The ray is built once, outside the loop, so only the cast itself is timed.
    Ray ray = *h.scene().screenPointToRay({640, 360});
    for (auto _ : state)
        benchmark::DoNotOptimize(h.scene().raycast(ray, 1000));
}
BENCHMARK(BM_RayCast100Colliders)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
