#pragma once

#include "review/score.h"

#include <cstdint>
#include <string_view>

namespace korvane::review {

// How good one move of a game was, from the change in the mover's winning chances.
enum class MoveClass : std::uint8_t {
    Best,        // the move the engine itself would play
    Good,        // lowers the mover's chances by less than 5 points
    Inaccuracy,  // by 5 points or more (?!)
    Mistake,     // by 10 or more (?)
    Blunder,     // by 15 or more (??)
};

// The thresholds, in points of Win% (0..100) the mover loses with the move.
inline constexpr double INACCURACY_DROP = 5.0;
inline constexpr double MISTAKE_DROP    = 10.0;
inline constexpr double BLUNDER_DROP    = 15.0;

// A position counts as won for a side above this Win%, as lost below 100 minus it.
inline constexpr double DECIDED_WIN_PERCENT = 90.0;

// The outcome a position promises the mover: won (Win% above 90), lost (below 10) or
// neither.
enum class ResultClass : std::uint8_t {
    Lost,
    Open,
    Won
};
ResultClass resultClass(double moverWinPercent);

struct MoveJudgement {
    MoveClass moveClass = MoveClass::Good;
    int missedMate      = 0;  // 1..3 when the mover had a mate in that many and let it go
};

// Classes one move. `before` is the position the move was played in (the engine's score
// there, from its best line), `after` the position it led to; `playedBest` tells whether
// the move is the engine's best one. Rules, in order:
// - the engine's best move is Best, and so is any move that gives mate;
// - the drop is the mover's Win% before minus after; 5, 10 and 15 points make an
//   inaccuracy, a mistake and a blunder;
// - in a position already won (above 90%) or lost (below 10%) for the mover, a move is
//   not called an error unless it changes the result class (a won game no longer won);
// - a mate in 1 to 3 that the move lets go (the mover no longer mates by force) is named
//   in `missedMate`, and such a move is at least an inaccuracy.
MoveJudgement
judgeMove(bool moverIsWhite, const Score& before, const Score& after, bool playedBest);

// "?!", "?", "??" for the error classes, "" otherwise.
std::string_view annotationMark(MoveClass c);
// The PGN NAG of a class: 6 (?!), 2 (?), 4 (??); 0 for none.
int nagOf(MoveClass c);
// "best", "good", "inaccuracy", "mistake", "blunder".
std::string_view className(MoveClass c);

}  // namespace korvane::review
