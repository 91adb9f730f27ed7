/*
 * Turns the game's arguments into a CommandLine, or into one error text, and holds the help text
 * that describes them. The shared parser first splits the arguments into named options and plain
 * operands; the loop then checks and stores each option, and the checks on the game file come last
 * because they compare what options and operands left behind. Nothing is opened or started here:
 * paths and the FEN are passed on as text, and the first problem found ends the parse.
 */
#include "apps/korvane/command_line.h"

#include "board_scene/board_keys.h"
#include "cli/options_parser.h"

#include <charconv>

namespace korvane::app {

using cli::GivenOption;
using cli::parseArguments;
using cli::ParsedArguments;

namespace {

// Accepts only text that is a number from end to end, within low and high inclusive. "800px" fails
// because from_chars stops at the p, and empty or overflowing text fails through the error code.
// `out` is written only on success.
bool parseNumber(const std::string& text, long low, long high, long& out) {
    long v         = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size() || v < low || v > high) {
        return false;
    }
    out = v;
    return true;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    // Names stand without their dashes, which the messages below add again. Entries marked true
    // take a value; a name added here also needs a branch in the loop, or it is accepted without
    // effect.
    const ParsedArguments parsed = parseArguments(
        {
            {"headless"},
            {"stats"},
            {"every-frame"},
            {"two-players"},
            {"frame-trace", 0, true},
            {"script", 0, true},
            {"pgn", 0, true},
            {"fen", 0, true},
            {"frames", 0, true},
            {"size", 0, true},
        },
        args);
    if (!parsed.error.empty()) {
        return {std::nullopt, parsed.error};
    }
    // Help and version are only noted. The remaining checks still run, so a bad value in the
    // parsed options returns its error even beside --help.
    CommandLine c;
    c.help    = parsed.help;
    c.version = parsed.version;
    for (const GivenOption& option : parsed.options) {
        const std::string& a = option.name;
        const std::string& v = option.value;
        long n               = 0;
        // The four flags must be tested before the empty-value branch, since they carry no value
        // and would be refused there. A new flag belongs above that branch, a new option with a
        // value below it.
        if (a == "headless") {
            c.headless = true;
        } else if (a == "stats") {
            c.stats = true;
        } else if (a == "every-frame") {
            c.everyFrame = true;
        } else if (a == "two-players") {
            c.twoPlayers = true;
        } else if (v.empty()) {
            // Every option left takes a value, and none of them may be empty.
            if (a == "fen") {
                // A FEN has spaces between its fields, so the example shows the quotes: without
                // them a shell would pass only the piece placement as the value.
                return {
                    std::nullopt,
                    "--fen needs a position, for example --fen \"4k3/8/8/8/8/8/8/4K2R w K - 0 1\""};
            }
            return {std::nullopt, "--" + a + " needs a value"};
        } else if (a == "frame-trace") {
            c.frameTracePath = v;
        } else if (a == "script") {
            c.scriptPath = v;
        } else if (a == "pgn") {
            c.pgnPath = v;
        } else if (a == "fen") {
            c.fen = v;
        } else if (a == "frames") {
            // The lower bound is 1 because 0 in maxFrames already means running until quit.
            if (!parseNumber(v, 1, 100'000'000, n)) {
                return {std::nullopt, "--frames needs a positive number"};
            }
            c.maxFrames = n;
        } else if (a == "size") {
            // WIDTHxHEIGHT
            auto x = v.find('x');
            // The text is split at the first x: 1280x720 has it at index 4, giving "1280" and
            // "720". A second x, as in 1280x720x2, is left in the height and fails there. With
            // nothing after the x, substr returns an empty string rather than throwing, and
            // parseNumber refuses it.
            long w = 0, h = 0;
            if (x == std::string::npos || !parseNumber(v.substr(0, x), 320, 7680, w)
                || !parseNumber(v.substr(x + 1), 240, 4320, h)) {
                return {std::nullopt, "--size needs WIDTHxHEIGHT from 320x240 to 7680x4320, "
                                      "for example 1280x720"};
            }
            // Both are stored together, after both have passed, so a refused size never leaves
            // half a size behind. The ranges also make the narrowing to int lossless.
            c.width  = static_cast<int>(w);
            c.height = static_cast<int>(h);
        }
    }
    // A plain file argument, as a file manager passes one, is a game file: a PGN game or a
    // FEN position.
    if (parsed.operands.size() > 1) {
        return {std::nullopt, "one game file at a time, not " + parsed.operands[1]};
    }
    if (!parsed.operands.empty()) {
        // An empty name has to be caught here, because an empty pgnPath means that no file was
        // given.
        if (parsed.operands.front().empty()) {
            return {std::nullopt, "the game file's name is empty"};
        }
        // The operand goes into the same field as --pgn, so without this test it would silently
        // replace that path.
        if (!c.pgnPath.empty()) {
            return {std::nullopt, "give the game file once, not with --pgn as well"};
        }
        c.pgnPath = parsed.operands.front();
    }
    // Comes after the operand is stored, so a plain file beside --fen is refused as well as --pgn
    // beside it.
    if (!c.pgnPath.empty() && !c.fen.empty()) {
        return {std::nullopt, "give --pgn or --fen, not both"};
    }
    // Exactly one side is filled: here options with an empty error, on each failure above a
    // message with no options.
    return {c, {}};
}

// Adjacent literals merge into one before + applies, so only the program name and the board keys
// are joined in at run time; the keys come from the board's own help and cannot drift from it
// here. The rest is plain text: a changed option, range or default in the parser has to be changed
// here by hand.
std::string usageText(const std::string& program) {
    return "Usage: " + program
           + " [options] [FILE]\n"
             "Korvane Chess: play the computer or a friend on a 3D or 2D board.\n"
             "FILE, a PGN file or a FEN position, starts from it as --pgn does.\n"
             "Options take their value as --size 800x600 or --size=800x600; '--' ends\n"
             "the options.\n"
             "\n"
             "  --headless        run the scenes without a window (nothing is drawn) until\n"
             "                    Ctrl+C, --frames or the script's quit\n"
             "  --script FILE     play a scripted session through the game's input\n"
             "  --frames N        stop after N frames\n"
             "  --pgn FILE        start from the game of a PGN file (against the\n"
             "                    computer, which takes the side not to move); a file of\n"
             "                    many games lists them to pick one (Up, Down, Page Up,\n"
             "                    Page Down, Enter; type a name to filter; Escape closes)\n"
             "  --fen \"FEN\"       start from a position given as FEN\n"
             "  --two-players     with --pgn or --fen: a game for two players instead\n"
             "  --size WxH        window size in pixels (default 1280x720,\n"
             "                    smaller where the screen is)\n"
             "  --every-frame     draw every frame, not only when something changed (for\n"
             "                    measuring frame rates)\n"
             "  --stats           print frame-time figures when the game ends and, where\n"
             "                    every frame is drawn, show the frame time across the top\n"
             "                    of the board\n"
             "  --frame-trace FILE  write where each drawn frame's time went to FILE (a\n"
             "                    window only)\n"
             "  --version         print the version and exit\n"
             "  --help            print this help and exit\n"
             "\n"
             "Script lines (one command each; '#' starts a comment):\n"
             "  click X Y         click the canvas point (origin bottom-left; 1280x720 in\n"
             "                    a 16:9 window, 720 on the short side in others)\n"
             "  press NAME        click the visible button whose object is NAME\n"
             "  wait-for NAME [S] wait up to S seconds (default 10) until button NAME can be "
             "pressed\n"
             "  click-square SQ   click the board square SQ, for example e2\n"
             "  hold-square SQ    press on the board square SQ and keep the button down\n"
             "  move-to-square SQ move the pointer to square SQ (a held button drags)\n"
             "  release           let the button come up where the pointer is\n"
             "  locate-square SQ  print where the square is on the canvas\n"
             "  print-text NAME   print the text on object NAME and where it is, if shown\n"
             "  key COMBO         press a key, for example ctrl+c, escape, f5\n"
             "  type TEXT         type text into the field being edited\n"
             "  wait-frames N     let N frames pass\n"
             "  wait-seconds S    let S seconds of game time pass\n"
             "  wait-engine       wait until the computer has answered and its move is shown\n"
             "  screenshot PATH   save the next drawn frame as a PNG file\n"
             "  mark LABEL        with --stats: print frame figures since the last mark\n"
             "  quit              end the game\n"
             "\n"
             "Keys on the board:\n"
           + board::boardKeysHelp()
           + "\n"
             "Developer log: scene events, the computer's moves and pawn promotions (the\n"
             "search's trial moves included) are written to standard error, one line each;\n"
             "a line repeated within one frame is written once with its count.\n"
             "\n"
             "Settings are kept in $KORVANE_CONFIG_DIR/prefs.json, else\n"
             "$XDG_CONFIG_HOME/korvane/prefs.json, else ~/.config/korvane/prefs.json.\n";
}

}  // namespace korvane::app
