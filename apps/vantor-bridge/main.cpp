// vantor-bridge: the second engine's text bridge over standard input and output.
// Each line "<Operation> <argument>" (JSRequest <FEN>, JSSetDeep <depth>) calls the
// bridge operation and runs one frame; labels and answers come back as lines.
#include "cli/help_only.h"
#include "second_engine/vantor_bridge_host.h"

#include <iostream>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    constexpr std::string_view usage =
        "usage: vantor-bridge\n"
        "The second engine behind its text bridge, one operation a line:\n"
        "  JSSetDeep DEPTH      search depth (1..10)\n"
        "  JSRequest FEN        the move for the position\n"
        "Answers: 'label TEXT' for each change of the label,\n"
        "'EngineAnswer e2-e4' (e7-e8=Q for a promotion), and 'error TEXT'\n"
        "for a bad request.\n";
    if (auto status = korvane::cli::answerHelpOnly(argc, argv, "vantor-bridge", usage)) {
        return *status;
    }
    Vantor::Chess::Engine::VantorBridgeHost host(std::cout);
    std::string line;
    while (std::getline(std::cin, line)) {
        host.handleLine(line);
    }
    return 0;
}
