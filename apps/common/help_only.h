#pragma once
// The command line of a program that takes no argument but --help.

#include <cstdio>
#include <optional>
#include <string_view>

namespace korvane::app {

// With --help (or -h) first: `usage` on standard output, exit status 0. With any other
// argument: its name on standard error, exit status 2. Without arguments: nullopt, and the
// program runs.
inline std::optional<int>
answerHelpOnly(int argc, char** argv, std::string_view program, std::string_view usage) {
    if (argc < 2) {
        return std::nullopt;
    }
    const std::string_view arg = argv[1];
    if (arg == "--help" || arg == "-h") {
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        std::fflush(stdout);
        return 0;
    }
    std::fprintf(stderr, "%.*s: unknown argument '%s' (try --help)\n",
                 static_cast<int>(program.size()), program.data(), argv[1]);
    return 2;
}

}  // namespace korvane::app
