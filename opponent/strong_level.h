#pragma once

#include "opponent/engine.h"
#include "opponent/strength.h"
#include "rules/board.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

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
    // The mover's clock of a game that has one.
    struct Clock {
        long long timeLeftMs  = 0;
        long long incrementMs = 0;
        int movesToGo         = 0;
    };

    explicit cgStrongLevelPlayer(int level);
    ~cgStrongLevelPlayer();

    // The side to move's best move alone; empty when it has no legal move. With a clock
    // the time is shared out from it, else the level's budget is spent; a deadline, when
    // given, ends the search there whatever else says. Progress runs from above 0 to 1.
    cgMoveList search(const cgBoard& board,
                      const std::optional<Clock>& clock,
                      const std::optional<std::chrono::steady_clock::time_point>& deadline,
                      const cgProgressCallback& progress = {});

    // Ends the running search (or the next one) at once; safe from any thread.
    void stop();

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
