// vantor-uci: the second engine as a UCI engine over standard input and output.
#include "cli/help_only.h"
#include "second_engine/uci_session.h"

#include <iostream>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    constexpr std::string_view usage =
        "usage: vantor-uci\n"
        "The second engine as a UCI engine on standard input and output:\n"
        "  uci | isready | ucinewgame | stop | ponderhit | quit\n"
        "  setoption name Ponder value true|false\n"
        "  position startpos|fen FEN [moves e2e4 e7e5 ...]\n"
        "  go [ponder] [searchmoves MOVE ...] depth N | movetime MS | nodes N | mate N |\n"
        "     infinite | wtime MS btime MS [winc MS binc MS movestogo N] | perft N\n";
    if (auto status = korvane::cli::answerHelpOnly(argc, argv, "vantor-uci", usage)) {
        return *status;
    }
    std::ios::sync_with_stdio(false);
    // Reading a line would otherwise flush standard output from the reading thread, racing
    // the search thread's writes (a line could come out twice); every write of the session
    // flushes itself under its own lock.
    std::cin.tie(nullptr);
    Vantor::Chess::Engine::UciSession session(std::cout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!session.handleLine(line)) {
            return 0;
        }
    }
    session.waitForSearch();
    return 0;
}
