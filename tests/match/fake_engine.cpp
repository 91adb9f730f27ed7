// A scripted UCI engine that misbehaves on purpose, for the match runner's tests:
//   fake_engine MODE [N]
// It plays its first legal move for N moves (default 0), then, by MODE:
//   good      keeps playing legal moves
//   crash     aborts when asked for a move
//   exit      exits with status 3 when asked for a move
//   hang      never answers `go` (it still reads its input)
//   garbage   sends lines that are not UCI, then `bestmove` with a word that is no move
//   illegal   answers a move no piece can make (a1c4)
//   empty     answers `bestmove` with nothing after it
//   flood     sends thousands of lines and one line of a megabyte, then a legal move
//   mute      never finishes the hand-shake (no `uciok`)
//   knight    promotes to a knight whenever it can, else plays its first legal move
#include "match/game_position.h"

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "good";
    const int goodMoves    = argc > 2 ? std::atoi(argv[2]) : 0;
    int played             = 0;
    std::vector<std::string> moves;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "uci") {
            std::cout << "id name Fake " << mode << "\n";
            if (mode != "mute") {
                std::cout << "uciok" << std::endl;
            }
        } else if (command == "isready") {
            std::cout << "readyok" << std::endl;
        } else if (command == "position") {
            moves.clear();
            std::string word;
            while (words >> word) {
                if (word != "startpos" && word != "moves") {
                    moves.push_back(word);
                }
            }
        } else if (command == "go") {
            korvane::match::GamePosition position;
            for (const auto& move : moves) {
                position.play(move);
            }
            const std::string legal =
                position.legalMoves().empty() ? "0000" : position.legalMoves().front();
            if (mode == "knight") {
                std::string move = legal;
                for (const auto& candidate : position.legalMoves()) {
                    if (candidate.size() == 5 && candidate[4] == 'n') {
                        move = candidate;
                        break;
                    }
                }
                std::cout << "bestmove " << move << std::endl;
            } else if (played++ < goodMoves || mode == "good") {
                std::cout << "info depth 1 score cp 0\nbestmove " << legal << std::endl;
            } else if (mode == "crash") {
                std::abort();
            } else if (mode == "exit") {
                return 3;
            } else if (mode == "hang") {
                continue;
            } else if (mode == "garbage") {
                std::cout << "\x01\x02 nonsense\n\n   \ninfo score banana\nbestmove ~~~~~~~~"
                          << std::endl;
            } else if (mode == "illegal") {
                std::cout << "bestmove a1c4" << std::endl;
            } else if (mode == "empty") {
                std::cout << "bestmove" << std::endl;
            } else if (mode == "flood") {
                for (int i = 0; i < 5000; ++i) {
                    std::cout << "info string flood " << i << "\n";
                }
                std::cout << std::string(1 << 20, 'x') << "\nbestmove " << legal << std::endl;
            }
        } else if (command == "quit") {
            return 0;
        }
    }
    return 0;
}
