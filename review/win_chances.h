#pragma once

#include "review/score.h"

namespace korvane::review {

// Winning chances on a 0..100 scale from a centipawn score (white's side):
//   Win% = 50 + 50 * (2 / (1 + exp(-0.00368208 * cp)) - 1)
// with cp held to -1000..1000 and a mate counting as +-1000 (Score::cappedCentipawns).
double whiteWinPercent(const Score& score);

// The same chances seen by one side.
double winPercentFor(bool white, const Score& score);

// One move's accuracy from the mover's winning chances before and after it:
//   accuracy = 103.1668 * exp(-0.04354 * (before - after)) - 3.1669, held to 0..100.
// A move that raises the mover's chances scores 100.
double moveAccuracy(double moverWinBefore, double moverWinAfter);

}  // namespace korvane::review
