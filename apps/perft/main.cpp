// korvane-perft [--depth N] [--divide] [--all-promotions] [--fen FEN] [MOVE...]
// Plays the coordinate moves from the standard start position (or the FEN's) and prints
// the number of leaves of the strictly legal move tree of depth N (default 1, at most 7)
// as its last line; with --divide, first one "MOVE: COUNT" line per root move. The tree
// is the one the computer's search walks, where a pawn promotes to a queen only;
// --all-promotions counts every promotion piece, the tree of published perft figures.
// Errors go to stderr, exit 2; Ctrl-C (SIGINT) ends a count at once with a note on
// stderr, exit 130.
#include "cli/options_parser.h"
#include "notation/fen.h"
#include "rules/board.h"
#include "rules/coordinate_move.h"
#include "rules/perft.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {
// Depth 7 from the start position takes minutes; each further ply multiplies the time by
// about thirty, so deeper counts would run for hours or days.
constexpr int MaxDepth = 7;

constexpr const char* Usage =
    "usage: korvane-perft [--depth N] [--divide] [--all-promotions] [--fen FEN] [MOVE...]\n";

int usageError(const std::string& message) {
    std::fprintf(stderr, "korvane-perft: %s\n%s", message.c_str(), Usage);
    return 2;
}

// A count cannot be resumed, so an interrupt ends the program at once: only
// async-signal-safe calls here. Every line printed before it was flushed whole.
extern "C" void onInterrupt(int) {
    constexpr char note[]               = "korvane-perft: interrupted\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, note, sizeof note - 1);
    _exit(130);
}
}  // namespace

int main(int argc, char** argv) {
    int depth       = 1;
    bool divide     = false;
    auto promotions = cgPromotions::QueenOnly;
    cgBoard start;
    const std::string help =
        std::string(Usage)
        + "Plays the coordinate moves (e2e4 e7e5 e1g1 ..., a promotion may end in\n"
          "q, r, b or n) from the start position, or from the position --fen gives,\n"
          "and prints the number of leaves of the strictly legal move tree of depth N\n"
          "(default 1); --divide first prints one 'MOVE: COUNT' line per root move.\n"
          "N runs from 0 to "
        + std::to_string(MaxDepth)
        + ".\n"
          "The count follows the computer's search, which promotes to a queen only;\n"
          "--all-promotions counts every promotion piece, as published figures do.\n"
          "Ctrl-C ends a count at once (exit status 130).\n";
    const korvane::cli::ParsedArguments parsed = korvane::cli::parseArguments(
        {{"depth", 0, true}, {"divide"}, {"all-promotions"}, {"fen", 0, true}},
        std::vector<std::string>(argv + 1, argv + argc));
    if (const auto status = korvane::cli::answerCommonOptions(parsed, "korvane-perft", help)) {
        return *status;
    }
    for (const korvane::cli::GivenOption& option : parsed.options) {
        if (option.name == "divide") {
            divide = true;
        } else if (option.name == "all-promotions") {
            promotions = cgPromotions::All;
        } else if (option.name == "fen") {
            FenReading reading = readFen(option.value);
            if (!reading.start) {
                return usageError("--fen: " + reading.error);
            }
            start = std::move(reading.start->board);
        } else if (option.name == "depth") {
            const std::string& value = option.value;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), depth);
            if (error != std::errc() || end != value.data() + value.size() || depth < 0
                || depth > MaxDepth) {
                return usageError("--depth must be a whole number from 0 to "
                                  + std::to_string(MaxDepth) + ", not '" + value + "'");
            }
        }
    }
    const std::vector<std::string>& moveTexts = parsed.operands;

    struct sigaction interrupt {};
    interrupt.sa_handler = onInterrupt;
    sigemptyset(&interrupt.sa_mask);
    sigaction(SIGINT, &interrupt, nullptr);

    cgBoard board = std::move(start);
    for (std::size_t n = 0; n < moveTexts.size(); ++n) {
        auto m = findCoordinateMove(board, moveTexts[n]);
        if (!m) {
            std::fprintf(stderr, "korvane-perft: move %zu '%.*s' is not a legal move here\n", n + 1,
                         static_cast<int>(moveTexts[n].size()), moveTexts[n].data());
            return 2;
        }
        board.move(*m);
    }

    if (divide) {
        std::uint64_t total = 0;
        for (const auto& [text, count] : perftDivide(board, depth, promotions)) {
            std::printf("%s: %llu\n", text.c_str(), static_cast<unsigned long long>(count));
            std::fflush(stdout);
            total += count;
        }
        std::printf("%llu\n", static_cast<unsigned long long>(depth == 0 ? 1 : total));
    } else {
        std::printf("%llu\n",
                    static_cast<unsigned long long>(perftCount(board, depth, promotions)));
    }
    return 0;
}
