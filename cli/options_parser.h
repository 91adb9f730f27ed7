#pragma once
// One reading of every program's command line, in the GNU forms: `--name VALUE`,
// `--name=VALUE`, `-x VALUE`, `-xVALUE`, a long name shortened to any prefix that names
// one option alone, and `--` ending the options (what follows is taken as operands, even
// when it starts with a dash). --help (-h) and --version are known to every program.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::cli {

// An option a program takes: its long name without the dashes, an optional one-letter
// form, and whether it takes a value.
struct OptionRule {
    std::string name;
    char shortName  = 0;
    bool takesValue = false;
};

// One option as given, in the order of the command line.
struct GivenOption {
    std::string name;   // the long name, whichever form was typed
    std::string value;  // empty for an option without a value
};

struct ParsedArguments {
    std::vector<GivenOption> options;
    std::vector<std::string> operands;  // the arguments that are no options
    bool help    = false;
    bool version = false;
    std::string error;  // the first fault, naming the argument; empty when all was read
};

// Reads the arguments after the program name. Reading stops at the first fault.
ParsedArguments parseArguments(const std::vector<OptionRule>& rules,
                               const std::vector<std::string>& args);

// The version every program reports, the project's.
std::string_view korvaneVersion();

// What main() does with the options every program shares. A fault: `program: fault (try
// --help)` on standard error, status 2. --help: `usage` on standard output, status 0.
// --version: `program VERSION` on standard output, status 0. Otherwise nullopt: the program
// runs.
std::optional<int> answerCommonOptions(const ParsedArguments& parsed,
                                       std::string_view program,
                                       std::string_view usage);

// The whole command line of a program that takes no argument but --help and --version.
std::optional<int>
answerHelpOnly(int argc, char** argv, std::string_view program, std::string_view usage);

}  // namespace korvane::cli
