#pragma once

#include "rules/board.h"
#include "rules/move.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The search's own copy of the rules, built for speed: a snapshot of a cgBoard that makes,
// takes back and generates moves with fixed arrays and no allocation, producing exactly the
// moves of cgBoard::findLegalMoves (in an order tuned for cut-offs) and exactly the score of
// cgBoard::Evaluate. It serves the standard 8x8 board; other sizes use the plain search.
class cgFastSearch {
public:
    // Whether the board is of a size the fast search serves.
    static bool supports(const cgBoard& board);

    // Takes a snapshot of a board that supports() accepts.
    explicit cgFastSearch(const cgBoard& board);
    ~cgFastSearch();
    cgFastSearch(const cgFastSearch&)            = delete;
    cgFastSearch& operator=(const cgFastSearch&) = delete;

    // The score cgEngine::_alfaBeta gives root move `m` searched `depth` plies deep with the
    // full window; `maximizing` is true when white is to move after `m`. The snapshot is
    // back in its starting position afterwards.
    std::int32_t scoreRootMove(const cgSimpleMove& m, int depth, bool maximizing);

    // Positions visited so far (moves made in the trees).
    std::uint64_t nodes = 0;
    // Called every pauseInterval positions on the searching thread, when set: a caller that
    // shares the machine with something more urgent may hold the search there for a moment.
    std::function<void()> pausePoint;
    static constexpr std::uint64_t pauseInterval = 1024;
    // When set and raised, the search gives up at its next pause interval: every open
    // line returns at once and the score of that root move means nothing (stopped() says
    // so). While it stays low the search and its node count are those of a search without it.
    const std::atomic<bool>* stop = nullptr;
    // Whether a search of this copy gave up because `stop` was raised.
    bool stopped() const;

    // Checks on the copy itself: the moves it generates for one side in its position (as
    // rules records, in its own order), its score of the position, and the number of leaves
    // of its tree of generated moves `depth` plies deep (null moves included).
    std::vector<cgSimpleMove> generatedMoves(bool asWhite);
    std::int32_t evaluate() const;
    std::uint64_t countLeaves(bool asWhite, int depth);

private:
    struct State;
    std::unique_ptr<State> _state;
};
