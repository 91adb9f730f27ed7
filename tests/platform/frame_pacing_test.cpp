// Drawing on demand on the headless backend: a scene at rest draws nothing and lets the
// loop wait; input, a tween, a routine, a timed call, a redraw request and a worker's
// finished job each bring frames back.

#include "platform/headless.h"
#include "platform/scene.h"
#include "platform/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace platform;

namespace {

// Starts the routines and timed calls of the tests.
class Probe : public Component {};

struct Pacing : ::testing::Test {
    TestHarness h;
    Probe* probe      = nullptr;
    GameObject* mover = nullptr;

    void SetUp() override {
        h.registerScene("Rest", [this](Scene& scene) {
            mover = &scene.createObject("Mover");
            probe = &mover->addComponent<Probe>();
        });
        h.load("Rest");
        h.engine().setDrawOnDemand(true);
    }
    std::uint64_t drawn() { return h.engine().frameCounts().drawn; }
    // Steps until the scene has been at rest for a while; the frames drawn since.
    void settle() { h.step(30); }
    std::uint64_t drawnOver(int frames) {
        const std::uint64_t before = drawn();
        h.step(frames);
        return drawn() - before;
    }
};

TEST_F(Pacing, ASceneAtRestDrawsNothingAndLetsTheLoopWait) {
    h.step();
    EXPECT_EQ(drawn(), 1u) << "the first frame of a scene is drawn";
    settle();
    EXPECT_EQ(drawnOver(60), 0u);
    EXPECT_EQ(h.engine().secondsUntilNextStep(1.0), 1.0);
    EXPECT_GT(h.engine().frameCounts().skipped, 60u);
}

TEST_F(Pacing, InputWakesTheSceneAndNoEventIsLost) {
    settle();
    h.setPointer({100, 100});
    EXPECT_GT(drawnOver(1), 0u) << "pointer motion draws";
    settle();
    h.press();
    h.step();
    EXPECT_TRUE(h.engine().input().pointerDown()) << "the press reaches the frame that draws";
    EXPECT_TRUE(h.engine().lastStepDrew());
    h.release();
    h.step();
    EXPECT_TRUE(h.engine().input().pointerUp());
    settle();
    h.tapKey(Key::A);
    EXPECT_GT(drawnOver(1), 0u);
}

TEST_F(Pacing, ATweenDrawsEveryFrameUntilItEnds) {
    settle();
    TweenOptions o;
    o.time = 0.5f;
    h.scene().tweens().moveTo(*mover, {1, 2, 3}, o);
    EXPECT_EQ(h.engine().secondsUntilNextStep(1.0), 0.0);
    EXPECT_EQ(drawnOver(20), 20u);
    h.step(20);  // the tween's end, then the settling frames
    settle();
    EXPECT_EQ(drawnOver(30), 0u);
}

TEST_F(Pacing, ARoutineDrawsWhileItRuns) {
    settle();
    int steps = 0;
    probe->startRoutine([&steps] { return ++steps < 10; });
    EXPECT_EQ(drawnOver(5), 5u);
    settle();
    EXPECT_EQ(drawnOver(30), 0u);
}

TEST_F(Pacing, ATimedCallIsWaitedForAndDrawn) {
    settle();
    bool called = false;
    probe->callLater([&called] { called = true; }, 2.0f);
    const double wait = h.engine().secondsUntilNextStep(10.0);
    EXPECT_NEAR(wait, 2.0, 0.02) << "the loop may sleep until the call is due";
    h.stepSeconds(1.9f);
    EXPECT_FALSE(called);
    const std::uint64_t before = drawn();
    h.stepSeconds(0.2f);
    EXPECT_TRUE(called);
    EXPECT_GT(drawn(), before);
}

TEST_F(Pacing, ARedrawRequestDrawsOnce) {
    settle();
    probe->requestRedraw();
    EXPECT_EQ(h.engine().secondsUntilNextStep(1.0), 0.0);
    EXPECT_GT(drawnOver(1), 0u);
    settle();
    EXPECT_EQ(drawnOver(30), 0u);
}

TEST_F(Pacing, AHiddenWindowDrawsNothingAndDrawsAgainWhenShown) {
    settle();
    h.backend().next.windowHidden = true;
    h.engine().requestRedraw();
    h.setPointer({300, 300});
    EXPECT_EQ(drawnOver(10), 0u);
    h.backend().next.windowHidden = false;
    EXPECT_GT(drawnOver(1), 0u);
}

TEST_F(Pacing, AFinishedWorkerWakesTheLoop) {
    settle();
    LockedQueue<int> results;
    std::atomic<bool> go{false};
    auto worker = h.engine().workers().start([&](const BackgroundWorker&) {
        while (!go.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        results.push(42);
    });
    // While a job runs the loop looks in often, for the progress it shows.
    EXPECT_LT(h.engine().secondsUntilNextStep(1.0), 0.05);
    go = true;
    worker->join();
    EXPECT_EQ(h.engine().secondsUntilNextStep(1.0), 0.0) << "the job's end asks for a frame";
    EXPECT_GT(drawnOver(1), 0u);
    EXPECT_EQ(results.tryPop(), 42);
    settle();
    EXPECT_EQ(drawnOver(30), 0u);
}

TEST(PacingOff, EveryStepDrawsByDefault) {
    TestHarness h;
    h.registerScene("Rest", [](Scene& scene) { scene.createObject("Still"); });
    h.load("Rest");
    h.step(40);
    EXPECT_EQ(h.backend().framesRendered, 40u);
    EXPECT_EQ(h.engine().secondsUntilNextStep(1.0), 0.0);
}

}  // namespace
