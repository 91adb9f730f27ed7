#pragma once

#include "opponent/engine.h"
#include "opponent/strength.h"
#include "opponent/strong_level.h"
#include "rules/board.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor::Chess::Engine {
class ChessEngine;
}

// What a caller asks of one search beyond the level's own settings: a korvane-uci `go`, or
// the board's clock.
struct cgSearchLimits {
    // The answer is due by this moment: the search stops there and answers with the
    // deepest ranking it finished (a depth-1 ranking is always there).
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // The search stops once this many positions are visited (0: no cap), counted in steps
    // of the searches' pause interval.
    std::uint64_t nodes = 0;
    // At most this many plies deep (0: the level's depths).
    int depth = 0;
    // Look for a mate in this many moves: the first engine at twice that depth (at most
    // mateSearchMaxPlies), whatever the level (0: the level's own search).
    int mateIn = 0;
    // Only these root moves (matched by squares and kind); empty: every legal move.
    std::vector<cgSimpleMove> searchMoves;
    // The fifty-move count of the board's first position (a FEN's half-move clock).
    int startHalfMoveClock = 0;

    // Deepen ply by ply even without the limits above (a ponder search, which may get a
    // deadline while it runs).
    bool deepen = false;

    bool any() const { return deadline || nodes > 0 || depth > 0 || mateIn > 0 || deepen; }
};
inline constexpr int mateSearchMaxPlies = 6;

// The share of a clock one move may take, in ms: the time left over the moves to go (25
// when the clock does not say, movesToGo 0), plus most of the increment, never more than a
// third of the time left less a margin for the answer's way back; at least 1 ms, so that a
// flag about to fall still gets the depth-1 ranking. Any count is taken within 0..10^9.
std::chrono::milliseconds clockShare(long long left, long long increment, long long movesToGo);

// What the last search did, for a UCI front-end's info line.
struct cgSearchReport {
    int depth           = 0;  // the deepest ranking finished (its strong depth)
    std::uint64_t nodes = 0;  // positions visited by every search it ran
    // The best move's score from white's point of view (pawn = 1000), when the ranking
    // has one: the first engine's, or a mate the level found at once.
    std::optional<std::int32_t> whiteScore;
    bool stopped = false;  // a stop, the deadline or the node cap cut the search short
};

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

    // Limits of the next search (see cgSearchLimits); none by default.
    cgSearchLimits limits;

    // The moves the level considers for the side to play on `board` (which carries the
    // game's history), best first: the first engine's whole sorted list, or the second
    // engine's answer alone, through guardLevelMoves (a mate at once alone, no draw thrown
    // away while clearly ahead). Empty when the side has no legal move. Progress values run
    // from above 0 to 1 on the calling thread.
    //
    // Without limits the first engine searches at the level's depths as ever; with limits
    // it deepens one ply at a time up to them, each ranking whole, so that a stop keeps the
    // deepest finished one. A stop, the deadline or the node cap also ends the second
    // engine's search with what it has.
    cgMoveList search(cgBoard board, bool asWhite, const cgProgressCallback& progress = {});

    // Asks the running (or next) search of either engine to answer with what it has, at
    // once. Safe from any thread.
    void stop();

    // What the last search did.
    const cgSearchReport& report() const { return _report; }

    // Moves the running search's deadline (a ponder hit starts the clock); safe from any
    // thread. The searches read it at their pause points.
    void setDeadline(std::chrono::steady_clock::time_point deadline);

    const cgLevel& level() const { return _level; }

private:
    // One whole ranking of the first engine: `depths`, the endgame depth below ten root
    // moves, and whether a stop may cut it short (empty when it did).
    cgMoveList _rankFirst(const cgBoard& board,
                          bool asWhite,
                          cgSearchDepths depths,
                          int endgameDepth,
                          bool stoppable,
                          const cgProgressCallback& progress);
    cgMoveList _searchFirst(const cgBoard& board,
                            bool asWhite,
                            cgSearchDepths depths,
                            int endgameDepth,
                            const cgProgressCallback& progress);
    cgMoveList _searchSecond(cgBoard board, bool asWhite, const cgProgressCallback& progress);
    // The strong levels: the strong search's best move alone, with the limits above.
    cgMoveList _searchStrong(const cgBoard& board, const cgProgressCallback& progress);
    // The pause point the searches run: the caller's, then the limits' check.
    void _pauseAndCheck();
    bool _stopRaised() const { return _stopFlag.load(std::memory_order_relaxed); }

    cgLevel _level;
    std::unique_ptr<cgStrongLevelPlayer> _strong;  // the strong levels' search
    std::mutex _runningMutex;
    Vantor::Chess::Engine::ChessEngine* _running = nullptr;  // the second engine while it thinks
    bool _stopped                                = false;    // stop() came: no search runs long
    std::atomic<bool> _stopFlag{false};          // raised by stop(), the deadline or the cap
    std::atomic<std::uint64_t> _pausedNodes{0};  // nodes counted at the pause points
    // The deadline in steady-clock ticks (max: none), readable while the search runs.
    std::atomic<std::chrono::steady_clock::rep> _deadlineTicks{
        std::chrono::steady_clock::duration::max().count()};
    cgSearchReport _report;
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
