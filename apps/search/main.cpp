// korvane-search: one search of the computer opponent from the start position plus a list of
// coordinate moves, printing every root move with its score, best first.
//
//   korvane-search [--strength S] [--threads N] [MOVE...]
//
// S is the stored level 0..5 (default 3), the first engine's levels, searched at the level's
// depths (the levels above are played by the second engine: korvane-uci plays every level);
// N the number of search threads (default: one per hardware thread). Output: one
// "MOVE VAL" line per root move, then "time_ms N nodes N"; "none" when the side to move has
// no legal move. A bad argument or move is reported on stderr with exit status 2.

#include "cli/options_parser.h"
#include "opponent/engine.h"
#include "opponent/strength.h"
#include "rules/board.h"
#include "rules/coordinate_move.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int lastFirstEngineLevel = 5;

std::optional<int> parseInt(std::string_view text, int low, int high) {
    int value       = 0;
    const char* end = text.data() + text.size();
    auto [ptr, err] = std::from_chars(text.data(), end, value);
    if (err != std::errc() || ptr != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

constexpr const char* USAGE = "usage: korvane-search [--strength 0..5] [--threads N] [MOVE...]\n";

int usage(const std::string& message) {
    std::fprintf(stderr, "korvane-search: %s\n%s", message.c_str(), USAGE);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int strength     = defaultLevel;
    unsigned threads = 0;
    cgBoard board;
    char details[512];
    std::snprintf(details, sizeof details,
                  "Plays the coordinate moves (e2e4 e7e5 ...) from the start position and\n"
                  "scores every root move of the side to move with the computer opponent:\n"
                  "one 'MOVE VALUE' line per move, best first, then 'time_ms N nodes N'\n"
                  "('none' without a legal move). --strength picks one of the first\n"
                  "engine's levels, 0 to %d (default %d); --threads the search threads\n"
                  "(default: one per core).\n",
                  lastFirstEngineLevel, defaultLevel);
    const korvane::cli::ParsedArguments parsed =
        korvane::cli::parseArguments({{"strength", 0, true}, {"threads", 0, true}},
                                     std::vector<std::string>(argv + 1, argv + argc));
    if (const auto status = korvane::cli::answerCommonOptions(parsed, "korvane-search",
                                                              std::string(USAGE) + details)) {
        return *status;
    }
    for (const korvane::cli::GivenOption& option : parsed.options) {
        const std::string& value = option.value;
        const auto n = option.name == "strength" ? parseInt(value, minLevel, lastFirstEngineLevel)
                                                 : parseInt(value, 1, 1024);
        if (!n) {
            return usage("bad value '" + value + "' for --" + option.name);
        }
        if (option.name == "strength") {
            strength = *n;
        } else {
            threads = static_cast<unsigned>(*n);
        }
    }
    for (const std::string& arg : parsed.operands) {
        std::optional<cgSimpleMove> m = findCoordinateMove(board, arg);
        if (!m) {
            return usage("illegal or unreadable move '" + arg + "'");
        }
        board.move(*m);
    }

    const cgSearchDepths depths = levelFor(strength).depths;
    cgEngine engine(depths.weak, depths.strong);
    engine.searchThreads = threads;
    const bool white     = board.whiteTurnToMove();
    std::optional<cgMoveList> result;
    const auto start = std::chrono::steady_clock::now();
    engine.makeMove(board.duplicate(), white, [&](cgMoveList list) { result = std::move(list); });
    const auto elapsed = std::chrono::steady_clock::now() - start;

    if (!result) {
        std::printf("none\n");
        return 0;
    }
    for (const cgSimpleMove& m : *result) {
        std::printf("%s %d\n", coordinateText(board, m).c_str(), static_cast<int>(m.val));
    }
    std::printf("time_ms %lld nodes %llu\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()),
                static_cast<unsigned long long>(engine.nodesSearched));
    return 0;
}
