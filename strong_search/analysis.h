#pragma once

#include "strong_search/search.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Analysis of one position for the review and the analysis board: the best lines with
// their scores and principal variations, to a depth, a time or a node count, reported as
// each iteration finishes and cancellable from another thread.
namespace korvane::strong_search {

// A score as a player reads it: centipawns, or a mate in `value` moves (negative: the side
// is mated). Positive favours the side the score is given for.
struct AnalysisScore {
    bool mate = false;
    int value = 0;

    friend bool operator==(const AnalysisScore&, const AnalysisScore&) = default;
};

struct AnalysisLine {
    int rank     = 1;  // 1 for the best line
    int depth    = 0;
    int selDepth = 0;
    AnalysisScore forWhite;    // from white's side
    AnalysisScore forMover;    // from the side to move's side
    Bound bound = ExactBound;  // Lower/Upper while an iteration's window is still open
    std::vector<Move> moves;
    std::vector<std::string> pv;  // the same moves as coordinate text ("e2e4", "e7e8q")
};

struct AnalysisRequest {
    std::string fen;                 // empty: the standard start position
    std::vector<std::string> moves;  // coordinate moves played from it
    int depth            = 0;        // 0: none
    long long moveTimeMs = 0;        // 0: none
    std::uint64_t nodes  = 0;        // 0: none
    int multiPv          = 1;        // lines wanted (at most the number of legal moves)
    // Without any of depth, time and nodes, the analysis runs until cancel().
};

enum class PositionState {
    Playing,
    Checkmate,  // the side to move is mated
    Stalemate,
    Drawn,  // repetition, fifty moves or bare material: the lines still show play
};

struct AnalysisReport {
    bool ok = false;  // false: the position was refused, see error
    std::string error;
    bool cancelled      = false;  // cancel() ended it before its limit
    bool whiteToMove    = true;
    PositionState state = PositionState::Playing;
    int depth           = 0;
    std::uint64_t nodes = 0;
    long long timeMs    = 0;
    std::vector<AnalysisLine> lines;  // best first; empty when the side has no move
};

class Analyser {
public:
    explicit Analyser(std::size_t hashMegabytes = 32, int threads = 1);

    void setThreads(int threads) { _searcher.setThreads(threads); }
    void setHashSize(std::size_t megabytes) { _searcher.setHashSize(megabytes); }
    // Forgets earlier analyses (for a new game).
    void newGame() { _searcher.newGame(); }

    // Analyses on the calling thread. `progress` is called on it after each iteration with
    // the lines so far. A refused position or move answers ok = false with the reason.
    AnalysisReport analyse(const AnalysisRequest& request,
                           const std::function<void(const AnalysisReport&)>& progress = {});

    // Ends the running analysis (it returns what it has, cancelled = true), and every one
    // started later, until reset(). Safe from any thread.
    void cancel();
    void reset();
    bool cancelled() const { return _cancelled.load(); }

private:
    Searcher _searcher;
    std::atomic<bool> _cancelled{false};
    std::mutex _runMutex;  // one analysis at a time
};

// A score of the search (side to move's view) as the player reads it.
AnalysisScore analysisScore(int searchScore);
// "+0.35", "-1.20", "#3", "#-2": a score as text, in pawns.
std::string scoreText(const AnalysisScore& score);

// Sets up a position from a FEN (empty: the start) and coordinate moves; the reason in
// `error` when the FEN is refused or a move is not legal.
std::optional<Position>
positionFrom(const std::string& fen, const std::vector<std::string>& moves, std::string& error);

}  // namespace korvane::strong_search
