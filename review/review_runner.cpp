/*
 * Spreads the positions of one game over worker threads. Workers claim blocks through the atomic
 * _next, search each position, and store results in _analyses under _lock, where a caller may copy
 * them at any time. A position can be published twice: first with its bare analysis, then with the
 * played move's score and perhaps a deeper second look. Cancellation is a flag checked after each
 * search, and _running falls to zero once the last worker leaves.
 */
#include "review/review_runner.h"

#include "review/move_class.h"
#include "review/win_chances.h"

#include <algorithm>

namespace korvane::review {

ReviewRunner::ReviewRunner(ReviewedGame game,
                           AnalyserFactory makeAnalyser,
                           AnalysisLimits limits,
                           int threads)
    : _game(std::move(game)), _limits(limits), _analyses(_game.fens.size()) {
    // Keeps the number of workers between 1 and the number of positions: 8 threads for 3 positions
    // give 3, and 0 threads give 1.
    const int count =
        std::clamp(threads, 1, static_cast<int>(std::max<std::size_t>(_game.fens.size(), 1)));
    // Set before any thread starts, since each worker subtracts itself on leaving and finished()
    // must not see zero early.
    _running.store(count, std::memory_order_release);
    for (int i = 0; i < count; ++i) {
        _analysers.push_back(makeAnalyser());
    }
    // A separate loop, so _analysers is complete and no longer changes once threads hold pointers
    // into it.
    for (int i = 0; i < count; ++i) {
        _threads.emplace_back(&ReviewRunner::work, this,
                              _analysers[static_cast<std::size_t>(i)].get());
    }
}

ReviewRunner::~ReviewRunner() {
    cancel();
}

// The flag goes up first, so a worker whose search is cut short sees it and takes no further
// position. A second call, such as the destructor's after an explicit cancel, finds no joinable
// thread and joins nothing.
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

// Passes the moves that lead to position i, without the one played in it: i = 2 gives the first
// two. Position 0 gets an empty list.
PositionTask ReviewRunner::task(std::size_t i) const {
    return PositionTask{_game.fens[i], _game.fens[0],
                        std::vector<std::string>(_game.coordinates.begin(),
                                                 _game.coordinates.begin() + static_cast<long>(i))};
}

// Tries the cheapest source first: the line's own score, then the rules' verdict, then a search.
// Position i + 1 must exist, which analysePosition checks before calling.
std::optional<Score> ReviewRunner::playedScore(PositionAnalyser& analyser,
                                               std::size_t i,
                                               const AnalysisLine& line,
                                               const AnalysisLimits& limits) const {
    if (!line.moves.empty() && line.moves[0] == _game.coordinates[i]) {
        return line.score;  // the game's move is the line's own: the same score
    }
    const std::optional<AnalysisLine> none;
    if (const std::optional<Score> decided = positionScore(_game, i + 1, none)) {
        return decided;  // the move gave mate or stalemate
    }
    // The position after the move, one ply less deep than the line was searched: the move
    // seen as far ahead as the best one. The move time stays as a bound.
    AnalysisLimits next = limits;
    const int depth     = line.depth > 0 ? line.depth : limits.depth;
    // A line of depth 18 is matched by a search of depth 17 after the move. Depths of 1 and 0 stay
    // as they are.
    next.depth          = depth > 1 ? depth - 1 : depth;
    if (const std::optional<AnalysisLine> after = analyser.analyse(task(i + 1), next)) {
        return after->score;
    }
    return std::nullopt;
}

bool ReviewRunner::worthVerifying(std::size_t i, const AnalysisLine& line) const {
    if (!line.played) {
        return false;
    }
    const bool playedBest = !line.moves.empty() && line.moves[0] == _game.coordinates[i];
    const MoveJudgement j = judgeMove(_game.moverIsWhite(i), line.score, *line.played, playedBest);
    const bool white      = _game.moverIsWhite(i);
    const double loss     = winPercentFor(white, line.score) - winPercentFor(white, *line.played);
    // Both tests are needed. A missed mate can be an inaccuracy with hardly any loss, and a loss
    // from 100 to 91 is no error because the game stays won.
    return j.moveClass >= MoveClass::Inaccuracy && loss >= _limits.verifyFromLoss;
}

void ReviewRunner::publish(std::size_t i, const std::optional<AnalysisLine>& line) {
    std::lock_guard<std::mutex> guard(_lock);
    _analyses[i] = line;
}

void ReviewRunner::work(PositionAnalyser* analyser) {
    const std::size_t last = _game.fens.size();
    for (;;) {
        // The atomic add gives each block to one worker. With 10 positions the blocks start at 0,
        // 4 and 8, the last one ends at 10, and a worker that draws 12 stops.
        const std::size_t first = _next.fetch_add(POSITIONS_PER_TAKE, std::memory_order_acq_rel);
        if (first >= last || stopped()) {
            break;
        }
        const std::size_t end = std::min(last, first + POSITIONS_PER_TAKE);
        bool going            = true;
        for (std::size_t i = first; i < end && going; ++i) {
            going = analysePosition(analyser, i);
        }
        if (!going) {
            break;
        }
    }
    _running.fetch_sub(1, std::memory_order_acq_rel);
}

bool ReviewRunner::analysePosition(PositionAnalyser* analyser, std::size_t i) {
    const std::size_t last   = _game.fens.size();
    const bool lastIsDecided = _game.endsInMate || _game.endsInStalemate;
    std::optional<AnalysisLine> line;
    // A last position decided by the rules is not searched, but its empty entry is still published
    // and counted below, so analysed() can reach total().
    if (!(lastIsDecided && i + 1 == last) && analyser) {
        line = analyser->analyse(task(i), _limits);
    }
    if (stopped()) {
        return false;
    }
    // The graph point shows at once; the move's own judgement follows.
    publish(i, line);
    // Counted before the move is judged, so analysed() may equal total() while workers are still
    // busy; finished() marks the real end.
    _done.fetch_add(1, std::memory_order_acq_rel);
    // The last position has no move to score. An empty line also ends here, which keeps a null
    // analyser from being dereferenced below.
    if (!line || !_limits.pairMoves || i + 1 >= last) {
        return true;
    }
    line->played = playedScore(*analyser, i, *line, _limits);
    if (stopped()) {
        return false;
    }
    if (_limits.verifyDepth > 0 && worthVerifying(i, *line)) {
        // An apparent mistake is looked at again, deeper, before it is called one: the
        // table still holds both searches, so the deeper one starts warm.
        AnalysisLimits deeper = _limits;
        const int depth       = line->depth > 0 ? line->depth : _limits.depth;
        // Depth 18 with a verifyDepth of 4 becomes 22. A depth of 0 stays 0, leaving only the move
        // time to grow.
        deeper.depth          = depth > 0 ? depth + _limits.verifyDepth : 0;
        deeper.movetimeMs     = _limits.movetimeMs * std::max(1, _limits.verifyTimeFactor);
        std::optional<AnalysisLine> again = analyser->analyse(task(i), deeper);
        if (stopped()) {
            return false;
        }
        // A second search that ended shallower than the first is dropped, and the first look
        // stands.
        if (again && again->depth >= line->depth) {
            // The played move is scored again under the deeper limits, so that both scores of the
            // second look come from comparable depths.
            again->played = playedScore(*analyser, i, *again, deeper);
            if (stopped()) {
                return false;
            }
            if (again->played) {
                // The first look is copied out before line is overwritten. line->played has a
                // value here, since worthVerifying refuses a line without one.
                again->firstLook = AnalysisLine::FirstLook{
                    line->score, line->moves.empty() ? "" : line->moves[0], *line->played};
                line = std::move(again);
            }
        }
    }
    // Replaces the entry published earlier, now with the played move's score.
    publish(i, line);
    return true;
}

}  // namespace korvane::review
