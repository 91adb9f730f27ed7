#pragma once

#include "apps/korvane/command_line.h"
#include "notation/pgn_list.h"

#include <optional>
#include <string>

namespace platform {
class PreferenceStore;
}

namespace korvane::app {

// A game named on the command line (--pgn FILE or --fen "FEN"), read and checked whole
// before the window opens; or a file of many games, listed for the player to pick one.
struct StartingGame {
    std::string text;  // the PGN or FEN as given (the whole file when it holds many games)
    bool whiteToMove = true;
    bool twoPlayers  = false;
    // More than one game: the games of the file, to be listed (nothing is checked yet).
    PgnList games;
    // The game has ended (a recorded result, or mate or stalemate on the board): it opens to
    // be looked through, and handing it over leaves the player's settings alone.
    bool finished = false;
    bool manyGames() const { return games.games.size() > 1; }
};

// Nothing and no error when neither option was given; nothing and a message naming the
// file, the move or the FEN field when the game cannot be played. A file is read up to
// MAX_PGN_FILE_BYTES; one game of it up to MAX_PGN_BYTES.
std::optional<StartingGame> readStartingGame(const CommandLine& options, std::string& error);

// Hands the game to the board scene: it starts from it in place of a saved game. Against
// the computer the player takes the side to move; a finished game changes no setting (the
// mode and side are chosen when a game is continued from it).
void handOverStartingGame(platform::PreferenceStore& prefs, const StartingGame& game);

}  // namespace korvane::app
