#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::app {

// Carries the diagnostic lines of the rules core and the search (promotions, "engine
// making move") to the game's developer log. They may come from search threads, so they
// wait here under a lock until the main thread takes them once a frame and logs them.
// A search can promote thousands of trial pawns, so a line repeated between two takes
// (one frame) is kept once with its count, in the order of its first arrival, and at most
// maxPendingLines distinct lines wait; the rest are counted and reported as dropped.
class DiagnosticRelay {
public:
    static constexpr std::size_t maxPendingLines = 256;

    void push(std::string_view line);
    // The waiting lines in arrival order, repeats shown as "LINE (N times)"; empties the queue.
    std::vector<std::string> take();

private:
    struct Pending {
        std::string line;
        std::size_t count;
    };
    std::mutex mutex_;
    std::vector<Pending> pending_;
    std::size_t dropped_ = 0;
};

// Makes the relay the process's diagnostic sink for as long as this object lives.
class DiagnosticSinkScope {
public:
    explicit DiagnosticSinkScope(DiagnosticRelay& relay);
    ~DiagnosticSinkScope();
    DiagnosticSinkScope(const DiagnosticSinkScope&)            = delete;
    DiagnosticSinkScope& operator=(const DiagnosticSinkScope&) = delete;
};

}  // namespace korvane::app
