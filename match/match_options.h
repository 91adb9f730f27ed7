#pragma once

#include "match/match_runner.h"

#include <string>
#include <vector>

namespace korvane::match {

// What the command line asks for. Arguments are outside input: numbers are checked and
// bounded, and anything unknown or missing is reported in `error`, never assumed.
struct CommandLine {
    MatchConfig config;
    std::string openingsPath;
    std::string pgnPath;
    std::string event = "korvane-match";
    bool quiet        = false;
    bool help         = false;
    bool version      = false;
    bool gamesGiven   = false;
    std::string error;
};

CommandLine parseCommandLine(const std::vector<std::string>& args);

// The text of `korvane-match --help`.
std::string helpText();

}  // namespace korvane::match
