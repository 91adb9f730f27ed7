#pragma once

#include "opponent/engine.h"
#include "opponent/strength.h"
#include "opponent/strong_level.h"
#include "rules/board.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace Vantor::Chess::Engine {
class ChessEngine;
}

// How a level plays, in two stages that the board scene and korvane-uci both run: search
// (the level's engine ranks the side's moves, on a worker) and choose (which of the ranked
// moves the level plays: in the opening one of the near-best, at the lowest levels now and
// then a weaker one). A hint is the search's first move, without the choice.
class cgLevelPlayer {
public:
    explicit cgLevelPlayer(const cgLevel& level)
        : _level(level), _strong(level.engine == cgLevelEngine::Strong
                                     ? std::make_unique<cgStrongLevelPlayer>(levelIndexOf(level))
                                     : nullptr) {}

    // Threads the first engine searches on; 0 takes the level's own count.
    unsigned searchThreads = 0;
    // Runs first on each search thread the first engine starts (see cgEngine).
    std::function<void()> threadStartHook;
    // Called now and then on every searching thread of either engine, when set.
    std::function<void()> pausePoint;
    // Seeds the second engine's opening-book choice.
    std::uint64_t seed = 0;
    // Receives a line when the level's answer is replaced (a second-engine move the board
    // cannot play gives way to the first engine's best move). Called on the searching thread.
    std::function<void(const std::string&)> log;

    // The moves the level considers for the side to play on `board` (which carries the
    // game's history), best first: the first engine's whole sorted list, or the second
    // engine's answer alone. Empty when the side has no legal move. Progress values run
    // from above 0 to 1 on the calling thread.
    cgMoveList search(cgBoard board, bool asWhite, const cgProgressCallback& progress = {});

    // Asks the second engine's search to answer with what it has, at once, also when the
    // search has not started yet; the first engine's searches are short and always run to
    // their end. Safe from any thread.
    void stop();

    const cgLevel& level() const { return _level; }

private:
    cgMoveList _searchFirst(cgBoard board,
                            bool asWhite,
                            cgSearchDepths depths,
                            const cgProgressCallback& progress);
    cgMoveList _searchSecond(cgBoard board, bool asWhite, const cgProgressCallback& progress);

    cgLevel _level;
    std::unique_ptr<cgStrongLevelPlayer> _strong;  // the strong levels' search
    std::mutex _runningMutex;
    Vantor::Chess::Engine::ChessEngine* _running = nullptr;  // the second engine while it thinks
    bool _stopped                                = false;    // stop() came: no search runs long
};

// The moves of a ranked list whose val lies strictly within `spill` of the first entry's,
// in list order; the first entry is always among them.
cgMoveList movesNear(const cgMoveList& ranked, int spill);

// The index into `ranked` (best first) of the move the level plays after `gamePly` half-moves
// of its game. In the first ten half-moves, with `earlyVariety`, one of the moves within 24
// of the best, uniformly; later, at a level with a weaker-move chance, now and then one of
// the weaker moves; otherwise the best. The same seed gives the same choice.
std::size_t chooseLevelMove(const cgLevel& level,
                            const cgMoveList& ranked,
                            std::size_t gamePly,
                            std::uint64_t seed,
                            bool earlyVariety = true);
