#pragma once

#include "opponent/engine.h"
#include "opponent/strength.h"
#include "rules/board.h"

// What every level keeps in view whatever its depth, applied to the moves its search
// ranked before the level chooses among them:
// - a move that mates at once is played: the list becomes that move alone (the search's
//   ranking first, then any other legal move, since a second-engine list holds one move);
// - a side clearly ahead (materialLeadToKeep pawns or more by material count) does not
//   step into a draw: no move that stalemates, that completes a repetition, that lets the
//   opponent complete one with his reply, or that leaves the fifty-move count where the
//   opponent's reply completes it; when every move does (a perpetual check, a forced
//   line), the list stays whole;
// - a side five pawns or more ahead against a king with pawns and at most a minor piece
//   gets a small bonus (under a third of a pawn) on each move's val for hemming that king
//   in (fewer king moves, nearer the edge, kings nearer), and the list is sorted again, so
//   that among moves the search scores alike the one driving to a mate comes first;
// - at a level whose table says so (guardsQueen), no move that lets the queen be taken
//   for a minor piece or less, counting the best recapture, unless every move does.
// The ranking's order is kept; the board is back in its position afterwards.
inline constexpr int materialLeadToKeep = 2;

cgMoveList guardLevelMoves(const cgLevel& level,
                           cgBoard& board,
                           bool asWhite,
                           cgMoveList ranked,
                           int startHalfMoveClock = 0);

// The pieces' material of `white` less the other side's, pawn 1, knight and bishop 3,
// rook 5, queen 9.
int materialLead(const cgBoard& board, bool white);

// Whether `m`, for a side clearly ahead, lets the game be drawn as guardLevelMoves sees
// it (false when the side is not clearly ahead or `m` mates).
bool throwsAwayWin(cgBoard& board, bool asWhite, const cgSimpleMove& m, int startHalfMoveClock = 0);

// Half-moves since the last capture or pawn move, counting on from `startHalfMoveClock`
// when the board's history reaches back to its start without one.
int halfMoveClock(const cgBoard& board, int startHalfMoveClock = 0);

// What making `m` on `board` does to the side that moves: mates, stalemates, or neither.
enum class cgMoveOutcome {
    Plays,
    Mates,
    Stalemates
};
cgMoveOutcome moveOutcome(cgBoard& board, cgSimpleMove m);
