#pragma once

#include "match/match_runner.h"

#include <string>

namespace korvane::match {

// "Game 3 of 32: vantor - stockfish 1-0 (White mates)"
std::string gameLine(const MatchGame& game, int games);

// The closing lines of a match: wins, draws and losses of the first engine, its score,
// the Elo difference with its 95% interval, and one `result key=value ...` line for
// scripts (an infinite figure is written "inf" or "-inf").
std::string
summaryText(const MatchTotals& totals, const std::string& first, const std::string& second);

}  // namespace korvane::match
