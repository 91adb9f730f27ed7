/*
 * Decides from a board whether and how a game ends: judgePosition by the position and the moves
 * that led to it, flagFall when a clock has run out. Neither changes the caller's board.
 */
#include "game/judgement.h"

#include "game/material.h"
#include "rules/repetition_rule.h"

namespace korvane::game {

Judgement judgePosition(const cgBoard& position) {
    cgBoard board        = position;  // the legality test makes and takes back trial moves
    const bool white     = board.whiteTurnToMove();
    const bool inCheck   = board.isChecked(white);
    const bool noneLegal = board.findStrictLegalMoves(white).empty();
    Judgement j;
    j.inCheck = inCheck;
    if (noneLegal && inCheck) {
        j.end = GameEnd{GameEndReason::Checkmate,
                        white ? GameOutcome::BlackWins : GameOutcome::WhiteWins};
    } else if (!inCheck && noneLegal) {
        j.end = GameEnd{GameEndReason::Stalemate, GameOutcome::Draw};
    } else if (!inCheck && isInsufficientMaterial(board.squares)) {
        j.end = GameEnd{GameEndReason::InsufficientMaterial, GameOutcome::Draw};
    }
    // This test reads the list of moves, not the position, and is passed over once an end is set,
    // so a mating move that also repeats stays a mate.
    if (!j.end && repeatsMoveSquares(board.moves)) {
        j.end = GameEnd{GameEndReason::Repetition, GameOutcome::Draw};
    }
    return j;
}

GameEnd flagFall(const cgBoard& board, bool white) {
    // The question is put about the opponent: if White's flag falls against a king and bishop, the
    // game is drawn.
    if (!canMate(board.squares, !white)) {
        return {GameEndReason::TimeForfeit, GameOutcome::Draw};
    }
    return {GameEndReason::TimeForfeit, white ? GameOutcome::BlackWins : GameOutcome::WhiteWins};
}

}  // namespace korvane::game
