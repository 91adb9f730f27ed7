#pragma once

#include "apps/korvane/command_line.h"

#include <optional>
#include <string>

namespace platform {
class PreferenceStore;
}

namespace korvane::app {

// A game named on the command line (--pgn FILE or --fen "FEN"), read and checked whole
// before the window opens.
struct StartingGame {
    std::string text;  // the PGN or FEN as given
    bool whiteToMove = true;
    bool twoPlayers  = false;
};

// Nothing and no error when neither option was given; nothing and a message naming the
// file, the move or the FEN field when the game cannot be played.
std::optional<StartingGame> readStartingGame(const CommandLine& options, std::string& error);

// Hands the game to the board scene: it starts from it in place of a saved game. Against
// the computer the player takes the side to move.
void handOverStartingGame(platform::PreferenceStore& prefs, const StartingGame& game);

}  // namespace korvane::app
