// korvane-random-mover: a UCI engine that answers every `go` with one of the legal moves
// of its position, uniformly at random, for calibrating the weakest level against.
//
// Option Seed (default 0): with the same seed the same position gets the same move. A
// position it cannot read answers `bestmove 0000`; the end of input is taken as quit.

#include "opponent/level_position.h"
#include "rules/coordinate_move.h"

#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each step can be undone (the multipliers are odd, the shifts are xored back in), so two
// different inputs never give the same output. Unsigned arithmetic wraps, which makes the overflow
// here well defined.
std::uint64_t mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Word 0 is the command itself, so reading starts at word 1. Everything between `fen` and `moves`
// is joined again with single spaces, because the line was split at blanks. Anything other than
// `startpos` or `fen` leaves the board empty.
std::optional<cgBoard> readPosition(const std::vector<std::string>& words) {
    std::size_t i = 1;
    std::optional<cgBoard> board;
    if (i < words.size() && words[i] == "startpos") {
        board = cgBoard();
        ++i;
    } else if (i < words.size() && words[i] == "fen") {
        std::string fen;
        for (++i; i < words.size() && words[i] != "moves"; ++i) {
            fen += (fen.empty() ? "" : " ") + words[i];
        }
        board = levelPositionFromFen(fen).board;
    }
    if (board && i < words.size() && words[i] == "moves") {
        for (++i; i < words.size(); ++i) {
            // A true result counts as a move that could not be played. One such move discards the
            // whole position rather than leaving the board halfway through the list.
            if (playLevelMove(*board, words[i])) {
                return std::nullopt;
            }
        }
    }
    return board;
}

}  // namespace

int main() {
    std::uint64_t seed           = 0;
    // Starting with a default board lets a `go` that comes before any `position` be answered too.
    std::optional<cgBoard> board = cgBoard();
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) {
            words.push_back(w);
        }
        if (words.empty()) {
            continue;
        }
        if (words[0] == "uci") {
            std::cout << "id name Korvane random mover\nid author Korvane Chess\n"
                         "option name Seed type spin default 0 min 0 max 2147483647\nuciok\n";
        } else if (words[0] == "isready") {
            std::cout << "readyok\n";
        } else if (words[0] == "setoption" && words.size() >= 5 && words[2] == "Seed") {
            // The number goes into a local first, so text that does not start with a number leaves
            // the earlier seed in force.
            std::uint64_t value     = 0;
            const std::string& text = words[4];
            if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc()) {
                seed = value;
            }
        } else if (words[0] == "position") {
            board = readPosition(words);
        } else if (words[0] == "go") {
            // Stays as it is when there is no board or when the side to move has no legal move.
            std::string answer = "0000";
            if (board) {
                const std::vector<cgSimpleMove> legal =
                    board->findStrictLegalMoves(board->whiteTurnToMove());
                if (!legal.empty()) {
                    // The key depends on nothing but the seed, the number of moves and the
                    // squares, so earlier `go` commands do not influence the choice. With 20 legal
                    // moves the remainder picks an index from 0 to 19; the check for an empty list
                    // above also keeps the division from being by zero.
                    std::uint64_t key = mix(seed ^ board->moves.size());
                    for (std::int8_t code : board->squares) {
                        key = mix(key ^ static_cast<std::uint8_t>(code));
                    }
                    answer = coordinateText(*board, legal[key % legal.size()]);
                }
            }
            std::cout << "bestmove " << answer << '\n';
        } else if (words[0] == "quit") {
            break;
        }
        std::cout.flush();
    }
    return 0;
}
