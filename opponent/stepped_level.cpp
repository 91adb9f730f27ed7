/*
 * Runs a first-engine search as a resumable routine: the caller calls advance() until it returns
 * false, and the answer comes through the completion callback. advance() repeats step(), which
 * drives one ranking at a time; startRanking() builds a fresh engine for the current depth and
 * catches its routine and its result in members. A finished ranking moves from _ranked to _best,
 * and finish() hands _best out once. Since the callbacks given to the engine capture this, the
 * object must stay at its address while it runs.
 */
#include "opponent/stepped_level.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

class SteppedLevelSearch : public cgSteppedRoutine {
public:
    SteppedLevelSearch(cgSearchDepths depths,
                       int endgameDepth,
                       cgBoard board,
                       bool moveAsWhite,
                       std::optional<Clock::time_point> deadline,
                       cgCompleteCallback done,
                       cgProgressCallback progress)
        : _depths(depths), _endgameDepth(endgameDepth), _board(std::move(board)),
          _moveAsWhite(moveAsWhite), _deadline(deadline), _done(std::move(done)),
          _progress(std::move(progress)),
          _deepest(std::max({int{depths.weak}, int{depths.strong}, endgameDepth, 1})),
          _depth(deadline ? 1 : _deepest) {}

    // On a clock a frame's step goes on while it is short: the shallow rankings' root
    // moves take microseconds, and one of them a frame would spend the clock on frames.
    // Without a clock, one root move a frame, as makeMoveMono steps.
    bool advance() override {
        const Clock::time_point start = Clock::now();
        bool more                     = step();
        // The share is checked between steps, so one long root move can run past it; without a
        // deadline the loop body is never entered.
        while (more && _deadline && Clock::now() - start < FRAME_SHARE) {
            more = step();
        }
        return more;
    }

private:
    static constexpr std::chrono::milliseconds FRAME_SHARE{4};

    bool step() {
        if (_finished) {
            return false;
        }
        if (!_routine) {
            startRanking();
            return true;
        }
        // While depth 1 runs, _best is still empty, so a deadline that has already passed does not
        // end the search without an answer.
        if (_best && deadlinePassed()) {
            return finish();  // the ranking under way is left unfinished
        }
        if (_routine->advance()) {
            return true;
        }
        // A cut ranking goes no further, and _best still holds the one from a ply less.
        if (_engine->stopped) {
            return finish();  // cut short by the deadline: its values mean nothing
        }
        if (!_ranked) {
            return finish();  // no legal move
        }
        _best = std::move(_ranked);
        // A moved-from optional still counts as filled; unless it is emptied, the check above
        // would take the old list for the next ranking's answer.
        _ranked.reset();
        if (_depth < _deepest && !deadlinePassed()) {
            ++_depth;
            startRanking();
            return true;
        }
        return finish();
    }

    bool deadlinePassed() const { return _deadline && Clock::now() >= *_deadline; }

    void startRanking() {
        _routine.reset();  // it works on the engine replaced below
        const auto cap = static_cast<std::uint8_t>(_depth);
        // Each depth is the smaller of the level's and the cap: with depths 3 and 5, the ranking
        // at 4 searches 3 and 4.
        _engine =
            std::make_unique<cgEngine>(std::min(_depths.weak, cap), std::min(_depths.strong, cap));
        _engine->searchDepthEndGame = static_cast<std::uint8_t>(std::min(_endgameDepth, _depth));
        _stopFlag.store(false, std::memory_order_relaxed);
        if (_deadline && _depth > 1) {
            // A root move still being searched at the deadline gives up there.
            _engine->stop       = &_stopFlag;
            _engine->pausePoint = [this] {
                if (Clock::now() >= *_deadline) {
                    _stopFlag.store(true, std::memory_order_relaxed);
                }
            };
        }
        cgProgressCallback progress;
        if (_progress) {
            progress = [this](float share) {
                // Ply 3 of 5, half done, reports (2 + 0.5) / 5 = 0.5; the clamp keeps 1.0 for
                // finish().
                const float done = _deadline ? (static_cast<float>(_depth - 1) + share)
                                                   / static_cast<float>(_deepest)
                                             : share;
                _progress(std::clamp(done, 0.01f, 0.99f));
            };
        }
        _engine->makeMoveMono(
            [this](std::unique_ptr<cgSteppedRoutine> r) { _routine = std::move(r); },
            _board.duplicate(), _moveAsWhite,
            [this](cgMoveList ranked) { _ranked = std::move(ranked); }, std::move(progress));
    }

    // With no legal move _best is empty: progress still reaches 1, but _done is not called.
    bool finish() {
        _finished = true;
        _routine.reset();
        if (_progress) {
            _progress(1.0f);
        }
        if (_best && !_best->empty() && _done) {
            _done(std::move(*_best));
        }
        return false;
    }

    cgSearchDepths _depths;
    int _endgameDepth;
    cgBoard _board;
    bool _moveAsWhite;
    std::optional<Clock::time_point> _deadline;
    cgCompleteCallback _done;
    cgProgressCallback _progress;
    int _deepest;
    int _depth;
    // Declared before _routine, so destroyed after it: the routine works on this engine.
    std::unique_ptr<cgEngine> _engine;
    std::unique_ptr<cgSteppedRoutine> _routine;
    std::optional<cgMoveList> _ranked;  // what the ranking under way answered
    std::optional<cgMoveList> _best;    // the deepest ranking finished
    std::atomic<bool> _stopFlag{false};
    bool _finished = false;
};

}  // namespace

std::unique_ptr<cgSteppedRoutine>
cgSteppedLevelSearch(cgSearchDepths depths,
                     int endgameDepth,
                     cgBoard board,
                     bool moveAsWhite,
                     std::optional<std::chrono::steady_clock::time_point> deadline,
                     cgCompleteCallback done,
                     cgProgressCallback progress) {
    return std::make_unique<SteppedLevelSearch>(depths, endgameDepth, std::move(board), moveAsWhite,
                                                deadline, std::move(done), std::move(progress));
}
