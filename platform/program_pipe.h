#pragma once
// Programs run beside the game and spoken to in lines over pipes (outside chess engines):
// the interface the scenes see. The POSIX implementation is in platform/os; tests install
// a scripted one. Everything a program writes is outside input.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class ProgramPipe {
public:
    enum class ReadStatus {
        Line,
        Timeout,
        Closed
    };
    virtual ~ProgramPipe() = default;
    // Writes one line (a newline is added); false when the program has gone, has not taken
    // the line in time, or the line holds a control character.
    virtual bool writeLine(const std::string& line) = 0;
    // Waits until a whole line arrives, the deadline passes, or the program closes its
    // output; never past the deadline.
    virtual ReadStatus readLine(std::string& line,
                                std::chrono::steady_clock::time_point deadline) = 0;
    // Ends the program (and anything it started); safe to call more than once.
    virtual void kill() = 0;
    // After Closed: how the program ended ("exit code 3", "signal 11").
    virtual std::string exitDescription() = 0;
};

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts `command` (a program path or name and its arguments, split as a shell would but
    // never run through one); nullptr with `error` set when it cannot be started.
    virtual std::unique_ptr<ProgramPipe> start(const std::string& command, std::string& error) = 0;
    // The paths of executable files in the folders of the search path whose names `accept`
    // takes, each name once (the first folder holding it wins).
    virtual std::vector<std::string> programsOnPath(bool (*accept)(const std::string& name)) = 0;
    // True when `path` names a regular file this user may execute.
    virtual bool isExecutableFile(const std::string& path) = 0;
};

// The starter the scenes use; until one is installed, one that starts nothing. Install it
// before any scene runs; the returned pointer stays valid while it is used.
std::shared_ptr<ProgramStarter> programStarter();
void setProgramStarter(std::shared_ptr<ProgramStarter> starter);

}  // namespace platform
