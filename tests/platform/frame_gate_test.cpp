/*
 * Checks that waitWhileDrawing returns at once when nothing is drawn or when the caller itself
 * holds the DrawingScope, and blocks another thread until that scope ends.
 */
#include "platform/frame_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(FrameGate, OpenUnlessAFrameIsDrawn) {
    platform::waitWhileDrawing();  // returns: nothing draws
    {
        const platform::DrawingScope drawing;
        platform::waitWhileDrawing();  // the drawing thread itself never waits
    }
    platform::waitWhileDrawing();
}

TEST(FrameGate, AnotherThreadWaitsUntilTheFrameIsOut) {
    std::atomic<bool> passed{false};
    std::thread search;
    {
        const platform::DrawingScope drawing;
        // Started inside the scope, so the gate is already shut when the thread reaches it. The
        // join has to follow the scope: inside it, each thread would wait for the other.
        search = std::thread([&] {
            platform::waitWhileDrawing();
            passed = true;
        });
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(passed) << "the search went on while the frame was drawn";
    }
    search.join();
    EXPECT_TRUE(passed);
}

}  // namespace
