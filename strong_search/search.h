#pragma once

#include "strong_search/position.h"
#include "strong_search/transposition_table.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The strong search: iterative deepening with aspiration windows over a principal
// variation search (null-move pruning, late-move reductions, futility and move-count
// pruning, check extensions), a quiescence search over captures filtered by static
// exchange, move ordering by the table's move, exchange value, killers, counter moves and
// history, and draws by repetition, the fifty-move rule and bare material. Several threads
// search the same tree through the shared table; the first thread's result is the answer.
namespace korvane::strong_search {

// What bounds one search. Times are milliseconds; a time below zero counts as zero and
// values beyond a day as a day. Without any limit the search runs until stop().
struct SearchLimits {
    int depth           = 0;        // 0: no depth limit (up to MAX_PLY)
    long long moveTime  = 0;        // a fixed time for this move; 0: none
    bool clock          = false;    // whether the fields below are set
    long long timeLeft  = 0;        // the mover's clock
    long long increment = 0;        // the mover's increment
    int movesToGo       = 0;        // moves to the next time control; 0: the rest of the game
    std::uint64_t nodes = 0;        // 0: no node limit
    int mate            = 0;        // stop once a mate in this many moves is found; 0: no
    bool infinite       = false;    // ignore the time limits until stop()
    int multiPv         = 1;        // lines to search, 1 .. the number of legal moves
    std::vector<Move> searchMoves;  // the root moves to consider; empty: all
    // With moveTime: start no new iteration past this time (0: spend the whole moveTime).
    long long softMoveTime = 0;
    // Asked every thousand nodes or so on the first thread: true stops the search.
    std::function<bool()> stopWhen;
    // Centipawns a draw costs the side to move at the root (a player's wish to win on);
    // 0 for analysis, where a draw is worth exactly nothing.
    int contempt = 0;
    // An infinite search also ends by stopWhen, not only by stop().
    bool infiniteEndsBySearch = false;
};

// One line of the search as it stands after an iteration.
struct SearchLine {
    int multiPv  = 1;  // 1 for the best line
    int depth    = 0;
    int selDepth = 0;
    int score    = 0;  // the side to move's point of view, centipawns or a mate score
    Bound bound  = ExactBound;
    std::vector<Move> pv;
};

// What the search reports after each finished line of each iteration, and at the end.
struct SearchProgress {
    SearchLine line;
    std::uint64_t nodes = 0;
    long long timeMs    = 0;
    int hashfull        = 0;
};

struct SearchResult {
    Move best;                // none only when the side has no legal move
    Move ponder;              // the expected reply, when known
    int depth           = 0;  // the deepest finished iteration
    std::uint64_t nodes = 0;
    long long timeMs    = 0;
    std::vector<SearchLine> lines;  // best first, as many as multiPv asked (and moves exist)
};

// Whether a score is a mate, and in how many moves ("mate 3", "mate -2" in UCI terms).
bool isMateScore(int score);
int mateInMoves(int score);

class Searcher {
public:
    explicit Searcher(std::size_t hashMegabytes = 16);
    ~Searcher();
    Searcher(const Searcher&)            = delete;
    Searcher& operator=(const Searcher&) = delete;

    void setHashSize(std::size_t megabytes);
    void setThreads(int threads);  // 1 .. 64
    int threads() const { return _threads; }
    // Forgets what earlier searches learnt (the table, the move histories).
    void newGame();

    // Searches `root` (which carries the game so far, for repetitions) within the limits,
    // on the calling thread plus helpers, and calls `progress` on the calling thread.
    SearchResult search(const Position& root,
                        const SearchLimits& limits,
                        const std::function<void(const SearchProgress&)>& progress = {});

    // Ends a running search at once (it returns its best so far); safe from any thread.
    // A stop that comes before search() starts is kept for that search.
    void stop();
    // Clears a kept stop.
    void resetStop() { _stopped.store(false); }

    struct Worker;

private:
    friend struct Worker;
    TranspositionTable _table;
    int _threads = 1;
    std::vector<std::unique_ptr<Worker>> _workers;
    std::atomic<bool> _stopped{false};
};

}  // namespace korvane::strong_search
