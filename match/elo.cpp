/*
 * Turns a match result into an Elo difference: estimateElo reduces the counts to a mean score,
 * works out the interval in score space, and maps both ends through eloFromScore.
 */
#include "match/elo.h"

#include <cmath>
#include <limits>

namespace korvane::match {

double eloFromScore(double score) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    if (score <= 0) {
        return -INF;
    }
    if (score >= 1) {
        return INF;
    }
    return -400.0 * std::log10(1.0 / score - 1.0);
}

EloEstimate estimateElo(int wins, int draws, int losses) {
    EloEstimate estimate;
    estimate.games = wins + draws + losses;
    if (estimate.games <= 0) {
        estimate.low  = -std::numeric_limits<double>::infinity();
        estimate.high = std::numeric_limits<double>::infinity();
        return estimate;
    }
    const double n = estimate.games;
    const double p = (wins + 0.5 * draws) / n;
    estimate.score = p;
    estimate.elo   = eloFromScore(p);
    if (p >= 1 || p <= 0) {
        // Ten wins out of ten give 0.025^(1/10), about 0.69, so low is about +140 and high is
        // infinite; ten losses mirror this.
        const double bound = std::pow(0.025, 1.0 / n);
        estimate.low       = p >= 1 ? eloFromScore(bound) : eloFromScore(0);
        estimate.high      = p >= 1 ? eloFromScore(1) : eloFromScore(1 - bound);
        return estimate;
    }
    const double variance =
        (wins * (1 - p) * (1 - p) + draws * (0.5 - p) * (0.5 - p) + losses * p * p) / n;
    const double spread = 1.959964 * std::sqrt(variance / n);
    // An end that leaves 0..1 becomes infinite in eloFromScore.
    estimate.low        = eloFromScore(p - spread);
    estimate.high       = eloFromScore(p + spread);
    return estimate;
}

}  // namespace korvane::match
