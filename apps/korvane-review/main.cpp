// korvane-review: reviews a game from a PGN file (see --help): every position scored by
// an engine, every move classed, each side's accuracy.
#include "notation/pgn.h"
#include "platform/game_files.h"
#include "review/review_report.h"
#include "review/review_runner.h"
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

constexpr const char* USAGE =
    "Usage: korvane-review GAME.pgn [--depth N | --movetime MS] [--json] [--engine COMMAND]\n"
    "                      [--threads N]\n"
    "Reviews the first game of GAME.pgn: every position is analysed, every move classed\n"
    "(best, good, inaccuracy ?!, mistake ?, blunder ?\?) and each side's accuracy given.\n"
    "  --depth N       analyse each position to depth N (1-40)\n"
    "  --movetime MS   analyse each position for MS milliseconds (1-600000)\n"
    "  --json          print the review as JSON\n"
    "  --engine CMD    the UCI engine that analyses (run directly, not through a shell)\n"
    "  --threads N     positions analysed at once, one engine each (1-64; default: cores)\n"
    "  --help          this text\n";

struct Options {
    std::string path;
    AnalysisLimits limits;
    bool json = false;
    std::string engine;
    int threads = 0;
};

std::optional<int> boundedNumber(std::string_view text, int low, int high) {
    int value         = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size() || value < low
        || value > high) {
        return std::nullopt;
    }
    return value;
}

// Reads the arguments; "" on success, else the message.
std::string parse(int argc, char** argv, Options& o, bool& help) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasValue = false;
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            value    = arg.substr(arg.find('=') + 1);
            arg      = arg.substr(0, arg.find('='));
            hasValue = true;
        }
        auto next = [&]() -> std::optional<std::string> {
            if (hasValue) {
                return value;
            }
            if (i + 1 < args.size()) {
                return args[++i];
            }
            return std::nullopt;
        };
        if (arg == "--help" || arg == "-h") {
            help = true;
            return "";
        }
        if (arg == "--json") {
            o.json = true;
        } else if (arg == "--depth" || arg == "--movetime" || arg == "--threads") {
            const auto text = next();
            const int high  = arg == "--depth" ? 40 : arg == "--threads" ? 64 : 600000;
            const auto n    = text ? boundedNumber(*text, 1, high) : std::nullopt;
            if (!n) {
                return arg + " needs a number from 1 to " + std::to_string(high);
            }
            (arg == "--depth"     ? o.limits.depth
             : arg == "--threads" ? o.threads
                                  : o.limits.movetimeMs) = *n;
        } else if (arg == "--engine") {
            const auto text = next();
            if (!text || text->empty()) {
                return "--engine needs a command";
            }
            o.engine = *text;
        } else if (arg == "--") {
            if (i + 1 < args.size() && o.path.empty()) {
                o.path = args[++i];
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return "unknown option '" + arg + "'";
        } else if (o.path.empty()) {
            o.path = arg;
        } else {
            return "only one game file, please";
        }
    }
    if (o.path.empty()) {
        return "no game file given";
    }
    if (o.limits.depth > 0 && o.limits.movetimeMs > 0) {
        return "give --depth or --movetime, not both";
    }
    if (o.engine.empty()) {
        return "no engine given (--engine COMMAND)";
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool help               = false;
    const std::string error = parse(argc, argv, options, help);
    if (help) {
        std::cout << USAGE;
        return 0;
    }
    if (!error.empty()) {
        std::cerr << "korvane-review: " << error << " (try --help)\n";
        return 2;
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
    if (options.limits.depth == 0 && options.limits.movetimeMs == 0) {
        options.limits.depth = 12;
    }
    const int threads = options.threads > 0
                            ? options.threads
                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<UciAnalyser*> analysers;
    ReviewRunner runner(
        reviewedGameFrom(reading.game->board, reading.game->start),
        [&] {
            auto analyser = std::make_unique<UciAnalyser>(
                options.engine, std::vector<std::pair<std::string, std::string>>{{"Threads", "1"}});
            analysers.push_back(analyser.get());
            return analyser;
        },
        options.limits, threads);
    while (!runner.finished()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (const UciAnalyser* a : analysers) {
        if (!a->failure().empty()) {
            std::cerr << "korvane-review: " << options.engine << ": " << a->failure() << "\n";
            return 1;
        }
    }
    const GameReview review = runner.review();
    std::cout << (options.json ? reviewJson(review) : reviewText(review));
    return 0;
}
