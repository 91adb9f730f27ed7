#include "board_scene/live_analysis.h"

#include <utility>

namespace korvane::board {

namespace {

class StrongLineAnalyser : public LineAnalyser {
public:
    explicit StrongLineAnalyser(int threads) : _analyser(32, threads) {}
    strong_search::AnalysisReport
    analyse(const strong_search::AnalysisRequest& request,
            const std::function<void(const strong_search::AnalysisReport&)>& progress) override {
        return _analyser.analyse(request, progress);
    }
    void cancel() override { _analyser.cancel(); }
    void reset() override { _analyser.reset(); }

private:
    strong_search::Analyser _analyser;
};

}  // namespace

std::unique_ptr<LineAnalyser> strongLineAnalyser(int threads) {
    return std::make_unique<StrongLineAnalyser>(threads < 1 ? 1 : threads);
}

LiveAnalysis::LiveAnalysis(std::unique_ptr<LineAnalyser> analyser, std::function<void()> onReport)
    : _analyser(std::move(analyser)), _onReport(std::move(onReport)) {
    _thread = std::thread([this] { _run(); });
}

LiveAnalysis::~LiveAnalysis() {
    {
        const std::lock_guard lock(_mutex);
        _quit = true;
        _analyser->cancel();
    }
    _wake.notify_all();
    _thread.join();
}

std::uint64_t LiveAnalysis::analyse(strong_search::AnalysisRequest request) {
    std::uint64_t version = 0;
    {
        const std::lock_guard lock(_mutex);
        _pending = std::move(request);
        ++_asked;
        _report.reset();
        _running = true;
        ++_version;
        // Under the lock, so that the worker cannot take the old request and reset the
        // cancel after it was given.
        _analyser->cancel();
        version = _version;
    }
    _wake.notify_all();
    return version;
}

std::uint64_t LiveAnalysis::clear() {
    const std::lock_guard lock(_mutex);
    _pending.reset();
    ++_asked;
    _report.reset();
    _running = false;
    ++_version;
    _analyser->cancel();
    return _version;
}

LiveAnalysis::Snapshot LiveAnalysis::latest() const {
    const std::lock_guard lock(_mutex);
    return {_version, _report, _running};
}

std::uint64_t LiveAnalysis::version() const {
    const std::lock_guard lock(_mutex);
    return _version;
}

void LiveAnalysis::_publish(std::uint64_t position,
                            const strong_search::AnalysisReport& report,
                            bool last) {
    {
        const std::lock_guard lock(_mutex);
        if (position != _asked) {
            return;  // made for a position since replaced
        }
        // A cancelled search's last word adds nothing to what its iterations reported.
        if (!(last && report.cancelled && _report)) {
            _report = report;
        }
        if (last) {
            _running = false;
        }
        ++_version;
    }
    if (_onReport) {
        _onReport();
    }
}

void LiveAnalysis::_run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _quit || _pending.has_value(); });
        if (_quit) {
            return;
        }
        const strong_search::AnalysisRequest request = std::move(*_pending);
        _pending.reset();
        const std::uint64_t position = _asked;
        _analyser->reset();
        lock.unlock();
        const strong_search::AnalysisReport report = _analyser->analyse(
            request, [this, position](const strong_search::AnalysisReport& progress) {
                _publish(position, progress, false);
            });
        _publish(position, report, true);
        lock.lock();
    }
}

}  // namespace korvane::board
