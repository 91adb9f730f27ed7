#pragma once

#include "opponent/level_play.h"
#include "rules/board.h"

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

// The game's levels as a UCI engine: options Level (0..7) and Seed (the opening's variety),
// `position startpos|fen ... [moves ...]`, `go` with any limits, `stop`, `isready`, `quit`.
// `go` plays what the game plays at the level: the level's search, then the level's choice
// among its moves, seeded by Seed and the number of half-moves played, so the same game
// gets the same answers. The level's own settings decide how long it thinks; the limits of
// `go` are read and let pass, except that `go infinite` and `go ponder` hold the answer
// until `stop`.
//
// A position the board cannot hold or a move it cannot play (an under-promotion, an illegal
// move) is refused with an `info string` naming it; a `go` without a position then answers
// `bestmove 0000`. After a Level is set, the next `isready` is preceded by an `info string`
// saying how that level plays. Unknown commands are ignored. The search runs on a thread of its own, so
// `isready`, `stop` and `quit` are served while it thinks.
class cgUciLevelSession {
public:
    explicit cgUciLevelSession(std::ostream& out);
    ~cgUciLevelSession();
    cgUciLevelSession(const cgUciLevelSession&)            = delete;
    cgUciLevelSession& operator=(const cgUciLevelSession&) = delete;

    // Handles one command line; false after `quit`.
    bool handleLine(std::string_view line);

    // Waits for a running search and its answer (an infinite one is stopped first).
    void finish();

private:
    void send(const std::string& line);
    void setPosition(const std::vector<std::string_view>& words);
    void setOption(const std::vector<std::string_view>& words);
    void go(const std::vector<std::string_view>& words);
    void stop();
    void joinSearch();
    void runSearch(cgBoard board, int level, std::uint64_t seed);

    std::ostream& _out;
    std::mutex _outMutex;

    int _level          = 3;
    std::uint64_t _seed = 0;
    std::optional<cgBoard> _board;  // empty after a refused position
    bool _describeLevel = false;    // the next isready names how the level plays

    std::thread _search;
    std::mutex _stateMutex;
    std::condition_variable _stateChanged;
    std::unique_ptr<cgLevelPlayer> _player;  // of the running search
    bool _holdAnswer = false;                // go infinite / ponder: answer at stop
};
