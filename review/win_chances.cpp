/*
 * Maps scores to winning chances on a logistic curve, and the drop in those chances to a move's
 * accuracy.
 */
#include "review/win_chances.h"

#include <algorithm>
#include <cmath>

namespace korvane::review {

double whiteWinPercent(const Score& score) {
    const double cp = score.cappedCentipawns();
    return 50.0 + 50.0 * (2.0 / (1.0 + std::exp(-0.00368208 * cp)) - 1.0);
}

double winPercentFor(bool white, const Score& score) {
    const double w = whiteWinPercent(score);
    return white ? w : 100.0 - w;
}

double moveAccuracy(double moverWinBefore, double moverWinAfter) {
    // A fall from 60 to 50 gives about 63.6; unchanged chances give 99.9999.
    const double raw = 103.1668 * std::exp(-0.04354 * (moverWinBefore - moverWinAfter)) - 3.1669;
    return std::clamp(raw, 0.0, 100.0);
}

}  // namespace korvane::review
