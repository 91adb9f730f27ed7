#pragma once

#include "strong_search/analysis.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace korvane::board {

// What the analysis board asks of an engine: the best lines of one position, reported after
// each iteration, and a cancel that any thread may call. The strong search's `Analyser` in
// the game; a scripted one in tests.
class LineAnalyser {
public:
    virtual ~LineAnalyser() = default;
    // Runs on the worker thread until the request's limit or a cancel.
    virtual strong_search::AnalysisReport
    analyse(const strong_search::AnalysisRequest& request,
            const std::function<void(const strong_search::AnalysisReport&)>& progress) = 0;
    // Ends the running analysis and every one started later, until reset().
    virtual void cancel() = 0;
    virtual void reset()  = 0;
};

// The strong search's analyser, with `threads` search threads and a table of its own.
std::unique_ptr<LineAnalyser> strongLineAnalyser(int threads);

// The analysis of the position the board shows, on a worker thread of its own, so that the
// frame loop never waits for a search. Each new position replaces the one under analysis:
// the running search is cancelled and the newest request is taken up next (any between are
// skipped). The frame loop reads the newest report once a frame; a report made for an
// earlier position is never shown. Destroying it cancels the search and joins the thread.
class LiveAnalysis {
public:
    // `onReport` is called on the worker thread after each new report (to wake a frame
    // loop that waits for input).
    explicit LiveAnalysis(std::unique_ptr<LineAnalyser> analyser,
                          std::function<void()> onReport = {});
    ~LiveAnalysis();
    LiveAnalysis(const LiveAnalysis&)            = delete;
    LiveAnalysis& operator=(const LiveAnalysis&) = delete;

    // Analyses `request` from now on; returns at once, with the version of the snapshot
    // that has no lines yet.
    std::uint64_t analyse(strong_search::AnalysisRequest request);
    // Stops the analysis under way and forgets its lines (a position with no move to play);
    // returns the version of that empty snapshot.
    std::uint64_t clear();

    struct Snapshot {
        std::uint64_t version = 0;  // changes whenever anything else here changes
        std::optional<strong_search::AnalysisReport> report;  // none before the first iteration
        bool running = false;  // the search of the position asked goes on
    };
    Snapshot latest() const;
    // The snapshot's version alone, for a caller that redraws only on a change.
    std::uint64_t version() const;

private:
    void _run();
    void _publish(std::uint64_t position, const strong_search::AnalysisReport& report, bool last);

    std::unique_ptr<LineAnalyser> _analyser;
    std::function<void()> _onReport;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::optional<strong_search::AnalysisRequest> _pending;
    std::uint64_t _asked = 0;  // the newest position asked for
    std::optional<strong_search::AnalysisReport> _report;
    std::uint64_t _version = 0;
    bool _running          = false;
    bool _quit             = false;
    std::thread _thread;
};

}  // namespace korvane::board
