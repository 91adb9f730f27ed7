#pragma once

#include "opponent/engine.h"
#include "opponent/strength.h"
#include "rules/board.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace korvane::strong_search {
class Searcher;
class Position;
}  // namespace korvane::strong_search

// The levels on the strong search (8 and 9) for the board: the game so far is handed to
// the strong search as its first position and the moves since (so that it sees the game's
// repetitions and fifty-move count), it searches by the level's settings and the clock,
// and its answer comes back as the board's move record. The searchers (their tables of
// searched positions) are kept between moves in a pool per level, so that a game's next
// move starts from what the last one learnt.
class cgStrongLevelPlayer {
public:
    // What one search is asked beyond the level's settings.
    struct Request {
        // The mover's clock of a game that has one: the search shares out its time.
        std::optional<long long> timeLeftMs;
        long long incrementMs = 0;
        int movesToGo         = 0;
        // The answer is due by then: the search ends there whatever else says, and starts
        // no new iteration past two thirds of the time to it.
        std::optional<std::chrono::steady_clock::time_point> deadline;
        std::uint64_t nodes = 0;                // 0: the level's cap
        int depth           = 0;                // 0: the level's cap
        int mateIn          = 0;                // stop once a mate in this many moves is found
        std::vector<cgSimpleMove> searchMoves;  // empty: every legal move
        bool untilStopped = false;              // search until stopWhen says so (a ponder search)
        // Asked now and then while the search runs: true ends it with what it has.
        std::function<bool()> stopWhen;
        int startHalfMoveClock = 0;  // the fifty-move count of the board's first position
    };

    // What the search found.
    struct Answer {
        cgMoveList moves;  // the best move alone; empty when the side has no legal move
        int depth           = 0;
        std::uint64_t nodes = 0;
        // The best move's score from white's side on the first engine's scale (a pawn is
        // 1000, a mate in n moves KingCaptureScore - 1 - 2n), when a search ran.
        std::optional<std::int32_t> whiteScore;
    };

    explicit cgStrongLevelPlayer(int level);
    ~cgStrongLevelPlayer();

    // The side to move's best move on `board`, which carries the game's history. Without a
    // clock or a deadline the level's budget is spent. Progress runs from above 0 to 1.
    Answer
    search(const cgBoard& board, const Request& request, const cgProgressCallback& progress = {});

    // Ends the running search (or the next one) at once; safe from any thread.
    void stop();

    // Makes ready a searcher of a strong level (its table of searched positions) for the
    // level's next search, so that the first move of a game on a clock does not pay for it;
    // nothing for another level.
    static void prepare(int level);

private:
    int _level;
    std::mutex _mutex;
    korvane::strong_search::Searcher* _running = nullptr;  // while a search runs
    bool _stopped                              = false;
};

// The index in the level table of a level that is a row of it (the top level otherwise).
int levelIndexOf(const cgLevel& level);

// The strong search's position for a board: its first position as a FEN and the moves
// since; nothing when a move cannot be carried over.
std::optional<korvane::strong_search::Position> strongPositionOf(const cgBoard& board,
                                                                 int startHalfMoveClock = 0);
