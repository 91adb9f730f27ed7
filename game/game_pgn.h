#pragma once

#include "game/game.h"
#include "notation/pgn.h"

#include <string>

namespace korvane::game {

// The game's PGN, the one text the board, its files, the clipboard and a review write for a
// game: the Seven Tag Roster from the game's tags (the defaults of PgnTags where a tag is
// not set), the result and termination once it has ended, the time control when it has a
// clock, SetUp and FEN when it did not start from the standard position, then its moves.
std::string writeGamePgn(const Game& game);

// The tags writeGamePgn writes for `game`.
PgnTags gamePgnTags(const Game& game);

// A game read from PGN: its start, its moves and its tags, in their order (without Result,
// SetUp and FEN, which the game keeps as its outcome and start).
Game gameFromPgn(PgnGame pgn);

}  // namespace korvane::game
