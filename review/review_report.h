#pragma once

#include "review/game_review.h"

#include <string>

namespace korvane::review {

// The review as text for a terminal: one line a move (number, SAN, score after it, the
// engine's move, class and mark), then each side's accuracy and error counts.
std::string reviewText(const GameReview& review);

// The same as JSON: {"moves": [{"ply", "san", "score", "best", "class", "mark",
// "missed_mate", "better"}...], "white": {"accuracy", "inaccuracies", "mistakes",
// "blunders"}, "black": {...}}; a score is "0.35" or "#-3", an accuracy a number with one
// decimal, or null for a side without moves.
std::string reviewJson(const GameReview& review);

}  // namespace korvane::review
