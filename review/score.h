#pragma once

#include <string>

namespace korvane::review {

// An engine's judgement of a position, always from white's side: centipawns, or a forced
// mate. A mate on the board itself is a mate in 0 for the side that gave it.
struct Score {
    int centipawns  = 0;      // when not a mate: positive is good for white
    bool mate       = false;  // a forced mate for `whiteMates`
    int mateIn      = 0;      // moves to mate (0: the position is already mate)
    bool whiteMates = false;

    static Score fromCentipawns(int cp) { return Score{cp, false, 0, false}; }
    static Score mateFor(bool white, int moves) { return Score{0, true, moves, white}; }

    // The score as the player to move sees it turned to white's side: `cp` and `mateIn`
    // of the mover (positive: the mover is better, or mates), as engines report them.
    static Score fromMover(bool whiteToMove, int cp, int moverMateIn);

    // The score for the formulas: a mate counts as +-1000 centipawns and every other
    // score is held to that range, so no centipawn figure outweighs a forced mate.
    int cappedCentipawns() const;

    bool operator==(const Score&) const = default;
};

// "0.35", "-1.20", "#3" (white mates in 3), "#-3" (black mates in 3), "#0" for a mate on
// the board: the form of the PGN `[%eval ...]` comment.
std::string evalText(const Score& score);

// The form shown beside the board: "+0.35", "-1.20", "M3" (white mates), "-M3" (black).
std::string displayText(const Score& score);

}  // namespace korvane::review
