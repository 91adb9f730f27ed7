#pragma once

#include "game/game.h"
#include "notation/pgn.h"

#include <string>

namespace korvane::game {

// The game's PGN, the one text the board, its files, the clipboard and a review write for a
// game: the Seven Tag Roster from the game's tags (the defaults of PgnTags where a tag is
// not set), SetUp and FEN when it did not start from the standard position, the game's other
// tags in their order, the time control when it has a clock and the termination once it has
// ended (a source's own tags of those names where the game has none), then its moves with
// the notes kept on them and the result.
std::string writeGamePgn(const Game& game);

// The game as the PGN record writeGamePgn writes: tags, start, moves with their notes,
// result.
PgnGame gamePgnRecord(const Game& game);

// The tags writeGamePgn writes for `game`.
PgnTags gamePgnTags(const Game& game);

// A game read from PGN: its start, its moves with their notes (NAGs, comments, variations)
// and its tags, in their order (without Result, SetUp and FEN, which the game keeps as its
// outcome and start).
Game gameFromPgn(PgnGame pgn);

}  // namespace korvane::game
