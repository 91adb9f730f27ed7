#pragma once

#include "match/match_game.h"
#include "match/openings.h"
#include "match/uci_engine.h"

#include <functional>
#include <string>
#include <vector>

namespace korvane::match {

// A whole match: two engines, the opening lines (each played twice, colours reversed;
// none means the start position), how many games, and how many run at once.
struct MatchConfig {
    EngineSpec first;
    EngineSpec second;
    std::vector<Opening> openings;
    int games       = 2;
    int concurrency = 1;
    ArbiterSettings arbiter;
};

// A finished game with the side the first engine played.
struct MatchGame {
    GameRecord record;
    bool firstIsWhite = true;
    // The game's result from the first engine's side: 1, 0.5 or 0.
    double firstScore() const;
};

struct MatchTotals {
    int wins   = 0;  // of the first engine
    int draws  = 0;
    int losses = 0;
};

// Starts an engine once and completes its hand-shake, so that a wrong command line is
// reported before any game; fills the engineSpec's name from `id name` when it has none.
// Returns the failure text, empty when the engine answered.
std::string checkEngine(EngineSpec& engineSpec, const ArbiterSettings& limits);

// Plays the match. Game k uses opening k/2 (cycling), the first engine White in even
// games. Each of `concurrency` workers runs its own pair of engine processes, restarted
// after any failure; `onGame` is called for each game as it ends, one call at a time.
// When `keepGoing` is given and answers false (asked before each game), no new game
// starts: the games under way are finished and reported, and the match ends early.
MatchTotals runMatch(const MatchConfig& config,
                     const std::function<void(const MatchGame&)>& onGame,
                     const std::function<bool()>& keepGoing = {});

}  // namespace korvane::match
