/*
 * Collects diagnostic lines from several threads and hands them over in batches. While a
 * DiagnosticSinkScope lives, the sink function finds the relay through one process-wide pointer
 * and pushes into it; take then empties the queue and formats it.
 */
#include "apps/korvane/diagnostic_relay.h"

#include "rules/diagnostic_log.h"

#include <atomic>

namespace korvane::app {

namespace {

// The sink is a plain function with no object attached, so it finds its relay here. One relay can
// be active at a time.
std::atomic<DiagnosticRelay*> activeRelay{nullptr};

void relaySink(std::string_view line) {
    if (DiagnosticRelay* relay = activeRelay.load(std::memory_order_acquire)) {
        relay->push(line);
    }
}

}  // namespace

void DiagnosticRelay::push(std::string_view line) {
    std::lock_guard lock(mutex_);
    // The search writes the same few lines over and over: a line already waiting is
    // counted, not queued again. Most recent first, where a repeat usually is.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->line == line) {
            ++it->count;
            return;
        }
    }
    // The limit applies to new lines only; repeats of a waiting line are still counted when the
    // queue is full.
    if (pending_.size() < maxPendingLines) {
        pending_.push_back({std::string(line), 1});
    } else {
        ++dropped_;
    }
}

std::vector<std::string> DiagnosticRelay::take() {
    std::vector<Pending> pending;
    std::size_t dropped = 0;
    {
        // Only the swap happens under the lock, so pushing threads do not wait for the formatting.
        std::lock_guard lock(mutex_);
        pending.swap(pending_);
        dropped  = dropped_;
        dropped_ = 0;
    }
    std::vector<std::string> lines;
    lines.reserve(pending.size() + 1);
    for (Pending& p : pending) {
        lines.push_back(p.count == 1 ? std::move(p.line)
                                     : p.line + " (" + std::to_string(p.count) + " times)");
    }
    if (dropped > 0) {
        lines.push_back("(" + std::to_string(dropped) + " more diagnostic lines dropped)");
    }
    return lines;
}

DiagnosticSinkScope::DiagnosticSinkScope(DiagnosticRelay& relay) {
    // The relay is set before the sink, so the first line already finds it; the destructor undoes
    // the two in reverse.
    activeRelay.store(&relay, std::memory_order_release);
    setDiagnosticSink(relaySink);
}

DiagnosticSinkScope::~DiagnosticSinkScope() {
    setDiagnosticSink(nullptr);
    activeRelay.store(nullptr, std::memory_order_release);
}

}  // namespace korvane::app
