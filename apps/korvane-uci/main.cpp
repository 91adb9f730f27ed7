// korvane-uci: the game's computer levels as a UCI engine, for chess GUIs and match runners.
//
//   korvane-uci [--help]
//
// Reads UCI commands on standard input and answers on standard output. Options: Level 0..9
// (default 3), the levels of the game's menu; Seed, which fixes the variety of the moves
// chosen; UCI_LimitStrength and UCI_Elo; Ponder. At the end of input a running search is
// finished and answered.

#include "cli/help_only.h"
#include "opponent/uci_level_session.h"

#include <iostream>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    constexpr std::string_view usage =
        "usage: korvane-uci\n"
        "The game's computer levels as a UCI engine on standard input and output.\n"
        "Options: Level 0..9 (default 3), Seed (variety, default 0), UCI_LimitStrength\n"
        "and UCI_Elo (the level nearest that strength), Ponder.\n";
    if (auto status = korvane::cli::answerHelpOnly(argc, argv, "korvane-uci", usage)) {
        return *status;
    }
    std::ios::sync_with_stdio(false);
    cgUciLevelSession session(std::cout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!session.handleLine(line)) {
            return 0;
        }
    }
    session.finish();
    return 0;
}
