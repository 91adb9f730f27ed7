// korvane-perft [--depth N] [--divide] [MOVE...]
// Plays the coordinate moves from the standard start position and prints the number of
// leaves of the strictly legal move tree of depth N (default 1) as its last line; with
// --divide, first one "MOVE: COUNT" line per root move. Errors go to stderr, exit 2.
#include "rules/board.h"
#include "rules/coordinate_move.h"
#include "rules/perft.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {
constexpr int MaxDepth = 10;

constexpr const char* Usage = "usage: korvane-perft [--depth N] [--divide] [MOVE...]\n";

int usageError(const std::string& message) {
    std::fprintf(stderr, "korvane-perft: %s\n%s", message.c_str(), Usage);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    int depth   = 1;
    bool divide = false;
    std::vector<std::string_view> moveTexts;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf(
                "%s"
                "Plays the coordinate moves (e2e4 e7e5 e1g1 ..., a promotion may end in q)\n"
                "from the start position and prints the number of leaves of the strictly\n"
                "legal move tree of depth N (default 1); --divide first prints one\n"
                "'MOVE: COUNT' line per root move.\n",
                Usage);
            return 0;
        }
        if (arg == "--divide") {
            divide = true;
        } else if (arg == "--depth") {
            if (i + 1 >= argc) {
                return usageError("--depth needs a number");
            }
            std::string_view value = argv[++i];
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), depth);
            if (error != std::errc() || end != value.data() + value.size() || depth < 0
                || depth > MaxDepth) {
                return usageError("--depth must be a whole number from 0 to "
                                  + std::to_string(MaxDepth) + ", not '" + std::string(value)
                                  + "'");
            }
        } else if (arg.starts_with("--")) {
            return usageError("unknown option '" + std::string(arg) + "'");
        } else {
            moveTexts.push_back(arg);
        }
    }

    cgBoard board;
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
        for (const auto& [text, count] : perftDivide(board, depth)) {
            std::printf("%s: %llu\n", text.c_str(), static_cast<unsigned long long>(count));
            total += count;
        }
        std::printf("%llu\n", static_cast<unsigned long long>(depth == 0 ? 1 : total));
    } else {
        std::printf("%llu\n", static_cast<unsigned long long>(perftCount(board, depth)));
    }
    return 0;
}
