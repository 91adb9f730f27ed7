#include "review/review_runner.h"

#include <algorithm>

namespace korvane::review {

ReviewRunner::ReviewRunner(ReviewedGame game,
                           AnalyserFactory makeAnalyser,
                           AnalysisLimits limits,
                           int threads)
    : _game(std::move(game)), _limits(limits), _analyses(_game.fens.size()) {
    const int count =
        std::clamp(threads, 1, static_cast<int>(std::max<std::size_t>(_game.fens.size(), 1)));
    _running.store(count, std::memory_order_release);
    for (int i = 0; i < count; ++i) {
        _threads.emplace_back(&ReviewRunner::work, this, makeAnalyser());
    }
}

ReviewRunner::~ReviewRunner() {
    cancel();
}

void ReviewRunner::cancel() {
    _cancel.store(true, std::memory_order_release);
    for (std::thread& t : _threads) {
        if (t.joinable()) {
            t.join();
        }
    }
}

std::vector<std::optional<AnalysisLine>> ReviewRunner::analyses() const {
    std::lock_guard<std::mutex> guard(_lock);
    return _analyses;
}

void ReviewRunner::work(std::unique_ptr<PositionAnalyser> analyser) {
    const std::size_t last   = _game.fens.size();
    const bool lastIsDecided = _game.endsInMate || _game.endsInStalemate;
    for (;;) {
        const std::size_t i = _next.fetch_add(1, std::memory_order_acq_rel);
        if (i >= last || _cancel.load(std::memory_order_acquire)) {
            break;
        }
        std::optional<AnalysisLine> line;
        if (!(lastIsDecided && i + 1 == last) && analyser) {
            const std::vector<std::string> earlier(_game.fens.begin(),
                                                   _game.fens.begin() + static_cast<long>(i));
            line = analyser->analyse(_game.fens[i], earlier, _limits, _cancel);
        }
        if (_cancel.load(std::memory_order_acquire)) {
            break;
        }
        {
            std::lock_guard<std::mutex> guard(_lock);
            _analyses[i] = std::move(line);
        }
        _done.fetch_add(1, std::memory_order_acq_rel);
    }
    _running.fetch_sub(1, std::memory_order_acq_rel);
}

}  // namespace korvane::review
