// vantor-bridge: the second engine's text bridge over standard input and output.
// Each line "<Operation> <argument>" (JSRequest <FEN>, JSSetDeep <depth>) calls the
// bridge operation and runs one frame; labels and answers come back as lines.
#include "second_engine/vantor_bridge_host.h"

#include <iostream>
#include <string>

int main() {
    Vantor::Chess::Engine::VantorBridgeHost host(std::cout);
    std::string line;
    while (std::getline(std::cin, line)) {
        host.handleLine(line);
    }
    return 0;
}
