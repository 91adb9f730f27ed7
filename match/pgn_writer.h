#pragma once

#include "match/match_game.h"

#include <string>

namespace korvane::match {

// A finished game as PGN text: the seven standard tags, TimeControl, PlyCount and
// Termination, then the moves in standard algebraic notation wrapped under 80 columns,
// the reason the game ended as a closing comment, and the result.
std::string writePgn(const GameRecord& game, const std::string& event);

}  // namespace korvane::match
