#pragma once

namespace korvane::match {

// The Elo difference a score implies, with its 95% interval. The score's spread is taken
// from the games themselves (wins, draws and losses, the normal approximation of the
// mean's error). A clean sweep has no finite estimate: the estimate is infinite and the
// finite end of the interval is the exact one-sided bound (0.025^(1/n)) instead.
struct EloEstimate {
    int games    = 0;
    double score = 0;  // 0..1
    double elo   = 0;  // +-infinity for a clean sweep
    double low   = 0;
    double high  = 0;
};

EloEstimate estimateElo(int wins, int draws, int losses);

// The Elo difference of a score between 0 and 1 (infinite at either end).
double eloFromScore(double score);

}  // namespace korvane::match
