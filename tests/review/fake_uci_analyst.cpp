// A scripted UCI engine for the review's tests: it scores a position by material alone
// (pawn 100, knight and bishop 300, rook 500, queen 900, from the mover's side) and
// answers the legal move whose coordinate text sorts first, so its analysis is the same on
// every run. A position
// whose side to move has a mate in one is answered "score mate 1" with that move.
#include "notation/fen.h"
#include "rules/coordinate_move.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

int material(const cgBoard& board, bool white) {
    static const int value[] = {0, 100, 500, 300, 300, 900, 0};
    int sum                  = 0;
    for (std::int8_t code : board.squares) {
        const int v = value[std::abs(code)];
        sum += (code > 0) == white ? v : -v;
    }
    return sum;
}

}  // namespace

int main() {
    std::string line;
    std::optional<GameStart> position;
    while (std::getline(std::cin, line)) {
        if (line == "uci") {
            std::cout << "id name FakeAnalyst\nuciok" << std::endl;
        } else if (line == "isready") {
            std::cout << "readyok" << std::endl;
        } else if (line.rfind("position fen ", 0) == 0) {
            const std::size_t moves = line.find(" moves ");
            position = readFen(line.substr(13, moves == std::string::npos ? std::string::npos
                                                                          : moves - 13))
                           .start;
            if (position && moves != std::string::npos
                && playCoordinateMoves(position->board, line.substr(moves + 7))) {
                position.reset();  // a move it cannot play: no answer, as a broken engine
            }
        } else if (line.rfind("go", 0) == 0 && position) {
            cgBoard& board   = position->board;
            const bool white = board.whiteTurnToMove();
            auto moves       = board.findStrictLegalMoves(white);
            if (moves.empty()) {
                std::cout << "info depth 1 score " << (board.isChecked(white) ? "mate 0" : "cp 0")
                          << "\nbestmove 0000" << std::endl;
                continue;
            }
            std::string answer = coordinateText(board, moves.front());
            for (const cgSimpleMove& m : moves) {
                answer = std::min(answer, coordinateText(board, m));
            }
            std::string score = "cp " + std::to_string(material(board, white));
            for (const cgSimpleMove& m : moves) {
                cgSimpleMove trial = m;
                board.move(trial);
                const bool mate =
                    board.findStrictLegalMoves(!white).empty() && board.isChecked(!white);
                board.revert();
                if (mate) {
                    answer = coordinateText(board, m);
                    score  = "mate 1";
                    break;
                }
            }
            std::cout << "info depth 1 score " << score << " nodes 1 pv " << answer << "\nbestmove "
                      << answer << std::endl;
        } else if (line == "quit") {
            return 0;
        }
    }
    return 0;
}
