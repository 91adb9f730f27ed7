/*
 * Turns finished games and match totals into text, one line per game and a closing summary. No
 * state is kept: the summary derives its Elo estimate from the three counts, then passes the
 * figures through two small formatters, one plain and one that adds a plus sign.
 */
#include "match/match_report.h"

#include "match/elo.h"

#include <cmath>
#include <cstdio>

namespace korvane::match {

namespace {

std::string figure(double value) {
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    // Rounded first, so that an even score (or one a hair below it) reads "0.0", not "-0.0".
    const double tenths = std::round(value * 10) / 10;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", tenths == 0 ? 0.0 : tenths);
    return text;
}

// The sign is decided on the rounded text, so 0.04 reads "0.0" without a plus, while 0.06 reads
// "+0.1" and positive infinity "+inf".
std::string signedFigure(double value) {
    const auto text = figure(value);
    return text != "0.0" && value > 0 ? "+" + text : text;
}

}  // namespace

std::string gameLine(const MatchGame& game, int games) {
    const auto& record = game.record;
    return "Game " + std::to_string(record.round) + " of " + std::to_string(games) + ": "
           + record.white + " - " + record.black + " " + record.result + " (" + record.reason + ")";
}

std::string
summaryText(const MatchTotals& totals, const std::string& first, const std::string& second) {
    const auto elo = estimateElo(totals.wins, totals.draws, totals.losses);
    char score[32];
    // The score is a fraction, so 0.625 prints as "62.5%".
    std::snprintf(score, sizeof score, "%.1f%%", 100.0 * elo.score);
    std::string text;
    text += first + " against " + second + ": " + std::to_string(totals.wins) + " won, "
            + std::to_string(totals.draws) + " drawn, " + std::to_string(totals.losses)
            + " lost of " + std::to_string(elo.games) + " games (score " + score + ")\n";
    text += "Elo difference: " + signedFigure(elo.elo) + ", 95% interval " + signedFigure(elo.low)
            + " to " + signedFigure(elo.high) + "\n";
    // Scripts get the figures without a plus sign: "+12.3" above is "elo=12.3" here.
    text += "result games=" + std::to_string(elo.games) + " wins=" + std::to_string(totals.wins)
            + " draws=" + std::to_string(totals.draws) + " losses=" + std::to_string(totals.losses)
            + " elo=" + figure(elo.elo) + " low=" + figure(elo.low) + " high=" + figure(elo.high)
            + "\n";
    return text;
}

}  // namespace korvane::match
