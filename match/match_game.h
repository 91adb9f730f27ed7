#pragma once

#include "match/uci_engine.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace korvane::match {

// How the arbiter runs a game. The limits keep a match going when an engine misbehaves:
// the time an engine may take past its own limit before the move counts as lost, the wait
// for a move at a fixed depth, and the wait for the hand-shake at start and before each
// game. With `queenPromotionsOnly` a pawn always promotes to a queen, as on a board that
// offers nothing else: an under-promotion an engine sends is played as the queen
// promotion (and noted in the record), so an engine that cannot under-promote is measured
// as it plays there.
struct ArbiterSettings {
    std::chrono::milliseconds margin{200};
    std::chrono::milliseconds depthLimit{60000};
    std::chrono::milliseconds startupLimit{10000};
    bool queenPromotionsOnly = false;
};

// One finished game as the game record needs it.
struct GameRecord {
    int round = 0;
    std::string white;
    std::string black;
    std::string whiteControl;  // PGN TimeControl value of each side
    std::string blackControl;
    std::string date;  // "2026.12.25"
    std::vector<std::string> san;
    std::vector<std::string> coordinates;
    int openingPlies = 0;
    // Notes on single moves, by ply index (0 = the first move): shown after the move.
    std::vector<std::pair<std::size_t, std::string>> notes;
    std::string result      = "*";             // "1-0", "0-1", "1/2-1/2"
    std::string termination = "unterminated";  // the PGN Termination value
    std::string reason;  // one sentence: "White mates", "Black played an illegal move: e2e5"
};

// Plays one game from an opening line (coordinate moves from the start position, already
// checked to be legal) between two engines that are started or restarted as needed.
// Every move is checked with the full rules; a crash, a missing answer past the limit, or
// an illegal or malformed move loses the game for that engine, with the reason recorded;
// an engine that misbehaved is left stopped, to be started afresh for its next game.
GameRecord playGame(UciEngine& white,
                    UciEngine& black,
                    const std::vector<std::string>& opening,
                    const ArbiterSettings& settings);

}  // namespace korvane::match
