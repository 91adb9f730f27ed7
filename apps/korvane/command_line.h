#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvane::app {

// What the game was asked to do on its command line.
struct CommandLine {
    bool headless = false;
    bool help     = false;
    bool version  = false;
    std::string scriptPath;  // empty: no script
    long maxFrames  = 0;     // 0: run until quit
    int width       = 0;     // 0 by 0: 1280x720, or smaller to fit the screen
    int height      = 0;
    bool stats      = false;     // print frame-time figures at exit
    bool everyFrame = false;     // a window draws every frame, not only on a change (benchmarks)
    std::string frameTracePath;  // --frame-trace: one line a drawn frame written here
    std::string pgnPath;         // --pgn: start from this game file
    std::string fen;             // --fen: start from this position
    bool twoPlayers = false;     // --two-players: the game started from them is for two
};

// Parses the arguments after the program name; an error text on a bad argument.
struct ParsedCommandLine {
    std::optional<CommandLine> options;
    std::string error;
};
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

std::string usageText(const std::string& program);

}  // namespace korvane::app
