// vantor-uci: the second engine as a UCI engine over standard input and output.
#include "second_engine/uci_session.h"

#include <iostream>
#include <string>

int main() {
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
