// korvane-review: reviews a game from a PGN file (see --help): every position scored by
// an engine, every move classed, each side's accuracy.
#include "cli/options_parser.h"
#include "notation/pgn.h"
#include "platform/game_files.h"
#include "review/review_pgn.h"
#include "review/review_report.h"
#include "review/review_runner.h"
#include "review/strong_analyser.h"
#include "review/uci_analyser.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace korvane::review;

namespace {

// Takes one game from file to printed review. parse() turns the arguments into Options, main()
// reads the file and its first game, and a ReviewRunner analyses the positions with analysers it
// gets from a factory: the built-in search, or an outside engine when a command was given. The
// main thread only waits, and must see the runner finished before it looks at engine failures and
// takes the review. An unreadable file, a bad game or a failed engine ends with status 1 and no
// review.
constexpr const char* USAGE =
    "Usage: korvane-review GAME.pgn [--depth N | --movetime MS] [--json] [--engine COMMAND]\n"
    "                      [--threads N]\n"
    "Reviews the first game of GAME.pgn: every position is analysed, every move classed\n"
    "(best, good, inaccuracy ?!, mistake ?, blunder ?\?) and each side's accuracy given.\n"
    "  --depth N       analyse each position to depth N (1-40)\n"
    "  --movetime MS   analyse each position for at most MS milliseconds (1-600000);\n"
    "                  with --depth too, the first reached ends a position's search\n"
    "                  (default: the game's own review, depth 16 or 600 ms; with\n"
    "                  --engine, depth 20)\n"
    "  --json          print the review as JSON\n"
    "  --pgn           print the game as PGN with [%eval] comments and the NAGs\n"
    "                  $6 (?!), $2 (?) and $4 (?\?) on the classed moves\n"
    "  --engine CMD    an outside UCI engine analyses instead of the game's own strong\n"
    "                  search (run directly, not through a shell)\n"
    "  --threads N     positions analysed at once, one engine each (1-64; default: cores)\n"
    "  --version       the program's version\n"
    "  --help          this text\n";

// Zero in the limits or in threads stands for "not given"; parse() accepts no number below 1, so a
// user cannot ask for it. main() fills in the defaults.
struct Options {
    std::string path;
    AnalysisLimits limits;
    bool json = false;
    bool pgn  = false;
    std::string engine;
    int threads = 0;
};

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12x" fails the end test. Empty text and a number too large for int come back as an error code,
// and a leading space or plus sign is refused as well.
std::optional<int> boundedNumber(std::string_view text, int low, int high) {
    int value         = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size() || value < low
        || value > high) {
        return std::nullopt;
    }
    return value;
}

// Reads the arguments; "" on success, else the message. --help and --version are left in
// `parsed` for main() to answer.
std::string parse(int argc, char** argv, Options& o, korvane::cli::ParsedArguments& parsed) {
    // The entries marked true are the ones whose value is read in the loop below. A new option
    // needs both an entry here and a branch there, as the loop passes over a name it does not
    // know.
    parsed = korvane::cli::parseArguments({{"depth", 0, true},
                                           {"movetime", 0, true},
                                           {"threads", 0, true},
                                           {"engine", 0, true},
                                           {"json"},
                                           {"pgn"}},
                                          std::vector<std::string>(argv + 1, argv + argc));
    // Returning here keeps --help and --version from failing on the missing game file; the error
    // is empty in their case.
    if (!parsed.error.empty() || parsed.help || parsed.version) {
        return parsed.error;
    }
    for (const korvane::cli::GivenOption& option : parsed.options) {
        const std::string arg = "--" + option.name;
        if (arg == "--json") {
            o.json = true;
        } else if (arg == "--pgn") {
            o.pgn = true;
        } else if (arg == "--depth" || arg == "--movetime" || arg == "--threads") {
            // One branch serves three numbers, and the upper bound also goes into the message:
            // --threads 65 gives "--threads needs a number from 1 to 64". The conditional below
            // picks the field that receives the value.
            const int high = arg == "--depth" ? 40 : arg == "--threads" ? 64 : 600000;
            const auto n   = boundedNumber(option.value, 1, high);
            if (!n) {
                return arg + " needs a number from 1 to " + std::to_string(high);
            }
            (arg == "--depth"     ? o.limits.depth
             : arg == "--threads" ? o.threads
                                  : o.limits.movetimeMs) = *n;
        } else if (arg == "--engine") {
            if (option.value.empty()) {
                return "--engine needs a command";
            }
            o.engine = option.value;
        }
    }
    if (parsed.operands.size() > 1) {
        return "only one game file, please";
    }
    if (!parsed.operands.empty()) {
        o.path = parsed.operands.front();
    }
    // An empty operand ends here too, just as if none had been given.
    if (o.path.empty()) {
        return "no game file given";
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    korvane::cli::ParsedArguments parsed;
    // parse() fills `parsed` and returns its own message separately; storing that in parsed.error
    // lets one call answer bad arguments, --help and --version alike.
    parsed.error = parse(argc, argv, options, parsed);
    if (const auto status = korvane::cli::answerCommonOptions(parsed, "korvane-review", USAGE)) {
        return *status;
    }
    std::string readError;
    const std::optional<std::string> text =
        platform::readSmallFile(options.path, MAX_PGN_BYTES, &readError);
    if (!text) {
        std::cerr << "korvane-review: " << readError << "\n";
        return 1;
    }
    const PgnReading reading = readPgn(*text);
    if (!reading.game) {
        std::cerr << "korvane-review: " << options.path << ": " << reading.error << "\n";
        return 1;
    }
    // The game's own review judges moves in pairs and verifies its mistakes whatever the
    // depth or time asked; an outside engine analyses each position once, plainly.
    AnalysisLimits limits = options.engine.empty() ? GAME_REVIEW_LIMITS : AnalysisLimits{20, 0};
    // Giving either limit replaces both defaults. With --depth 12 the limits become {12, 0}, not
    // depth 12 with the default time still in force; --movetime 500 alone gives {0, 500}.
    if (options.limits.depth != 0 || options.limits.movetimeMs != 0) {
        limits.depth      = options.limits.depth;
        limits.movetimeMs = options.limits.movetimeMs;
    }
    options.limits    = limits;
    // hardware_concurrency() may return 0 when the count is unknown, so at least one thread is
    // used.
    const int threads = options.threads > 0
                            ? options.threads
                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Borrowed pointers, kept only to ask for failures after the run; the unique_ptr goes to the
    // runner. The list stays empty with the built-in search, so the failure check then finds
    // nothing.
    std::vector<UciAnalyser*> analysers;
    ReviewRunner runner(
        reviewedGameFrom(reading.game->board, reading.game->start),
        [&]() -> std::unique_ptr<PositionAnalyser> {
            if (options.engine.empty()) {
                return std::make_unique<StrongAnalyser>();
            }
            // Several positions are analysed at once by separate engines, so each engine is told
            // to use a single thread; more would have them compete for the same cores.
            auto analyser = std::make_unique<UciAnalyser>(
                options.engine, std::vector<std::pair<std::string, std::string>>{{"Threads", "1"}});
            analysers.push_back(analyser.get());
            return analyser;
        },
        options.limits, threads);
    while (!runner.finished()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Checked before anything is printed, so a failed engine never leaves a partial review on
    // standard output. Only the first failure found is reported.
    for (const UciAnalyser* a : analysers) {
        if (!a->failure().empty()) {
            std::cerr << "korvane-review: " << options.engine << ": " << a->failure() << "\n";
            return 1;
        }
    }
    const GameReview review = runner.review();
    // --pgn wins when --json is given as well.
    std::cout << (options.pgn    ? reviewedPgn(*reading.game, review)
                  : options.json ? reviewJson(review)
                                 : reviewText(review));
    return 0;
}
