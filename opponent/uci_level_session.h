#pragma once

#include "opponent/level_play.h"
#include "rules/board.h"
#include "strong_search/uci_session.h"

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

// The game's levels as a UCI engine: options Level (0..9) and Seed (the opening's variety),
// `position startpos|fen ... [moves ...]`, `go` with any limits, `stop`, `isready`, `quit`.
// `go` plays what the game plays at the level: the level's search, then the level's choice
// among its moves, seeded by Seed and the number of half-moves played, so the same game
// gets the same answers. The level's own settings decide how long it thinks; the limits of
// `go` are read and let pass, except that `go infinite` and `go ponder` hold the answer
// until `stop`.
//
// Levels 8 and 9 play through the strong search's own session (see _forwardToStrong), which
// reads the limits of `go` and spends the clock. For the other levels, a position the board
// cannot hold or a move it cannot play (an under-promotion, an illegal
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

    // The strong levels (8 and 9) play through the strong search's own session, which takes
    // the position and go lines as they come; the last position line is kept so that
    // either session can be brought up to date when the level changes between them.
    bool _forwardToStrong(std::string_view line, std::string_view command);
    std::unique_ptr<korvane::strong_search::UciSession> _strong;
    std::string _positionLine = "position startpos";
    bool _strongCurrent       = true;  // the strong session holds _positionLine
    bool _boardCurrent        = true;  // _board holds _positionLine

    std::thread _search;
    std::mutex _stateMutex;
    std::condition_variable _stateChanged;
    std::unique_ptr<cgLevelPlayer> _player;  // of the running search
    bool _holdAnswer = false;                // go infinite / ponder: answer at stop
};
