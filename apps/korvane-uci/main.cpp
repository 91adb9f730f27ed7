// korvane-uci: the game's computer levels as a UCI engine, for chess GUIs and match runners.
//
//   korvane-uci [--help]
//
// Reads UCI commands on standard input and answers on standard output. Options: Level 0..7
// (default 3), the levels of the game's menu; Seed, which fixes the variety of the opening
// moves. The end of input is taken as quit.

#include "opponent/uci_level_session.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: korvane-uci\n"
                        "The game's computer levels as a UCI engine on standard input and output.\n"
                        "Options: Level 0..7 (default 3), Seed (opening variety, default 0).\n");
            return 0;
        }
        std::fprintf(stderr, "korvane-uci: unknown argument '%s' (try --help)\n", argv[i]);
        return 2;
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
