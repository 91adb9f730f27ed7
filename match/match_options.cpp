/*
 * Turns the match program's arguments into a CommandLine, or into one carrying an error text.
 * parseCommandLine gives the words to the shared parser with a table of options, then walks the
 * parsed options in order, because an option's place relative to `--engine` decides which engine
 * it belongs to. Engine options gather in EngineSettings and are merged into the two engine
 * specifications only at the end, once the whole line has been read. The first error is the one
 * reported, and it stops the walk.
 */
#include "match/match_options.h"

#include "cli/options_parser.h"
#include "match/uci_engine.h"

#include <charconv>
#include <optional>

namespace korvane::match {

namespace {

// The whole text must be a number: "12ms" fails because reading stops before its end, and an empty
// text, a leading "+" or space, or a value too large for long long fails in from_chars. Both
// bounds are inclusive.
std::optional<long long> readNumber(const std::string& text, long long lowest, long long highest) {
    long long value         = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < lowest
        || value > highest) {
        return std::nullopt;
    }
    return value;
}

// Settings that apply to one engine, or to both when given before the first --engine.
struct EngineSettings {
    // Being optional keeps "not given" apart from a given value, which is what lets an engine fall
    // back to the shared setting.
    std::optional<std::string> name;
    std::vector<std::pair<std::string, std::string>> options;
    // `--depth`, `--movetime` and `--clock` all write this one field, so the last of them given
    // for an engine wins.
    std::optional<TimeControl> control;
};

}  // namespace

// A raw string, so line breaks, indentation and the backslash in the example are printed as they
// stand. The defaults and limits named in it are plain text: a change to one in code, such as the
// 100 ms per move, has to be repeated here.
std::string helpText() {
    return R"(korvane-match: plays two UCI chess engines against each other.

Usage: korvane-match [options] --engine COMMAND [engine options] --engine COMMAND [engine options]

Every move is checked with the full rules of chess. Games end by mate, stalemate,
threefold repetition, the fifty-move rule or insufficient material; an engine that
crashes, does not answer within its limit, or sends an illegal or malformed move
loses that game, and the reason is recorded. The match goes on either way.

Engines (exactly two):
  --engine COMMAND       the command line that starts the engine, as one argument
                         (split into words with shell-like quotes; no shell is run)
Engine options, for the engine named last; given before the first --engine, for both:
  --name TEXT            the name in the game record (default: the engine's id name)
  --option NAME=VALUE    a UCI option, sent as 'setoption name NAME value VALUE'
                         (repeatable)
  --depth N              search N plies per move
  --movetime MS          think MS milliseconds per move (the default, 100)
  --clock S[+INC]        a clock of S seconds, INC seconds added per move (10+0.1)

Match options:
  --openings FILE        opening lines, one per line, in coordinate moves
                         ('e2e4 e7e5 g1f3'; '#' starts a comment); each line is
                         played twice with colours reversed
  --games N              games in all (default: two per opening line, else 2)
  --concurrency N        games played at once (default 1)
  --pgn FILE             append every game to FILE as PGN
  --event TEXT           the PGN Event tag (default korvane-match)
  --margin MS            time past a move time or a clock before the move is lost
                         (default 200)
  --depth-limit S        seconds a move at a fixed depth may take (default 60)
  --startup-limit S      seconds for the hand-shake and each new game (default 10)
  --queen-promotions     every promotion is to a queen, as on a board that offers
                         nothing else: an under-promotion an engine sends is played
                         as the queen promotion and noted in the game record
  --quiet                no line per game
  --help                 this text
  --version              the program's version

Options take their value as --games 10 or --games=10.

Output: one line per game, then the first engine's wins, draws and losses, its score
and its Elo difference from the second engine with the 95% interval, and a last line
for scripts:
  result games=N wins=W draws=D losses=L elo=E low=A high=B
Exit status: 0 after the match; 1 when the PGN file stopped taking games (the error is
shown at once, no new game starts, and games that could not be written are printed on
standard output after the summary); 2 for a wrong command line, an openings file that
cannot be read (only a regular file of at most 8 MB is), or an engine that does not start.

Example:
  korvane-match --clock 10+0.1 --openings match/openings.txt --concurrency 4 \
      --engine build/release/apps/vantor-uci/vantor-uci \
      --engine /usr/games/stockfish --option UCI_LimitStrength=true --option UCI_Elo=1350
)";
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    EngineSettings shared;
    std::vector<std::pair<std::string, EngineSettings>> engines;
    // Looked up afresh at each call, since the target moves with every `--engine` and a growing
    // vector may relocate its elements. In `--depth 5 --engine a --name x --engine b`, the depth
    // goes to the shared settings and the name to the first engine.
    const auto settings = [&]() -> EngineSettings& {
        return engines.empty() ? shared : engines.back().second;
    };
    // Keeps the first message only. An empty text changes nothing, so the parser's error can be
    // passed in without a test.
    const auto fail = [&](const std::string& text) {
        if (line.error.empty()) {
            line.error = text;
        }
    };

    // Rows marked true take a value; the others are plain switches. A new option needs a row here
    // and a branch in the chain below, for a name with only a row would be accepted and then have
    // no effect.
    const korvane::cli::ParsedArguments parsed = korvane::cli::parseArguments(
        {
            {"engine", 0, true},
            {"name", 0, true},
            {"option", 0, true},
            {"depth", 0, true},
            {"movetime", 0, true},
            {"clock", 0, true},
            {"openings", 0, true},
            {"games", 0, true},
            {"concurrency", 0, true},
            {"pgn", 0, true},
            {"event", 0, true},
            {"margin", 0, true},
            {"depth-limit", 0, true},
            {"startup-limit", 0, true},
            {"queen-promotions"},
            {"quiet"},
        },
        args);
    line.help    = parsed.help;
    line.version = parsed.version;
    fail(parsed.error);
    // An engine command with arguments has to be quoted as one word; otherwise the extra words can
    // end up here as operands.
    if (parsed.error.empty() && !parsed.operands.empty()) {
        fail("unexpected argument '" + parsed.operands.front() + "' (see --help)");
    }

    // The error is part of the condition, so a parser error or stray operand keeps the loop from
    // starting, and a bad value ends it after that option.
    for (std::size_t i = 0; i < parsed.options.size() && line.error.empty(); ++i) {
        const std::string arg  = "--" + parsed.options[i].name;
        const std::string text = parsed.options[i].value;
        // On failure this records the message and returns nothing, so the caller leaves its
        // setting alone. `--depth 0` gives "--depth takes a whole number from 1 to 100, not '0'".
        const auto number = [&](long long lowest, long long highest) -> std::optional<long long> {
            const auto read = readNumber(text, lowest, highest);
            if (!read) {
                fail(arg + " takes a whole number from " + std::to_string(lowest) + " to "
                     + std::to_string(highest) + ", not '" + text + "'");
            }
            return read;
        };

        if (arg == "--engine") {
            // The new entry starts with empty settings and at once becomes the target of
            // settings(). The number of engines is checked after the loop, so the message can give
            // the full count.
            engines.push_back({text, {}});
        } else if (arg == "--name") {
            settings().name = text;
        } else if (arg == "--option") {
            // The first equals sign splits the text, so a value may hold more of them: "Path=a=b"
            // gives the name "Path" and the value "a=b". "Path=" is accepted with an empty value,
            // while "=b" has no name and is refused.
            const auto equals = text.find('=');
            if (equals == std::string::npos || equals == 0) {
                fail("--option takes NAME=VALUE, not '" + printableText(text, 80) + "'");
            } else if (hasControlCharacter(text)) {
                fail("--option '" + printableText(text, 80)
                     + "' holds a control character (a newline or the like), which would end "
                       "the engine's command early");
            } else {
                settings().options.push_back({text.substr(0, equals), text.substr(equals + 1)});
            }
        } else if (arg == "--depth") {
            if (const auto n = number(1, 100)) {
                // The range already checked fits an int, so the cast loses nothing; the same holds
                // for the other casts in this chain.
                settings().control = TimeControl::fixedDepth(static_cast<int>(*n));
            }
        } else if (arg == "--movetime") {
            if (const auto n = number(1, 3600000)) {
                settings().control = TimeControl::perMove(static_cast<int>(*n));
            }
        } else if (arg == "--clock") {
            const auto clock = TimeControl::parseClock(text);
            if (!clock) {
                fail("--clock takes seconds with an optional increment (10+0.1), not '" + text
                     + "'");
            } else {
                settings().control = *clock;
            }
        } else if (arg == "--openings") {
            line.openingsPath = text;
        } else if (arg == "--games") {
            if (const auto n = number(1, 1000000)) {
                line.config.games = static_cast<int>(*n);
                // Marks the number as the user's choice, so that it can be told from the default,
                // which depends on the opening lines.
                line.gamesGiven   = true;
            }
        } else if (arg == "--concurrency") {
            if (const auto n = number(1, 256)) {
                line.config.concurrency = static_cast<int>(*n);
            }
        } else if (arg == "--pgn") {
            line.pgnPath = text;
        } else if (arg == "--event") {
            line.event = text;
        } else if (arg == "--margin") {
            // Zero is allowed here, unlike in the other numeric options, and leaves no time beyond
            // the limit.
            if (const auto n = number(0, 600000)) {
                line.config.arbiter.margin = std::chrono::milliseconds(*n);
            }
        } else if (arg == "--depth-limit") {
            if (const auto n = number(1, 86400)) {
                // The option counts in seconds and the setting in milliseconds; the duration types
                // convert, so 60 is stored as 60000 ms.
                line.config.arbiter.depthLimit = std::chrono::seconds(*n);
            }
        } else if (arg == "--startup-limit") {
            if (const auto n = number(1, 3600)) {
                line.config.arbiter.startupLimit = std::chrono::seconds(*n);
            }
        } else if (arg == "--queen-promotions") {
            line.config.arbiter.queenPromotionsOnly = true;
        } else if (arg == "--quiet") {
            line.quiet = true;
        }
    }
    // Returning before the engine count lets `--help` or `--version` stand alone without an error
    // about missing engines. The configuration's two engines are not filled in on this path.
    if (line.help || line.version || !line.error.empty()) {
        return line;
    }
    if (engines.size() != 2) {
        line.error = "two engines are needed (--engine COMMAND twice), not "
                     + std::to_string(engines.size());
        return line;
    }
    // A name or control is taken from the engine's own settings, then the shared ones, then the
    // default. Options are joined instead: with a shared Hash=64 and the engine's own Hash=128 the
    // list holds both, the engine's own last.
    const auto build = [&](const std::pair<std::string, EngineSettings>& engine) {
        EngineSpec engineSpec;
        engineSpec.command = engine.first;
        engineSpec.name    = engine.second.name.value_or(shared.name.value_or(""));
        engineSpec.options = shared.options;
        engineSpec.options.insert(engineSpec.options.end(), engine.second.options.begin(),
                                  engine.second.options.end());
        // With `--depth 8` before the first engine and `--clock 10+0.1` after the second, the
        // first engine searches to depth 8 and the second plays on the clock.
        engineSpec.control =
            engine.second.control.value_or(shared.control.value_or(TimeControl::perMove(100)));
        return engineSpec;
    };
    line.config.first  = build(engines[0]);
    line.config.second = build(engines[1]);
    return line;
}

}  // namespace korvane::match
