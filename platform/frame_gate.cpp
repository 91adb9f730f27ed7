/*
 * A flag and the drawing thread's id let background threads sleep while a frame is drawn.
 */
#include "platform/frame_gate.h"

#include <atomic>
#include <thread>

namespace platform {

namespace {
std::atomic<bool> drawing{false};
std::atomic<std::thread::id> drawingThread{};
}  // namespace

void beginDrawing() {
    // Stored before the releasing write to the flag, so a waiter that sees true also sees this
    // thread's id.
    drawingThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    drawing.store(true, std::memory_order_release);
}

void endDrawing() {
    drawing.store(false, std::memory_order_release);
    drawing.notify_all();
}

void waitWhileDrawing() {
    if (!drawing.load(std::memory_order_acquire)
        || drawingThread.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
        return;
    }
    drawing.wait(true, std::memory_order_acquire);
}

}  // namespace platform
