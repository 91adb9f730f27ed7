// The scripted engine of scripted_engine.h as a program: fake_uci MODE[:N].
#include "scripted_engine.h"

#include <chrono>
#include <iostream>

int main(int argc, char** argv) {
    uci_test::ScriptedEngine engine(argc > 1 ? argv[1] : "good");
    std::string line;
    while (!engine.ended && std::getline(std::cin, line)) {
        for (const std::string& out : engine.reply(line)) {
            std::cout << out << "\n";
        }
        // Sent once the whole reply to a command is written, so the client need not wait on lines
        // still buffered here.
        std::cout.flush();
        // This loop has no exit; the process runs until something outside ends it.
        if (engine.mode == "flood" && line == "uci") {
            for (;;) {
                std::cout << "info string " << std::string(200, 'x') << "\n";
            }
        }
    }
    // UciClient looks for this 3 in the exit detail.
    return engine.mode == "die" ? 3 : 0;
}
