// vantor-uci: the second engine as a UCI engine over standard input and output.
#include "second_engine/uci_session.h"

#include <iostream>
#include <string>

int main() {
    std::ios::sync_with_stdio(false);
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
