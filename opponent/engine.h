#pragma once

#include "rules/board.h"
#include "rules/move.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One step-at-a-time piece of work: advance() performs one step and tells whether more
// steps follow. A caller that cannot block (a frame loop) advances it once per frame.
class cgSteppedRoutine {
public:
    virtual ~cgSteppedRoutine() = default;
    virtual bool advance()      = 0;
};

using cgMoveList = std::vector<cgSimpleMove>;
// Receives the root moves sorted best first, as a list of its own.
using cgCompleteCallback = std::function<void(cgMoveList)>;
// Receives the share of root moves searched so far, 1/n ... n/n.
using cgProgressCallback = std::function<void(float)>;
// Takes a stepped routine and runs it one step per frame.
using cgRoutineStarter = std::function<void(std::unique_ptr<cgSteppedRoutine>)>;

// The computer opponent. It lists the strictly legal moves of the side to play, scores each
// by a depth-limited alpha-beta minimax over the board's own move generation and static
// score, and hands the whole list back sorted best first. Scores are from white's point of
// view: white maximises, black minimises, whichever side the engine plays.
//
// Every root move is searched with the full window, so its score is the exact minimax value
// of its tree; the search is exact within its depth and has no time limit. Three rules keep
// the tree's values those of the game: a king capture ends its line with a score that
// falls with the distance from the root (the nearest mate is worth the most); a side to
// move that is not in check and has no move keeping its king is stalemated and scores 0;
// and a root move that draws by the board's repetition rule, or brings about a position of
// the game for the third time, scores 0 unsearched (the board's history tells). makeMove searches
// root moves on several threads at once with an allocation-free copy of the rules (each root
// move still gets exactly the score _alfaBeta gives); makeMoveMono searches one root move per
// step on the caller's frame loop.
//
// One search at a time per engine object: the fields below belong to the running search.
class cgFastSearch;

class cgEngine {
public:
    static constexpr std::int32_t MinScore = -2147483647 - 1;
    static constexpr std::int32_t MaxScore = 2147483647;
    // A king captured `ply` half-moves below the searched position scores
    // KingCaptureScore - ply for the capturing side, beyond any material score.
    static constexpr std::int32_t KingCaptureScore = 1000000;

    cgEngine(std::uint8_t searchDepthWeak, std::uint8_t searchDepthStrong);

    // Runs a whole search on the calling thread and returns after the completion callback
    // (which is skipped when the side has no legal move). Progress values arrive on the
    // calling thread in increasing order, the last one 1.0.
    void makeMove(cgBoard board,
                  bool moveAsWhiteP,
                  cgCompleteCallback completeCallback,
                  cgProgressCallback progressCallback = {});

    // Sets up the same search and hands its stepped routine to `startRoutine`, then returns
    // at once: the routine searches one root move per advance, on the caller's thread.
    void makeMoveMono(const cgRoutineStarter& startRoutine,
                      cgBoard board,
                      bool moveAsWhiteP,
                      cgCompleteCallback completeCallback,
                      cgProgressCallback progressCallback = {});

    // The stepped routine of one search on `_board` for `moveAsWhite`: n + 3 advances for
    // n >= 2 root moves, 3 for none or one.
    std::unique_ptr<cgSteppedRoutine> _startAnalysis(cgProgressCallback progressCallback);

    // The plain alpha-beta of the search on `_board`: makes `node`, scores the tree `depth`
    // plies below it (maximizing: white to move after node) and takes `node` back. `ply` is
    // node's distance from the searched position (1 for a root move). A node that captures
    // a king scores +-(KingCaptureScore - ply); a side to move that is stalemated below the
    // horizon scores 0. This is the reference the fast search is checked against.
    std::int32_t _alfaBeta(cgSimpleMove node,
                           int depth,
                           std::int32_t alpha,
                           std::int32_t beta,
                           bool maximizing,
                           int ply = 1);

    // Orders a list by val, best first for the given side (highest for white, lowest for
    // black). Moves of equal val keep no defined order.
    static void _sortMovesOnBoardValue(cgMoveList& list, bool white);

    // Final step: sorts `moves` and, when it is not empty, calls the completion callback.
    void _analysisComplete();

    // Depth of root move `m` in a list of `rootMoveCount` moves: the endgame depth below 10
    // moves, else the strong depth for a positionalVal above 20, else the weak depth.
    int _depthFor(const cgSimpleMove& m, std::size_t rootMoveCount) const;

    bool moveAsWhite                = true;
    std::uint8_t searchDepthWeak    = 4;
    std::uint8_t searchDepthStrong  = 4;
    std::uint8_t searchDepthEndGame = 4;
    cgMoveList moves;
    std::int32_t movesLeftToAnalyze  = 0;
    std::int32_t totalMovesToAnalyze = 0;
    cgBoard _board;
    cgCompleteCallback _callback;

    // Threads makeMove searches on: 0 means one per hardware thread.
    unsigned searchThreads = 0;
    // Runs first on each thread makeMove starts, so a caller can set the thread up (for
    // example below the priority of its frame loop) without this code knowing how.
    std::function<void()> threadStartHook;
    // Called now and then on every searching thread (see cgFastSearch::pausePoint).
    std::function<void()> pausePoint;
    // Positions visited by the last search (moves made in its trees), for tools and benches.
    std::uint64_t nodesSearched = 0;
    // When set, raising it makes a running makeMove give up soon (within a pause interval
    // of every searching thread): the root moves not scored by then keep a meaningless
    // val and `stopped` is true afterwards. While it stays low nothing changes, scores and
    // node counts included. Only the 8x8 board's fast search heeds it.
    const std::atomic<bool>* stop = nullptr;
    // Whether the last search gave up because `stop` was raised.
    bool stopped = false;

private:
    class Analysis;
    void _prepare(cgBoard&& board, bool moveAsWhiteP, cgCompleteCallback&& completeCallback);
    std::int32_t _searchRootMove(std::size_t index);
    // Root move `index` scored with the fast copy of the position when there is one (`fast`),
    // else with `plain`'s search: 0 when the move draws by repetition.
    std::int32_t _scoreRootMove(std::size_t index, cgFastSearch* fast, cgEngine* plain) const;
    // Marks the root moves in `moves` that draw by repetition on `_board`'s game.
    void _markRepetitionDraws();
    // Whether the side to move has no move that keeps its king and is not in check.
    bool _stalemated(bool white, cgMoveList& list);

    std::vector<bool> _repetitionDraws;  // by root move index
    void _searchAllParallel(const cgProgressCallback& progressCallback);
};
