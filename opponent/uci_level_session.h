#pragma once

#include "opponent/level_play.h"
#include "opponent/level_position.h"
#include "rules/board.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The game's levels as a UCI engine. Options: Level (the level table's range), Seed (the
// opening's variety), UCI_LimitStrength and UCI_Elo (when on, the level whose measured
// figure lies nearest the Elo plays in place of Level), Ponder. Commands: `position
// startpos|fen ... [moves ...]`, `go`, `stop`, `ponderhit`, `isready`, `ucinewgame`, `quit`.
// `go` plays what the game plays at the level: the level's search, then the level's choice
// among its moves, seeded by Seed and the number of half-moves played, so the same game
// gets the same answers. Before its `bestmove` it sends one `info` line: depth, score (when
// the level's ranking has one), nodes, nps, time and the move as pv.
//
// The limits of `go`: `wtime`/`btime`/`winc`/`binc`/`movestogo` give the move a share of the
// clock and `movetime` a time of its own (the level answers within them, deepening ply by
// ply up to its depths and keeping the deepest finished ranking when time is up; a level
// whose fixed depth is fast stays at its depth); `depth` caps its depths; `nodes` stops it
// after about that many positions; `mate N` searches for a mate in N with the first engine
// (at most mateSearchMaxPlies plies) whatever the level; `searchmoves` keeps the choice
// among the moves named (those that are not legal moves are named in an `info string` and
// dropped); `infinite` holds the answer until `stop`; `ponder` holds it until `stop` or
// `ponderhit`, after which the clock's share counts from the hit. `stop` ends a search of
// either engine at once with the deepest ranking it has.
//
// Move lists may promote to any piece. A position the board cannot hold or a move list
// with a move it cannot play is refused with an `info string` naming it, and the
// position stays what it was before the command (the start position until one is set). After a Level or a strength is set, the next `isready` is preceded by an
// `info string` saying how that level plays. Unknown commands are ignored. The search runs
// on a thread of its own, so `isready`, `stop`, `ponderhit` and `quit` are served while it
// thinks.
class cgUciLevelSession {
public:
    explicit cgUciLevelSession(std::ostream& out);
    ~cgUciLevelSession();
    cgUciLevelSession(const cgUciLevelSession&)            = delete;
    cgUciLevelSession& operator=(const cgUciLevelSession&) = delete;

    // Handles one command line; false after `quit`.
    bool handleLine(std::string_view line);

    // Waits for a running search and its answer (a held one is let go first); `quit` stops
    // the search instead.
    void finish();

private:
    void send(const std::string& line);
    void setPosition(const std::vector<std::string_view>& words);
    // The position a base ("startpos" or "fen ...") and a move list stand for, or the
    // refusal.
    static cgLevelPosition positionOf(const std::string& base,
                                      const std::vector<std::string>& moves);
    void setOption(const std::vector<std::string_view>& words);
    void go(const std::vector<std::string_view>& words);
    void stop();
    void ponderHit();
    void joinSearch();
    void runSearch(cgBoard board, int level, std::uint64_t seed);
    // The level `go` plays: Level, or the nearest to UCI_Elo when UCI_LimitStrength is on.
    int playingLevel() const;

    std::ostream& _out;
    std::mutex _outMutex;

    int _level          = 3;
    std::uint64_t _seed = 0;
    bool _limitStrength = false;
    long long _elo      = 0;        // UCI_Elo, within the table's figures
    std::optional<cgBoard> _board;  // the position `go` searches
    int _startHalfMoveClock = 0;    // the fifty-move count of the position's FEN
    // What the last position command set: its base and its moves, so that the next one
    // that only adds moves plays just those.
    std::string _positionBase = "startpos";
    std::vector<std::string> _positionMoves;
    bool _describeLevel = false;  // the next isready names how the level plays

    std::thread _search;
    std::mutex _stateMutex;
    std::condition_variable _stateChanged;
    std::unique_ptr<cgLevelPlayer> _player;  // of the running search
    bool _holdAnswer = false;                // go infinite / ponder: answer at stop
    bool _pondering  = false;                // go ponder: a ponderhit lets the answer go
    std::optional<std::chrono::milliseconds> _ponderBudget;  // the clock's share from the hit
};
