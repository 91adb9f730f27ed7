#pragma once

#include "platform/program_pipe.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane::uci {

using Deadline = std::chrono::steady_clock::time_point;

// One `option name ... type ...` line of the hand-shake.
struct Option {
    std::string name;
    std::string type;  // "spin", "check", "combo", "string", "button"
    std::string defaultValue;
    int min = 0;
    int max = 0;
};

// What an engine says of itself before `uciok`.
struct Identity {
    std::string name;  // `id name`, printable, at most NAME_LIMIT characters
    std::string author;
    std::vector<Option> options;  // at most OPTION_LIMIT
};

inline constexpr std::size_t NAME_LIMIT   = 64;
inline constexpr std::size_t OPTION_LIMIT = 256;

// How an engine lets its strength be set: by a rating (`UCI_LimitStrength` with a spin
// `UCI_Elo`), by a skill level (a spin whose name is "Skill Level" or "Skill"), or not.
struct StrengthRange {
    enum class Kind {
        None,
        Elo,
        Skill
    };
    Kind kind = Kind::None;
    std::string option;  // the spin's name
    int min = 0;
    int max = 0;
};
StrengthRange strengthRange(const Identity& identity);
// The `setoption` name/value pairs that set `value` (clamped to the range); none for full
// strength (a value below the range) or an engine without a strength option.
std::vector<std::pair<std::string, std::string>> strengthOptions(const StrengthRange& range,
                                                                 int value);

// Parses one `option` line (the text after "option"); nothing when it has no name or type.
std::optional<Option> parseOption(std::string_view rest);

// Outside text made safe to show and store: control characters dropped, cut to `limit`.
std::string printable(std::string_view text, std::size_t limit);

// A UCI engine on a program's pipes. Every line it sends is outside input: unknown lines are
// skipped, a missing or malformed answer is a failure with a reason, and no wait outlasts
// its deadline (or a cancel request, looked at every READ_SLICE).
class Client {
public:
    static constexpr std::chrono::milliseconds READ_SLICE{50};

    explicit Client(std::unique_ptr<platform::ProgramPipe> pipe) : _pipe(std::move(pipe)) {}
    // `quit`, then the program is ended.
    ~Client();
    Client(const Client&)            = delete;
    Client& operator=(const Client&) = delete;

    // `uci` up to `uciok`, reading the engine's name and options.
    bool handshake(Deadline deadline, const std::atomic<bool>* cancel = nullptr);
    bool setOption(const std::string& name, const std::string& value);
    // `ucinewgame` then `isready` up to `readyok`.
    bool newGame(Deadline deadline, const std::atomic<bool>* cancel = nullptr);

    struct Answer {
        enum class Status {
            Move,
            Closed,    // the program ended or closed its output
            TimedOut,  // no `bestmove` by the deadline
            Cancelled,
        };
        Status status = Status::Move;
        std::string move;    // the word after `bestmove`, at most 16 printable characters
        std::string detail;  // how the program ended, for Closed
    };
    // Sends `positionLine` ("position startpos moves e2e4") and `goLine`, then waits for
    // `bestmove`. A timed-out or cancelled search is told to `stop`.
    Answer bestMove(const std::string& positionLine,
                    const std::string& goLine,
                    Deadline deadline,
                    const std::atomic<bool>* cancel = nullptr);

    const Identity& identity() const { return _identity; }
    const std::string& failure() const { return _failure; }

private:
    // Reads lines until one starts with `word`; false on a deadline, a cancel or the end.
    bool _waitFor(std::string_view word,
                  Deadline deadline,
                  const std::atomic<bool>* cancel,
                  std::string* found = nullptr);

    std::unique_ptr<platform::ProgramPipe> _pipe;
    Identity _identity;
    std::string _failure;
    bool _closed = false;
};

}  // namespace korvane::uci

namespace korvane::uci {

// What looking at a program as a UCI engine found: its identity when it answered `uci`
// with `uciok` in time, else why not.
struct Probe {
    bool engine = false;
    std::string command;  // as given
    Identity identity;
    std::string failure;
};
inline constexpr std::chrono::milliseconds PROBE_LIMIT{1000};
// Starts `command`, sends `uci`, waits for `uciok` until `limit`, then ends the program.
Probe probeEngine(platform::ProgramStarter& starter,
                  const std::string& command,
                  std::chrono::milliseconds limit = PROBE_LIMIT,
                  const std::atomic<bool>* cancel = nullptr);

// A program file name worth asking `uci` on the search path: names of known UCI engines and
// names holding "uci" as a word of their own ("vantor-uci", "uci_fruit"). Every other program is left alone, so looking for engines never
// runs a program that could do something else when started.
bool looksLikeUciEngine(const std::string& name);

// The command line that runs the program at `path` as one word, whatever it holds.
std::string commandForPath(const std::string& path);

}  // namespace korvane::uci
