#pragma once

#include "match/engine_process.h"
#include "match/time_control.h"

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane::match {

// One side of a match as the user describes it: the command line that starts the engine,
// the name shown in the game record (empty: the engine's own `id name`), the UCI options
// it is given, and how long it may think.
struct EngineSpec {
    std::string command;
    std::string name;
    std::vector<std::pair<std::string, std::string>> options;
    TimeControl control;
};

// A UCI engine in a running process: the hand-shake (`uci`, options, `isready`), a new
// game, and one move at a time (`position startpos moves ...`, `go ...`, `bestmove`).
// Every line the engine sends is outside input: unknown lines are skipped, a missing or
// malformed answer is reported, and no wait outlasts the deadline it is given.
class UciEngine {
public:
    explicit UciEngine(EngineSpec engineSpec) : _spec(std::move(engineSpec)) {}

    // Starts the program and completes the hand-shake within `limit`; false with
    // `failure()` saying why.
    bool startUp(std::chrono::milliseconds limit);
    // `ucinewgame` and `isready`; false when the engine does not answer within `limit`.
    bool newGame(std::chrono::milliseconds limit);

    struct Answer {
        enum class Status {
            Move,
            Crashed,
            TimedOut
        };
        Status status = Status::Move;
        std::string move;  // the word after `bestmove`, cut to 16 characters
        std::string detail;
        std::chrono::milliseconds elapsed{0};
    };
    // Sends the game so far and the `go` line, then waits for `bestmove` until `limit`
    // has passed since the `go` was sent.
    Answer think(const std::vector<std::string>& moves,
                 const std::string& goLine,
                 std::chrono::milliseconds limit);

    // `quit`, a short grace, then the process is killed.
    void stop();

    const std::string& name() const { return _name; }
    const EngineSpec& engineSpec() const { return _spec; }
    const std::string& failure() const { return _failure; }
    bool running() const { return _process.running(); }

private:
    bool waitFor(const std::string& word, std::chrono::steady_clock::time_point deadline);

    EngineSpec _spec;
    EngineProcess _process;
    std::string _name;
    std::string _failure;
};

// Outside text made safe to show and store: control characters dropped, cut to `limit`.
std::string printableText(const std::string& text, std::size_t limit);

// True when the text holds a control character (a newline, a return, a NUL, ...): such a
// text could end a UCI command early and start another, so it is never sent to an engine.
bool hasControlCharacter(std::string_view text);

}  // namespace korvane::match
