// korvane-match: plays two UCI engines against each other with full-rules arbitration,
// PGN out and the Elo difference of the result (see --help).
#include "cli/options_parser.h"
#include "match/match_options.h"
#include "match/match_report.h"
#include "match/pgn_file.h"
#include "match/pgn_writer.h"

#include <iostream>

using namespace korvane::match;

// Settles everything a match needs before the first game, then plays it and passes on each game as
// it ends. The parsed line's config is completed in place with openings, game count and engine
// names, and runMatch works from the result. Its two callbacks share writeFailed: the first sets
// it, the second reads it to let the match go on. Exit status 2 means no game was played, 1 that
// the PGN file failed.
int main(int argc, char** argv) {
    CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.error.empty()) {
        std::cerr << "korvane-match: " << line.error << "\n";
        return 2;
    }
    if (line.help) {
        std::cout << helpText();
        return 0;
    }
    if (line.version) {
        std::cout << "korvane-match " << korvane::cli::korvaneVersion() << "\n";
        return 0;
    }
    MatchConfig& config = line.config;
    if (!line.openingsPath.empty()) {
        std::string error;
        const auto openings = readOpeningsFile(line.openingsPath, error);
        // No value means the file could not be read; an empty list must stop here too, as the code
        // below takes empty openings for "no file given".
        if (!openings || openings->empty()) {
            std::cerr << "korvane-match: " << line.openingsPath << ": "
                      << (!openings ? error : "holds no opening line") << "\n";
            return 2;
        }
        config.openings = *openings;
    }
    // Needs the openings already stored: 10 of them give 20 games, none gives 2.
    if (!line.gamesGiven) {
        config.games = config.openings.empty() ? 2 : 2 * static_cast<int>(config.openings.size());
    }
    for (EngineSpec* engineSpec : {&config.first, &config.second}) {
        const auto failure = checkEngine(*engineSpec, config.arbiter);
        if (!failure.empty()) {
            std::cerr << "korvane-match: the engine '" << engineSpec->command << "' " << failure
                      << "\n";
            return 2;
        }
    }
    // An engine playing itself would otherwise appear twice under one name in the summary.
    if (config.first.name == config.second.name) {
        config.first.name += " (1)";
        config.second.name += " (2)";
    }
    PgnFile pgn;
    // Opened before play, so a bad path costs no games.
    if (!line.pgnPath.empty() && !pgn.open(line.pgnPath)) {
        std::cerr << "korvane-match: " << line.pgnPath << " cannot be written: " << pgn.error()
                  << "\n";
        return 2;
    }
    // A game the file does not take is reported at once and kept; no new game starts, and
    // what is still unwritten at the end goes to standard output rather than being lost.
    bool writeFailed  = false;
    const auto totals = runMatch(
        config,
        [&](const MatchGame& game) {
            if (!line.quiet) {
                std::cout << gameLine(game, config.games) << std::endl;
            }
            // The append comes before the writeFailed test, so later games are still handed over
            // after a failure; only the message is limited to one.
            if (pgn.isOpen() && !pgn.append(writePgn(game.record, line.event)) && !writeFailed) {
                writeFailed = true;
                std::cerr << "korvane-match: " << line.pgnPath
                          << " cannot be written: " << pgn.error()
                          << "; the match stops after the games under way" << std::endl;
            }
        },
        [&] { return !writeFailed; });
    std::cout << summaryText(totals, config.first.name, config.second.name);
    // An earlier append failure keeps exit status 1 even when this succeeds.
    if (pgn.isOpen() && !pgn.finish()) {
        writeFailed = true;
        std::cerr << "korvane-match: " << line.pgnPath << " cannot be written: " << pgn.error()
                  << "; " << pgn.pendingGames()
                  << (pgn.pendingGames() == 1 ? " game follows" : " games follow")
                  << " on standard output" << std::endl;
        std::cout << "\n" << pgn.pending() << std::flush;
    }
    return writeFailed ? 1 : 0;
}
