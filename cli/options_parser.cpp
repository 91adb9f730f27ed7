/*
 * Reads a command line with getopt_long and answers the options that programs share.
 * parseArguments adds help and version to the program's rules, translates them into getopt's
 * tables, and collects options and operands until the end or the first fault, which describeFault
 * words. answerCommonOptions then turns the result into output and an exit status, or nullopt to
 * go on. The scan uses getopt's process-wide variables, so two parses must not overlap.
 */
#include "cli/options_parser.h"

#include <cstdio>
#include <getopt.h>

namespace korvane::cli {

namespace {

// getopt_long reports an option by the number returned; long-only options get numbers
// above every character.
constexpr int FIRST_LONG_CODE = 0x100;

// The length test keeps a bare "--", which ends the options, from counting as a long option.
bool isLongOption(const std::string& arg) {
    return arg.size() > 2 && arg.starts_with("--");
}

// The long option an argument names ("--siz=1" names "size" when no other option starts
// with "siz"), or nullptr for none or more than one.
const OptionRule*
matchLong(const std::vector<OptionRule>& rules, const std::string& arg, int& matches) {
    // For "--siz=1" the '=' is at 5, so 5 - 2 = 3 characters are taken: "siz". Without '=' the
    // whole rest is the name.
    const std::string name =
        arg.substr(2, arg.find('=') == std::string::npos ? std::string::npos : arg.find('=') - 2);
    matches               = 0;
    const OptionRule* hit = nullptr;
    for (const OptionRule& rule : rules) {
        // An exact name wins at once, even when it is also the start of a longer option's name;
        // otherwise the shorter one could not be given.
        if (rule.name == name) {
            matches = 1;
            return &rule;
        }
        if (rule.name.starts_with(name)) {
            ++matches;
            hit = &rule;
        }
    }
    return matches == 1 ? hit : nullptr;
}

std::string describeFault(const std::vector<OptionRule>& rules,
                          const std::string& arg,
                          int optopt,
                          bool missingValue) {
    // getopt_long returns the same '?' for an unknown name, an ambiguous one and an unwanted
    // value, so the name is matched again to tell them apart.
    if (isLongOption(arg)) {
        int matches            = 0;
        const OptionRule* rule = matchLong(rules, arg, matches);
        const std::string name = arg.substr(0, arg.find('='));
        if (matches > 1) {
            return "ambiguous option '" + name + "'";
        }
        if (rule == nullptr) {
            return "unknown option '" + name + "'";
        }
        if (missingValue) {
            return "--" + rule->name + " needs a value";
        }
        return "--" + rule->name + " takes no value";
    }
    // For a short option getopt leaves the letter at fault in optopt.
    if (missingValue) {
        return std::string("-") + static_cast<char>(optopt) + " needs a value";
    }
    if (optopt != 0) {
        return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
    }
    return "unknown option '" + arg + "'";
}

}  // namespace

ParsedArguments parseArguments(const std::vector<OptionRule>& programOptions,
                               const std::vector<std::string>& args) {
    // The list must be complete before the tables are built: they point into the names held here,
    // and adding a rule later could move them.
    std::vector<OptionRule> rules = programOptions;
    rules.push_back({"help", 'h', false});
    rules.push_back({"version", 0, false});

    std::vector<option> longOptions;
    std::string shortOptions = ":";  // ':' first: a missing value is told from an unknown option
    for (std::size_t i = 0; i < rules.size(); ++i) {
        // The code is the rule's index plus 0x100, so rule 2 gets 0x102 and the loop below gets
        // the index back by subtraction. Distinct codes also let getopt see that two options
        // sharing a prefix are ambiguous.
        const int code = FIRST_LONG_CODE + static_cast<int>(i);
        longOptions.push_back({rules[i].name.c_str(),
                               rules[i].takesValue ? required_argument : no_argument, nullptr,
                               code});
        if (rules[i].shortName != 0) {
            shortOptions += rules[i].shortName;
            if (rules[i].takesValue) {
                shortOptions += ':';
            }
        }
    }
    // getopt_long finds the end of the table by this all-zero entry.
    longOptions.push_back({nullptr, 0, nullptr, 0});

    // getopt_long permutes its argument array, so it works on a copy; the program name
    // comes first, as in argv.
    std::vector<std::string> copy = args;
    copy.insert(copy.begin(), "program");
    std::vector<char*> argv;
    // The pointers are taken only after "program" has been inserted, since the insertion moves the
    // strings.
    for (std::string& arg : copy) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copy.size());

    ParsedArguments parsed;
    opterr = 0;  // faults are reported by the caller, in its words
    optind = 0;  // 0: glibc starts a new scan, forgetting any earlier one
    for (;;) {
        const int code =
            getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        if (code == -1) {
            break;
        }
        if (code == '?' || code == ':') {
            const std::string arg = argv[optind - 1] != nullptr ? argv[optind - 1] : "";
            parsed.error          = describeFault(rules, arg, optopt, code == ':');
            return parsed;
        }
        const OptionRule* rule = nullptr;
        if (code >= FIRST_LONG_CODE) {
            rule = &rules[static_cast<std::size_t>(code - FIRST_LONG_CODE)];
        } else {
            for (const OptionRule& s : rules) {
                if (s.shortName == code) {
                    rule = &s;
                }
            }
        }
        if (rule == nullptr) {
            continue;
        }
        if (rule->name == "help") {
            parsed.help = true;
        } else if (rule->name == "version") {
            parsed.version = true;
        } else {
            // Repeated options are all kept, in the order given. The value is copied into a string
            // because optarg points into the local copy, which is gone after the return.
            parsed.options.push_back({rule->name, rule->takesValue && optarg ? optarg : ""});
        }
    }
    // By now the operands have been moved behind the options and optind marks the first: "a --size
    // 3 b" yields a and b if size takes a value.
    for (int i = optind; i < argc; ++i) {
        parsed.operands.emplace_back(argv[static_cast<std::size_t>(i)]);
    }
    return parsed;
}

std::string_view korvaneVersion() {
    return KORVANE_VERSION;
}

std::optional<int> answerCommonOptions(const ParsedArguments& parsed,
                                       std::string_view program,
                                       std::string_view usage) {
    // The fault is tested first, so "--help --bad" reports the fault with status 2 although help
    // was already recorded. Help in turn goes before version.
    if (!parsed.error.empty()) {
        // A string_view need not end in a null byte, so its length is passed along with its
        // pointer.
        std::fprintf(stderr, "%.*s: %s (try --help)\n", static_cast<int>(program.size()),
                     program.data(), parsed.error.c_str());
        return 2;
    }
    if (parsed.help) {
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        std::fflush(stdout);
        return 0;
    }
    if (parsed.version) {
        const std::string_view version = korvaneVersion();
        std::printf("%.*s %.*s\n", static_cast<int>(program.size()), program.data(),
                    static_cast<int>(version.size()), version.data());
        std::fflush(stdout);
        return 0;
    }
    return std::nullopt;
}

std::optional<int>
answerHelpOnly(int argc, char** argv, std::string_view program, std::string_view usage) {
    // No rules are needed, as parseArguments adds help and version itself. argc must be at least
    // 1, or the range would start past its end.
    ParsedArguments parsed = parseArguments({}, std::vector<std::string>(argv + 1, argv + argc));
    // A leftover operand becomes a fault, even beside --help, but does not replace one found
    // earlier.
    if (parsed.error.empty() && !parsed.operands.empty()) {
        parsed.error = "unexpected argument '" + parsed.operands.front() + "'";
    }
    return answerCommonOptions(parsed, program, usage);
}

}  // namespace korvane::cli
