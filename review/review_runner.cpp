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
        _analysers.push_back(makeAnalyser());
    }
    for (int i = 0; i < count; ++i) {
        _threads.emplace_back(&ReviewRunner::work, this,
                              _analysers[static_cast<std::size_t>(i)].get());
    }
}

ReviewRunner::~ReviewRunner() {
    cancel();
}

void ReviewRunner::cancel() {
    _cancel.store(true, std::memory_order_release);
    for (const auto& analyser : _analysers) {
        if (analyser) {
            analyser->cancel();
        }
    }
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

void ReviewRunner::work(PositionAnalyser* analyser) {
    const std::size_t last   = _game.fens.size();
    const bool lastIsDecided = _game.endsInMate || _game.endsInStalemate;
    for (;;) {
        const std::size_t i = _next.fetch_add(1, std::memory_order_acq_rel);
        if (i >= last || _cancel.load(std::memory_order_acquire)) {
            break;
        }
        std::optional<AnalysisLine> line;
        if (!(lastIsDecided && i + 1 == last) && analyser) {
            const PositionTask task{
                _game.fens[i], _game.fens[0],
                std::vector<std::string>(_game.coordinates.begin(),
                                         _game.coordinates.begin() + static_cast<long>(i))};
            line = analyser->analyse(task, _limits);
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
