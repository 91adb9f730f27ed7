#pragma once

#include "rules/move.h"

#include <vector>

// The game's repetition rule: the same back-and-forth pair of moves of each side played
// three times. With n moves in the history (at least 10), the last move has the squares of
// the ones four and eight half-moves earlier, and so has the one before it. The rule
// compares move squares only, not positions. The game's end judgement and the search's
// root moves both ask it.
bool repeatsMoveSquares(const std::vector<cgSimpleMove>& history);
