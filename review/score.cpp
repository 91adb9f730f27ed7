/*
 * Turns engine scores to white's side, bounds them for the formulas and writes them as text. Both
 * text functions share pawnsText for centipawns and differ in the plus sign and the mate form.
 */
#include "review/score.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace korvane::review {

namespace {
constexpr int MATE_CENTIPAWNS = 1000;

// Centipawns as pawns with two decimals; `plus` stands before a score that is not negative.
std::string pawnsText(int cp, const char* plus) {
    char text[32];
    // Widening first keeps the lowest int from overflowing. The sign is written apart from the
    // digits, so -5 keeps its minus and becomes -0.05.
    const long long magnitude = std::llabs(static_cast<long long>(cp));
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cp < 0 ? "-" : plus, magnitude / 100,
                  magnitude % 100);
    return text;
}
}  // namespace

Score Score::fromMover(bool whiteToMove, int cp, int moverMateIn) {
    if (moverMateIn != 0) {
        const bool moverMates = moverMateIn > 0;
        // Black to move with -3 is being mated: false == false, so white mates in 3.
        return mateFor(moverMates == whiteToMove, std::abs(moverMateIn));
    }
    return fromCentipawns(whiteToMove ? cp : -cp);
}

int Score::cappedCentipawns() const {
    if (mate) {
        return whiteMates ? MATE_CENTIPAWNS : -MATE_CENTIPAWNS;
    }
    return std::clamp(centipawns, -MATE_CENTIPAWNS, MATE_CENTIPAWNS);
}

std::string evalText(const Score& score) {
    if (score.mate) {
        return std::string(score.whiteMates ? "#" : "#-") + std::to_string(score.mateIn);
    }
    return pawnsText(score.centipawns, "");
}

std::string displayText(const Score& score) {
    if (score.mate) {
        return std::string(score.whiteMates ? "M" : "-M") + std::to_string(score.mateIn);
    }
    return pawnsText(score.centipawns, "+");
}

}  // namespace korvane::review
