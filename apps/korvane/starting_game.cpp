#include "apps/korvane/starting_game.h"

#include "notation/game_import.h"
#include "platform/game_files.h"
#include "platform/prefs.h"
#include "scene_kit/pref_keys.h"

namespace korvane::app {

std::optional<StartingGame> readStartingGame(const CommandLine& options, std::string& error) {
    error.clear();
    if (options.pgnPath.empty() && options.fen.empty()) {
        return std::nullopt;
    }
    std::string text  = options.fen;
    std::string where = "--fen";
    if (!options.pgnPath.empty()) {
        where = options.pgnPath;
        std::optional<std::string> bytes =
            platform::readSmallFile(options.pgnPath, MAX_PGN_FILE_BYTES, &error);
        if (!bytes) {
            return std::nullopt;
        }
        text = std::move(*bytes);
        // A file of many games is listed; the game picked is checked when it is opened.
        if (PgnList games = listPgnGames(text); games.games.size() > 1) {
            StartingGame many{std::move(text), true, options.twoPlayers, std::move(games)};
            return many;
        }
    }
    // A position given as --fen is read as a FEN whatever it looks like, so that its
    // fault is named field by field.
    if (options.pgnPath.empty()) {
        if (FenReading f = readFen(text); !f.start) {
            error = where + ": " + f.error;
            return std::nullopt;
        }
    }
    GameImport in = importGame(text);
    if (!in.imported) {
        error = where + ": " + in.error;
        return std::nullopt;
    }
    const PgnGame& game = in.imported->game;
    cgBoard last        = game.board;
    const bool finished =
        game.result != "*" || last.findStrictLegalMoves(last.whiteTurnToMove()).empty();
    StartingGame starting{std::move(text), game.board.whiteTurnToMove(), options.twoPlayers, {}};
    starting.finished = finished;
    return starting;
}

void handOverStartingGame(platform::PreferenceStore& prefs, const StartingGame& game) {
    prefs.setString(pref::PENDING_GAME, game.text);
    if (game.finished) {
        return;
    }
    prefs.setInt(pref::TWO_PLAYERS, game.twoPlayers ? 1 : 0);
    if (!game.twoPlayers) {
        prefs.setInt(pref::SIDE_PREF, game.whiteToMove ? 0 : 1);
    }
}

}  // namespace korvane::app
