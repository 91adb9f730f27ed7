/*
 * Scores the root moves of one position and passes them, sorted, to a completion callback. A
 * search starts in _prepare, lists the strictly legal moves, marks repetition draws, scores each
 * root move through _scoreRootMove and ends in _analysisComplete. The blocking path spreads the
 * root moves over a pool of threads, while the stepped path keeps its place in an Analysis object
 * between advances. Both paths write into the engine's own move list, and the repetition marks are
 * matched to it by index, so the list must keep its order until the last score is in.
 */
#include "opponent/engine.h"

#include "opponent/fast_search.h"
#include "opponent/repetition.h"
#include "rules/diagnostic_log.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

// The stepped routine of one search. Step 1 only starts it; step 2 lists the root moves and
// searches the first; every further step reports progress and searches the next root move
// (or, once all are done, sorts the list); the last step completes the search.
class cgEngine::Analysis : public cgSteppedRoutine {
public:
    // Keeps a reference to the engine, so the engine must outlive the routine and must not start
    // another search before the routine is done.
    Analysis(cgEngine& engine, cgProgressCallback progress)
        : _engine(engine), _progress(std::move(progress)) {}

    // With three root moves the advances are: start, list and search move 0, search move 1, search
    // move 2, sort, complete. The sixth returns false, and further calls stay in Done and do
    // nothing.
    bool advance() override {
        switch (_step) {
        case Step::Start:
            _step = Step::ListMoves;
            return true;
        case Step::ListMoves:
            listAndSearchFirst();
            return true;
        case Step::SearchNext:
            reportAndSearchNext();
            return true;
        case Step::Complete:
            _engine._analysisComplete();
            _step = Step::Done;
            return false;
        case Step::Done:
            return false;
        }
        return false;
    }

private:
    enum class Step {
        Start,
        ListMoves,
        SearchNext,
        Complete,
        Done,
    };

    void listAndSearchFirst() {
        cgEngine& e = _engine;
        e.moves     = e._board.findStrictLegalMoves(e.moveAsWhite);
        // A lone move needs no comparison, so it goes unscored and without progress reports
        // straight to completion.
        if (e.moves.size() <= 1) {
            _step = Step::Complete;
            return;
        }
        e.totalMovesToAnalyze = static_cast<std::int32_t>(e.moves.size());
        e.movesLeftToAnalyze  = e.totalMovesToAnalyze;
        e._markRepetitionDraws();
        searchMove(0);
        _step = Step::SearchNext;
    }

    void reportAndSearchNext() {
        cgEngine& e = _engine;
        if (_progress) {
            // Reports what earlier steps finished, before this step's own search. With four moves
            // the first call here gives 1/4, and the call that finds nothing left to search gives
            // 4/4 and sorts.
            _progress(static_cast<float>(e.totalMovesToAnalyze - e.movesLeftToAnalyze)
                      / static_cast<float>(e.totalMovesToAnalyze));
        }
        if (_next < e.moves.size()) {
            searchMove(_next);
        } else {
            _sortMovesOnBoardValue(e.moves, e.moveAsWhite);
            _step = Step::Complete;
        }
    }

    void searchMove(std::size_t index) {
        _engine.moves[index].val = _engine._searchRootMove(index);
        --_engine.movesLeftToAnalyze;
        _next = index + 1;
    }

    cgEngine& _engine;
    cgProgressCallback _progress;
    Step _step        = Step::Start;
    std::size_t _next = 0;
};

cgEngine::cgEngine(std::uint8_t searchDepthWeakP, std::uint8_t searchDepthStrongP)
    : searchDepthWeak(searchDepthWeakP), searchDepthStrong(searchDepthStrongP) {}

// Clears the node count and the stopped flag because the search paths only add to them. The move
// list is left alone here; each path replaces it when it generates moves.
void cgEngine::_prepare(cgBoard&& board, bool moveAsWhiteP, cgCompleteCallback&& completeCallback) {
    _board        = std::move(board);
    moveAsWhite   = moveAsWhiteP;
    _callback     = std::move(completeCallback);
    nodesSearched = 0;
    stopped       = false;
}

void cgEngine::makeMove(cgBoard board,
                        bool moveAsWhiteP,
                        cgCompleteCallback completeCallback,
                        cgProgressCallback progressCallback) {
    _prepare(std::move(board), moveAsWhiteP, std::move(completeCallback));
    writeDiagnostic("engine making move");
    moves = _board.findStrictLegalMoves(moveAsWhite);
    if (moves.size() >= 2) {
        totalMovesToAnalyze = static_cast<std::int32_t>(moves.size());
        movesLeftToAnalyze  = totalMovesToAnalyze;
        _markRepetitionDraws();
        _searchAllParallel(progressCallback);
        _sortMovesOnBoardValue(moves, moveAsWhite);
    }
    // Also reached with a single move, so the callback still receives a forced reply.
    _analysisComplete();
}

void cgEngine::makeMoveMono(const cgRoutineStarter& startRoutine,
                            cgBoard board,
                            bool moveAsWhiteP,
                            cgCompleteCallback completeCallback,
                            cgProgressCallback progressCallback) {
    // The board and callback are stored now, but the moves are not listed until the routine's
    // second advance.
    _prepare(std::move(board), moveAsWhiteP, std::move(completeCallback));
    startRoutine(_startAnalysis(std::move(progressCallback)));
}

std::unique_ptr<cgSteppedRoutine> cgEngine::_startAnalysis(cgProgressCallback progressCallback) {
    return std::make_unique<Analysis>(*this, std::move(progressCallback));
}

int cgEngine::_depthFor(const cgSimpleMove& m, std::size_t rootMoveCount) const {
    // The move count decides first: in a list of 9, a move with positionalVal 30 still gets the
    // endgame depth. In a list of 10, positionalVal 21 gets the strong depth and 20 the weak one.
    if (rootMoveCount < 10) {
        return searchDepthEndGame;
    }
    return m.positionalVal > 20 ? searchDepthStrong : searchDepthWeak;
}

void cgEngine::_markRepetitionDraws() {
    // Resized and cleared even when the game has no moves yet, since _scoreRootMove reads an entry
    // for every root move and marks of an earlier search must not survive.
    _repetitionDraws.assign(moves.size(), false);
    if (_board.moves.empty()) {
        return;
    }
    const cgPositionHistory history(_board);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        _repetitionDraws[i] = history.drawsByRepetition(_board, moves[i]);
    }
}

// Needs either fast or plain to be non-null. It is const because the workers call it at the same
// time on the shared engine; the changing state lies in the search object passed in. After the
// root move the other side is to play, hence !moveAsWhite.
std::int32_t
cgEngine::_scoreRootMove(std::size_t index, cgFastSearch* fast, cgEngine* plain) const {
    if (_repetitionDraws[index]) {
        return 0;
    }
    const cgSimpleMove& m = moves[index];
    const int depth       = _depthFor(m, moves.size());
    return fast != nullptr ? fast->scoreRootMove(m, depth, !moveAsWhite)
                           : plain->_alfaBeta(m, depth, MinScore, MaxScore, !moveAsWhite);
}

std::int32_t cgEngine::_searchRootMove(std::size_t index) {
    if (!cgFastSearch::supports(_board)) {
        // Here the engine is its own plain search, so _alfaBeta counts straight into nodesSearched
        // and nothing is added afterwards.
        return _scoreRootMove(index, nullptr, this);
    }
    cgFastSearch search(_board);
    search.pausePoint        = pausePoint;
    search.stop              = stop;
    const std::int32_t score = _scoreRootMove(index, &search, nullptr);
    nodesSearched += search.nodes;
    stopped = stopped || search.stopped();
    return score;
}

// Root moves are handed out one at a time to the worker threads, each with its own copy of
// the position; the calling thread reports progress as results come in, so the values still
// run 1/n ... n/n in increasing order on the thread that called makeMove.
void cgEngine::_searchAllParallel(const cgProgressCallback& progressCallback) {
    const std::size_t count = moves.size();
    unsigned threads = searchThreads != 0 ? searchThreads : std::thread::hardware_concurrency();
    // hardware_concurrency may return 0, which becomes one thread; 8 threads for 3 moves become 3.
    // The upper bound is at least 2 because makeMove comes here only with two or more moves.
    threads          = std::clamp<unsigned>(threads, 1, static_cast<unsigned>(count));
    const bool fast  = cgFastSearch::supports(_board);

    // Deeper root moves cost the most: hand them out first so that no thread is left with a
    // long search while the others are idle.
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return _depthFor(moves[a], count) > _depthFor(moves[b], count);
    });

    // The atomic counter hands out work without a lock. The results below it, and each val written
    // back, are guarded by doneMutex.
    std::atomic<std::size_t> nextMove{0};
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    std::size_t doneCount = 0;
    std::uint64_t nodes   = 0;
    bool anyStopped       = false;

    auto work = [&]() {
        std::unique_ptr<cgFastSearch> search;
        std::unique_ptr<cgEngine> plain;
        if (fast) {
            search             = std::make_unique<cgFastSearch>(_board);
            search->pausePoint = pausePoint;
            search->stop       = stop;
        } else {
            // Depths come from the outer engine's _depthFor, so this helper needs just its own
            // board to make and revert moves on.
            plain         = std::make_unique<cgEngine>(searchDepthWeak, searchDepthStrong);
            plain->_board = _board.duplicate();
        }
        std::uint64_t localNodes = 0;
        for (;;) {
            const std::size_t next = nextMove.fetch_add(1);
            if (next >= count) {
                break;
            }
            const std::size_t i = order[next];
            // Once stopped, the remaining root moves are only counted off, so the calling
            // thread's wait for all of them still ends.
            const bool givenUp = (search && search->stopped())
                                 || (stop != nullptr && stop->load(std::memory_order_relaxed));
            // The search runs outside the lock; holding doneMutex here would make the workers take
            // turns.
            const std::int32_t score = givenUp ? 0 : _scoreRootMove(i, search.get(), plain.get());
            std::lock_guard lock(doneMutex);
            anyStopped   = anyStopped || givenUp || (search && search->stopped());
            moves[i].val = score;
            ++doneCount;
            doneSignal.notify_one();
        }
        localNodes = fast ? search->nodes : plain->nodesSearched;
        std::lock_guard lock(doneMutex);
        nodes += localNodes;
    };

    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&work, this] {
            if (threadStartHook) {
                threadStartHook();
            }
            work();
        });
    }
    std::size_t reported = 0;
    while (reported < count) {
        {
            std::unique_lock lock(doneMutex);
            // Several moves may finish before this thread wakes. If 2 were reported and 5 are
            // done, the loop below reports 3/n, 4/n and 5/n, with the lock released so that a slow
            // callback does not hold up the workers.
            doneSignal.wait(lock, [&] { return doneCount > reported; });
            std::size_t done   = doneCount;
            movesLeftToAnalyze = static_cast<std::int32_t>(count - done);
        }
        // Report every value up to the current count, one per finished root move.
        std::int32_t target = totalMovesToAnalyze - movesLeftToAnalyze;
        while (static_cast<std::int32_t>(reported) < target) {
            ++reported;
            if (progressCallback) {
                progressCallback(static_cast<float>(reported)
                                 / static_cast<float>(totalMovesToAnalyze));
            }
        }
    }
    // The wait above ends with the last score, but workers add their node counts after that.
    // Joining makes nodes complete before it is read, and keeps the locals the threads refer to
    // alive until they finish.
    for (std::thread& t : pool) {
        t.join();
    }
    nodesSearched += nodes;
    stopped = stopped || anyStopped;
}

std::int32_t cgEngine::_alfaBeta(
    cgSimpleMove node, int depth, std::int32_t alpha, std::int32_t beta, bool maximizing, int ply) {
    ++nodesSearched;
    _board.move(node);
    std::int32_t value;
    // A white capture of the king at ply 3 is worth 999997, a black one at ply 2 -999998.
    // Recursion stops here, so no position without a king is searched further.
    if (node.capturedType == 6 || node.capturedType == -6) {
        // The game ends with the king: the nearer the capture, the more it is worth.
        value = node.capturedType < 0 ? KingCaptureScore - ply : -(KingCaptureScore - ply);
    } else if (depth == 0) {
        value = _board.Evaluate();
    } else {
        cgMoveList list = _board.findLegalMoves(maximizing);
        // Tested before the children: otherwise a stalemated side would be scored by moves that
        // lose its king, and a draw would look like a defeat.
        if (_stalemated(maximizing, list)) {
            value = 0;
        } else if (maximizing) {
            value = MinScore;
            for (const cgSimpleMove& child : list) {
                value = std::max(value, _alfaBeta(child, depth - 1, alpha, beta, false, ply + 1));
                alpha = std::max(alpha, value);
                // With alpha 50 and beta 30, black already has a line worth 30 higher up and will
                // avoid this node, so its other moves cannot matter. Equal bounds search on.
                if (alpha > beta) {
                    break;
                }
            }
        } else {
            value = MaxScore;
            for (const cgSimpleMove& child : list) {
                value = std::min(value, _alfaBeta(child, depth - 1, alpha, beta, true, ply + 1));
                beta  = std::min(beta, value);
                if (beta < alpha) {
                    break;
                }
            }
        }
    }
    // Every branch above comes through here, so each move made is taken back before the parent
    // tries its next child.
    _board.revert();
    return value;
}

// Stops at the first move that keeps the king, so the full list is tried just when none does. The
// check test then tells stalemate from mate, which is left to the king-capture score.
bool cgEngine::_stalemated(bool white, cgMoveList& list) {
    for (cgSimpleMove m : list) {
        if (_board.verifyLegality(m)) {
            return false;
        }
    }
    return !_board.isChecked(white);
}

void cgEngine::_sortMovesOnBoardValue(cgMoveList& list, bool white) {
    std::sort(list.begin(), list.end(),
              [](const cgSimpleMove& a, const cgSimpleMove& b) { return a.val < b.val; });
    // Values 30, -10, 5 become -10, 5, 30 for black and, reversed, 30, 5, -10 for white.
    if (white) {
        std::reverse(list.begin(), list.end());
    }
}

void cgEngine::_analysisComplete() {
    _sortMovesOnBoardValue(moves, moveAsWhite);
    // With no legal move the callback stays silent, so the caller has to recognise the end of the
    // game itself.
    if (!moves.empty() && _callback) {
        _callback(moves);
    }
}
