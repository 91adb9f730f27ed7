#pragma once

#include "game/clock.h"
#include "game/game.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::game {

// The one codec between a Game and the values of the saved-game keys. It is handed the
// stored strings and gives back the strings to store; it never sees the store itself.
//
// The one-player game is kept as its algebraic text ("1. e4 e5 2. Nf3 ", the "SavedGameList"
// value), which replays from the standard start; a one-player game from another position is
// kept as a PGN of its own ("SavedGamePgn") and the text then reads " ". A two-player game is
// kept as a PGN ("SavedTwoPlayerGame"). The clocks of either are kept beside them as
// "control whiteMs blackMs plies" ("600+0 598200 600000 2").

// The value of the saved text that means no game is saved.
inline constexpr std::string_view NO_SAVED_GAME = "empty";
// The saved text after a new game was asked for: a game without moves.
inline constexpr std::string_view NEW_SAVED_GAME = " ";

// What a one-player game writes.
struct OnePlayerSave {
    // The saved text; nothing when the game has no move yet (it never replaces a saved one).
    std::optional<std::string> text;
    // The PGN of a game from another position; empty for a game from the standard start.
    std::string pgn;
    // Half-moves made.
    int loggedMoves = 0;
};
OnePlayerSave encodeOnePlayerGame(const Game& game);

// The one-player game the stored values hold: the PGN when it holds a game that reads, else
// the saved text, read up to its first move that does not resolve (a text with no readable
// move gives the start position). Nothing when the text is NO_SAVED_GAME.
std::optional<Game> decodeOnePlayerGame(std::string_view text, std::string_view pgn);

// The two-player game as its PGN, and back; nothing for an empty or unreadable text.
std::string encodeTwoPlayerGame(const Game& game);
std::optional<Game> decodeTwoPlayerGame(std::string_view pgn);

// The clocks of a game after `plies` half-moves; empty once the game is over (a finished
// game's clock is not resumed).
std::string encodeClocks(const GameClock& clock, std::size_t plies, bool over);
// The clocks kept for a game that has made `plies` half-moves: only when they were kept at
// that same move (a game of at least one move), their control reads and their times are
// within its reach.
std::optional<GameClock> decodeClocks(std::string_view saved, std::size_t plies);

}  // namespace korvane::game
