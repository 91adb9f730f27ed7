// vantor-uci: the second engine as a UCI engine over standard input and output.
#include "second_engine/uci_session.h"

#include <iostream>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << "usage: vantor-uci\n"
                         "The second engine as a UCI engine on standard input and output:\n"
                         "  uci | isready | ucinewgame | stop | quit\n"
                         "  position startpos|fen FEN [moves e2e4 e7e5 ...]\n"
                         "  go depth N | movetime MS | nodes N | infinite |\n"
                         "     wtime MS btime MS [winc MS binc MS movestogo N] | perft N\n";
            return 0;
        }
        std::cerr << "vantor-uci: unknown argument '" << arg << "' (try --help)\n";
        return 2;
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
