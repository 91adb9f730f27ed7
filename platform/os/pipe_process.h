#pragma once

#include "platform/program_pipe.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace korvane::os {

// A program started from a command line with its standard input and output on pipes
// (standard error goes to /dev/null): the POSIX half of talking to a chess engine.
// The command line is split into words here (blanks separate words; single and double
// quotes and backslashes work as in a shell) and run directly, never through a shell.
// The child leads its own process group, so killing it also ends anything it started.
// Everything the child writes is outside input: a line longer than MAX_LINE is cut to
// MAX_LINE, and reading never waits past the deadline it is given.
class PipeProcess : public platform::ProgramPipe {
public:
    static constexpr std::size_t MAX_LINE = 8192;
    static constexpr std::chrono::seconds WRITE_LIMIT{5};

    PipeProcess() = default;
    ~PipeProcess() override;
    PipeProcess(const PipeProcess&)            = delete;
    PipeProcess& operator=(const PipeProcess&) = delete;

    // Splits a command line into words; nullopt for an unclosed quote or no words.
    static std::optional<std::vector<std::string>> splitCommand(const std::string& command);

    // Starts the program; false with `error()` set when it cannot be started.
    bool start(const std::string& command);

    // Writes one line (a newline is added); false when the program has exited or has not
    // taken the line within WRITE_LIMIT, and false without writing anything for a line
    // that holds a control character, which could end it early and start another.
    bool writeLine(const std::string& line) override;

    using ReadStatus = platform::ProgramPipe::ReadStatus;
    // Waits until a whole line arrives, the deadline passes, or the program closes its
    // output (it exited or crashed).
    ReadStatus readLine(std::string& line, std::chrono::steady_clock::time_point deadline) override;

    // Kills the process group and reaps the child; safe to call more than once.
    void kill() override;
    // After Closed: how the program ended, as text ("exit code 3", "signal 11"); waits a
    // moment for the child to exit and kills it if it does not.
    std::string exitDescription() override;

    bool running() const { return _pid > 0; }
    const std::string& error() const { return _error; }

private:
    void closePipes();

    pid_t _pid     = -1;
    int _toChild   = -1;
    int _fromChild = -1;
    std::string _buffer;
    bool _cutting = false;  // inside an over-long line whose rest is being dropped
    std::string _error;
    std::optional<std::string> _ended;
};

// Starts programs as PipeProcess on this machine and looks for them on PATH.
class PosixProgramStarter : public platform::ProgramStarter {
public:
    std::unique_ptr<platform::ProgramPipe> start(const std::string& command,
                                                 std::string& error) override;
    std::vector<std::string> programsOnPath(bool (*accept)(const std::string& name)) override;
    bool isExecutableFile(const std::string& path) override;
};

}  // namespace korvane::os
