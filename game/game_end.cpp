#include "game/game_end.h"

namespace korvane::game {

bool endedOffBoard(GameEndReason reason) {
    return reason == GameEndReason::Resignation || reason == GameEndReason::DrawAgreed
           || reason == GameEndReason::TimeForfeit;
}

std::string gameEndScore(GameOutcome outcome) {
    switch (outcome) {
    case GameOutcome::WhiteWins:
        return "1\u20130";
    case GameOutcome::BlackWins:
        return "0\u20131";
    case GameOutcome::Draw:
        break;
    }
    return "\u00BD\u2013\u00BD";
}

std::string gameEndTitle(const GameEnd& end) {
    const std::string dash   = " \u2014 ";
    const std::string score  = gameEndScore(end.outcome);
    const bool whiteWins     = end.outcome == GameOutcome::WhiteWins;
    const std::string winner = whiteWins ? "White wins" : "Black wins";
    const std::string loser  = whiteWins ? "Black" : "White";
    if (end.outcome == GameOutcome::Draw) {
        switch (end.reason) {
        case GameEndReason::Stalemate:
            return "Stalemate" + dash + "draw, " + score;
        case GameEndReason::Repetition:
            return "Draw by repetition, " + score;
        case GameEndReason::InsufficientMaterial:
            return "Draw" + dash + "insufficient material, " + score;
        case GameEndReason::TimeForfeit:
            return "Time" + dash + "draw, " + score;
        case GameEndReason::DrawAgreed:
        default:
            return "Draw agreed, " + score;
        }
    }
    switch (end.reason) {
    case GameEndReason::Resignation:
        return loser + " resigns" + dash + winner + ", " + score;
    case GameEndReason::TimeForfeit:
        return loser + " out of time" + dash + winner + ", " + score;
    case GameEndReason::Checkmate:
    default:
        return "Checkmate" + dash + winner + ", " + score;
    }
}

std::string_view pgnResult(GameOutcome outcome) {
    switch (outcome) {
    case GameOutcome::WhiteWins:
        return "1-0";
    case GameOutcome::BlackWins:
        return "0-1";
    case GameOutcome::Draw:
        break;
    }
    return "1/2-1/2";
}

std::string_view pgnTermination(GameEndReason reason) {
    return reason == GameEndReason::TimeForfeit ? "time forfeit" : "normal";
}

}  // namespace korvane::game
