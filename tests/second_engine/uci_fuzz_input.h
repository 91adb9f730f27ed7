#pragma once
// Shared by the UCI libFuzzer target, the random-line test and the robustness driver:
// makes hostile UCI lines and runs a batch of lines through one session, checking that
// every search `go` gets exactly one `bestmove` and every stopped or finished count ends.

#include "second_engine/uci_session.h"
#include "tests/second_engine/fen_fuzz_input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace uci_fuzz {

// Numbers that have broken clock arithmetic before: huge, negative, past every range.
inline const char* const NUMBERS[] = {
    "0",
    "1",
    "-1",
    "40",
    "50",
    "9300000000000",
    "9223372036854775807",
    "-9223372036854775808",
    "99999999999999999999999",
    "3",
    "7",
    "100000",
    "x",
    "",
};

inline const char* const PLAIN_COMMANDS[] = {
    "uci", "isready", "ucinewgame", "stop", "ponderhit", "debug on", "setoption name x value y"};

inline const char* const GO_WORDS[] = {"depth",  "movetime",    "wtime", "btime", "winc",
                                       "binc",   "movestogo",   "nodes", "perft", "infinite",
                                       "ponder", "searchmoves", "mate"};

// One hostile line: a well-formed command with wild arguments, a mutated one, or noise.
inline std::string randomUciLine(std::mt19937& rng) {
    const auto pick   = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const auto number = [&] { return std::string(NUMBERS[pick(std::size(NUMBERS))]); };
    std::string line;
    switch (pick(9)) {
    case 0:
        line = PLAIN_COMMANDS[pick(std::size(PLAIN_COMMANDS))];
        break;
    case 1:
    case 2: {
        line = "position ";
        if (pick(3) == 0) {
            line += "startpos";
        } else {
            line += "fen " + fen_fuzz::randomFenText(rng);
        }
        if (pick(2)) {
            line += " moves";
            for (std::size_t n = pick(6); n > 0; --n) {
                line += ' ';
                line += static_cast<char>('a' + pick(8));
                line += static_cast<char>('1' + pick(8));
                line += static_cast<char>('a' + pick(8));
                line += static_cast<char>('1' + pick(8));
                if (pick(8) == 0) {
                    line += "qrbnx"[pick(5)];
                }
            }
        }
        break;
    }
    case 3:
    case 4:
    case 5: {
        line = "go";
        for (std::size_t n = pick(5); n > 0; --n) {
            line += ' ';
            line += GO_WORDS[pick(std::size(GO_WORDS))];
            if (pick(4) != 0) {
                line += ' ' + number();
            }
        }
        break;
    }
    case 6: {  // a known command with characters replaced, inserted or removed
        line = pick(2) ? "go wtime 60000 btime 40 winc 0 binc 0" : "position startpos moves e2e4";
        for (std::size_t edits = 1 + pick(4); edits > 0 && !line.empty(); --edits) {
            const std::size_t at = pick(line.size());
            const char c         = static_cast<char>(pick(256));
            if (pick(2)) {
                line[at] = c;
            } else {
                line.insert(line.begin() + static_cast<std::ptrdiff_t>(at), c);
            }
        }
        break;
    }
    default:  // bytes at random, control characters and high bytes included
        for (std::size_t n = pick(80); n > 0; --n) {
            const char c = static_cast<char>(pick(256));
            if (c != '\n') {
                line += c;
            }
        }
        break;
    }
    return line;
}

// Words as the session splits them: runs of anything but blanks, tabs and returns.
inline std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r", pos);
        if (start == std::string_view::npos) {
            break;
        }
        pos = std::min(line.size(), line.find_first_of(" \t\r", start));
        words.push_back(line.substr(start, pos - start));
    }
    return words;
}

// Runs the lines through a fresh session as vantor-uci's input loop does, with a `stop`
// after every `go` so that no search outlasts its batch (and the stop races its start).
// Aborts when a search `go` goes unanswered or is answered twice.
inline void runUciLines(const std::vector<std::string_view>& lines) {
    std::ostringstream out;
    int searches = 0;
    {
        Vantor::Chess::Engine::UciSession session(out);
        for (const auto line : lines) {
            if (!session.handleLine(line)) {
                break;
            }
            const auto words = splitWords(line);
            if (!words.empty() && words[0] == "go") {
                if (std::find(words.begin(), words.end(), "perft") == words.end()) {
                    ++searches;
                }
                session.handleLine("stop");
            }
        }
        session.handleLine("stop");
    }
    int answers = 0;
    std::istringstream in(out.str());
    for (std::string got; std::getline(in, got);) {
        answers += got.rfind("bestmove ", 0) == 0;
    }
    if (answers != searches) {
        std::fprintf(stderr, "%d searches but %d bestmove lines; input:\n", searches, answers);
        for (const auto line : lines) {
            std::fprintf(stderr, "> %.*s\n", static_cast<int>(line.size()), line.data());
        }
        std::fprintf(stderr, "output:\n%s", out.str().c_str());
        std::abort();
    }
}

}  // namespace uci_fuzz
