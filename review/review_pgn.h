#pragma once

#include "notation/pgn.h"
#include "review/game_review.h"

#include <string>

namespace korvane::review {

// The reviewed game as PGN that other chess programs read: the game's own tags and
// annotations kept; after every move a `[%eval 0.35]` comment with the score of the
// position it led to (`[%eval #-3]` for a mate; none after a mate on the board, where
// the game ends); the NAG of each classed move ($6 ?!, $2 ?, $4 ??) added to its own.
// An eval comment the game already had is replaced, so a game reviewed twice carries one.
// `review` must be the review of `game`'s main line (as many moves, in order).
std::string reviewedPgn(PgnGame game, const GameReview& review);

// The same annotations on the game as a value, for a caller that writes it itself.
PgnGame annotatedForReview(PgnGame game, const GameReview& review);

}  // namespace korvane::review
