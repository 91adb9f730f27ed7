/*
 * Turns the scores on either side of a move into a judgement, and a judgement's class into the
 * forms that PGN and reports print. judgeMove converts both scores to the mover's Win%, bands the
 * difference with classOfDrop, and then lets two later rules overrule that band in a fixed order.
 * The functions keep no state, so they can be called from several threads at once.
 */
#include "review/move_class.h"

#include "review/win_chances.h"

#include <algorithm>

namespace korvane::review {

// Both bounds are strict: exactly 90 or exactly 10 is still Open.
ResultClass resultClass(double moverWinPercent) {
    if (moverWinPercent > DECIDED_WIN_PERCENT) {
        return ResultClass::Won;
    }
    if (moverWinPercent < 100.0 - DECIDED_WIN_PERCENT) {
        return ResultClass::Lost;
    }
    return ResultClass::Open;
}

namespace {

// Tests run from the largest threshold down, so the first hit is the worst class reached: a drop
// of 12 fails 15 and meets 10, a mistake. A negative drop, where the move raised the chances, ends
// as Good.
MoveClass classOfDrop(double drop) {
    if (drop >= BLUNDER_DROP) {
        return MoveClass::Blunder;
    }
    if (drop >= MISTAKE_DROP) {
        return MoveClass::Mistake;
    }
    if (drop >= INACCURACY_DROP) {
        return MoveClass::Inaccuracy;
    }
    return MoveClass::Good;
}

bool moverMates(bool moverIsWhite, const Score& s) {
    return s.mate && s.whiteMates == moverIsWhite;
}

}  // namespace

MoveJudgement
judgeMove(bool moverIsWhite, const Score& before, const Score& after, bool playedBest) {
    MoveJudgement j;
    // A mateIn of 0 is a mate already on the board, so a forced mate still to be played does not
    // count here.
    const bool givesMate = after.mate && after.mateIn == 0 && after.whiteMates == moverIsWhite;
    if (playedBest || givesMate) {
        j.moveClass = MoveClass::Best;
        return j;
    }
    const double winBefore = winPercentFor(moverIsWhite, before);
    const double winAfter  = winPercentFor(moverIsWhite, after);
    j.moveClass            = classOfDrop(winBefore - winAfter);

    const ResultClass from = resultClass(winBefore);
    const ResultClass to   = resultClass(winAfter);
    // From 97 to 91 the drop of 6 would be an inaccuracy, but both sides of the move are Won, so
    // it becomes Good. From 95 to 85 the class changes to Open and the mistake stands.
    if (from != ResultClass::Open && to == from) {
        j.moveClass = MoveClass::Good;
    }
    // Must come after the softening above, which would otherwise wipe out the inaccuracy set here.
    // std::max relies on MoveClass being declared from best to worst, and leaves a mistake or
    // blunder as it is.
    if (moverMates(moverIsWhite, before) && before.mateIn >= 1 && before.mateIn <= 3
        && !moverMates(moverIsWhite, after)) {
        j.missedMate = before.mateIn;
        j.moveClass  = std::max(j.moveClass, MoveClass::Inaccuracy);
    }
    return j;
}

std::string_view annotationMark(MoveClass c) {
    switch (c) {
    case MoveClass::Inaccuracy:
        return "?!";
    case MoveClass::Mistake:
        return "?";
    case MoveClass::Blunder:
        return "??";
    default:
        return "";
    }
}

int nagOf(MoveClass c) {
    switch (c) {
    case MoveClass::Inaccuracy:
        return 6;
    case MoveClass::Mistake:
        return 2;
    case MoveClass::Blunder:
        return 4;
    default:
        return 0;
    }
}

std::string_view className(MoveClass c) {
    switch (c) {
    case MoveClass::Best:
        return "best";
    case MoveClass::Good:
        return "good";
    case MoveClass::Inaccuracy:
        return "inaccuracy";
    case MoveClass::Mistake:
        return "mistake";
    case MoveClass::Blunder:
        return "blunder";
    }
    return "";
}

}  // namespace korvane::review
