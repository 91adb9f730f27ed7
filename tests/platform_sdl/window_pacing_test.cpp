// Drawing on demand in a real window (run under Xvfb): input that arrives while the loop
// waits is all read, a hidden or minimised window draws nothing and draws again when
// shown, and a worker's result that arrives while the window is hidden is on the first
// frame after.

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/worker.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

// Takes a worker's results in update(), as the board takes the computer's moves, and asks
// for a redraw to show each.
class ResultTaker : public Component {
public:
    LockedQueue<int>* results = nullptr;
    std::optional<int> shown;
    void update() override {
        if (auto r = results->tryPop()) {
            shown = *r;
            requestRedraw();
        }
    }
};

struct Window : ::testing::Test {
    std::unique_ptr<korvane::sdl::SdlBackend> backend;
    std::unique_ptr<Engine> engine;
    LockedQueue<int> results;
    ResultTaker* taker = nullptr;

    void SetUp() override {
        korvane::sdl::SdlBackend::Options options;
        options.title  = "pacing";
        options.width  = 640;
        options.height = 360;
        backend        = std::make_unique<korvane::sdl::SdlBackend>(options);
        ASSERT_TRUE(backend->ok()) << backend->error();
        engine = std::make_unique<Engine>(*backend, nullptr);
        engine->registerScene("Rest", [this](Scene& scene) {
            taker          = &scene.createObject("Taker").addComponent<ResultTaker>();
            taker->results = &results;
        });
        engine->loadScene("Rest");
        engine->setDrawOnDemand(true);
        // Every frame offered is drawn, so that drawn frames count the loop's decisions.
        backend->setSkipUnchanged(false);
    }
    void TearDown() override {
        engine.reset();
        backend.reset();
    }
    // One pass of the game's loop: a step, then the wait it asks for (at most `longest`).
    bool loop(double longest = 0.05) {
        engine->step(1.0f / 60);
        const bool drew = engine->lastStepDrew();
        backend->waitForInput(engine->secondsUntilNextStep(longest));
        return drew;
    }
    int drawnOver(int passes) {
        int drawn = 0;
        for (int i = 0; i < passes; ++i) {
            drawn += loop() ? 1 : 0;
        }
        return drawn;
    }
    void settle() { drawnOver(20); }
    // Passes until one draws, for at most two seconds; whether one did.
    bool drawsWithinTwoSeconds() {
        const auto end = Clock::now() + std::chrono::seconds(2);
        while (Clock::now() < end) {
            if (loop()) {
                return true;
            }
        }
        return false;
    }
    static void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
};

TEST_F(Window, EveryEventThatArrivesWhileTheLoopWaitsIsRead) {
    settle();
    ASSERT_EQ(drawnOver(5), 0) << "at rest nothing is drawn";
    // Another thread queues a key press and release and a click while the loop waits.
    std::thread sender([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SDL_Event key{};
        key.type                = SDL_KEYDOWN;
        key.key.state           = SDL_PRESSED;
        key.key.keysym.scancode = SDL_SCANCODE_A;
        push(key);
        key.type      = SDL_KEYUP;
        key.key.state = SDL_RELEASED;
        push(key);
        SDL_Event button{};
        button.type          = SDL_MOUSEBUTTONDOWN;
        button.button.button = SDL_BUTTON_LEFT;
        button.button.state  = SDL_PRESSED;
        button.button.x      = 320;
        button.button.y      = 180;
        push(button);
        button.type         = SDL_MOUSEBUTTONUP;
        button.button.state = SDL_RELEASED;
        push(button);
    });
    engine->step(1.0f / 60);
    const auto start = Clock::now();
    backend->waitForInput(2.0);
    const double waited = std::chrono::duration<double>(Clock::now() - start).count();
    sender.join();
    EXPECT_LT(waited, 1.0) << "the events end the wait";
    // The step after the wait reads every event queued by then.
    engine->step(1.0f / 60);
    EXPECT_TRUE(engine->input().keyPressed(Key::A));
    EXPECT_TRUE(engine->input().keyReleased(Key::A));
    EXPECT_TRUE(engine->input().pointerDown());
    EXPECT_TRUE(engine->input().pointerUp());
    EXPECT_TRUE(engine->lastStepDrew()) << "input draws";
}

TEST_F(Window, AHiddenWindowDrawsNothingAndTheResultArrivingMeanwhileIsDrawnWhenShown) {
    settle();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_HideWindow(window);
    // From the hide on, not even a redraw request draws.
    engine->step(1.0f / 60);
    EXPECT_TRUE(engine->input().inBackground());
    engine->requestRedraw();
    EXPECT_EQ(drawnOver(10), 0) << "a hidden window draws nothing, asked or not";

    // The computer's move arrives while nothing is drawn: taken, not yet shown.
    auto worker = engine->workers().start([this](const BackgroundWorker&) { results.push(7); });
    worker->join();
    EXPECT_EQ(drawnOver(10), 0);
    EXPECT_EQ(taker->shown, 7) << "the result is taken while hidden";

    SDL_ShowWindow(window);
    EXPECT_TRUE(drawsWithinTwoSeconds()) << "a shown window draws again, the result on it";
    EXPECT_FALSE(engine->input().inBackground());
    settle();
    EXPECT_EQ(drawnOver(10), 0) << "and rests once drawn";
}

// The virtual display has no window manager to minimise with, so the window system's
// reports are queued as it would send them.
TEST_F(Window, AMinimisedWindowDrawsNothingAndDrawsAgainWhenRestored) {
    settle();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    auto report = [window](SDL_WindowEventID what) {
        SDL_Event e{};
        e.type            = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window);
        e.window.event    = static_cast<Uint8>(what);
        push(e);
    };
    report(SDL_WINDOWEVENT_MINIMIZED);
    engine->step(1.0f / 60);
    EXPECT_TRUE(engine->input().inBackground());
    engine->requestRedraw();
    EXPECT_EQ(drawnOver(10), 0) << "a minimised window draws nothing";
    report(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(drawsWithinTwoSeconds()) << "a restored window draws again";
    settle();
    EXPECT_EQ(drawnOver(10), 0);
}

}  // namespace
