/*
 * Computes both sides' accuracy in two passes without keeping any state. The first gives each move
 * a weight from how much the Win% swings around it, over the moves of both sides; the second walks
 * every other move to average one side's accuracies with those weights.
 */
#include "review/accuracy.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

namespace korvane::review {

namespace {

// Divides by count, not count - 1, so count must be above 0. For 50 and 60 the mean is 55, the
// squares sum to 50, and the result is 5.
double standardDeviation(const std::vector<double>& values, std::size_t first, std::size_t count) {
    double mean = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        mean += values[first + i];
    }
    mean /= static_cast<double>(count);
    double squares = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double d = values[first + i] - mean;
        squares += d * d;
    }
    return std::sqrt(squares / static_cast<double>(count));
}

// The volatility weight of every move (see accuracy.h).
std::vector<double> moveWeights(const std::vector<double>& whiteWin, std::size_t moves) {
    // Whole-number division: 15 moves give 1, raised to 2; 47 give 4; 200 give 20, lowered to 8.
    const std::size_t window = std::min(std::clamp<std::size_t>(moves / 10, 2, 8), whiteWin.size());
    std::vector<double> weights(moves);
    for (std::size_t i = 0; i < moves; ++i) {
        // The window ends at position i + 1, or is the first one while that is too early.
        const std::size_t end   = std::max(i + 2, window);
        // With a window of 4, moves 0 to 2 use positions 0..3 and move 3 uses 1..4. The last
        // move's end is moves + 1, the number of positions.
        const std::size_t first = end - window;
        // The lower bound also keeps weightSum above zero in a game whose Win% never changes.
        weights[i]              = std::clamp(standardDeviation(whiteWin, first, window), 0.5, 12.0);
    }
    return weights;
}

SideAccuracy sideAccuracy(const std::vector<double>& accuracies,
                          const std::vector<double>& weights,
                          std::size_t firstMove) {
    double weighted   = 0.0;
    double weightSum  = 0.0;
    double inverseSum = 0.0;
    std::size_t count = 0;
    for (std::size_t i = firstMove; i < accuracies.size(); i += 2) {
        weighted += accuracies[i] * weights[i];
        weightSum += weights[i];
        inverseSum += 1.0 / std::max(accuracies[i], 1.0);
        ++count;
    }
    // Both means would divide zero by zero, as for black when white made the only move.
    if (count == 0) {
        return {};
    }
    // Accuracies 100 and 50 with weights 1 and 3 give 250 / 4 = 62.5 here, 2 / 0.03 = 66.7 below,
    // and 64.6 as the result.
    const double wmean = weighted / weightSum;
    const double hmean = static_cast<double>(count) / inverseSum;
    return SideAccuracy{true, (wmean + hmean) / 2.0};
}

}  // namespace

GameAccuracy gameAccuracy(const std::vector<double>& whiteWin,
                          const std::vector<double>& moveAccuracies,
                          bool whiteMovesFirst) {
    // moveWeights reads one position past each move's own index, so the caller must supply the
    // extra one.
    assert(whiteWin.size() == moveAccuracies.size() + 1
           && "one Win% per position, one accuracy per move");
    const std::vector<double> weights = moveWeights(whiteWin, moveAccuracies.size());
    GameAccuracy result;
    result.white = sideAccuracy(moveAccuracies, weights, whiteMovesFirst ? 0 : 1);
    result.black = sideAccuracy(moveAccuracies, weights, whiteMovesFirst ? 1 : 0);
    return result;
}

}  // namespace korvane::review
