/*
 * Turns the way a game ended into text: a headline for players, and the result and termination
 * words for PGN. The headline is picked as a complete English pattern from reason and outcome
 * together, passed through a translation function, and only then given its score. Nothing here
 * judges a position or keeps state.
 */
#include "game/game_end.h"

namespace korvane::game {

bool endedOffBoard(GameEndReason reason) {
    return reason == GameEndReason::Resignation || reason == GameEndReason::DrawAgreed
           || reason == GameEndReason::TimeForfeit || reason == GameEndReason::Recorded;
}

// The score for display, with an en dash and a half sign; pgnResult gives the plain ASCII form.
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

namespace {

// Marks a headline for the catalogues of the game's texts; the text itself is English.
constexpr const char* N_(const char* english) {
    return english;
}

// The headline of an end in English, each a whole phrase so that it can be translated
// whole; %1 stands for the score.
const char* titlePattern(const GameEnd& end) {
    const bool whiteWins = end.outcome == GameOutcome::WhiteWins;
    // Recorded is handled first because it can go with a win or a draw, and neither switch below
    // has a case for it.
    if (end.reason == GameEndReason::Recorded) {
        return end.outcome == GameOutcome::Draw ? N_("Drawn, %1 (as recorded)")
               : whiteWins                      ? N_("White won, %1 (as recorded)")
                                                : N_("Black won, %1 (as recorded)");
    }
    // A time forfeit can be drawn or lost, so the outcome is settled before the reason picks the
    // phrase.
    if (end.outcome == GameOutcome::Draw) {
        switch (end.reason) {
        case GameEndReason::Stalemate:
            return N_("Stalemate — draw, %1");
        case GameEndReason::Repetition:
            return N_("Draw by repetition, %1");
        case GameEndReason::InsufficientMaterial:
            return N_("Draw — insufficient material, %1");
        case GameEndReason::TimeForfeit:
            return N_("Time — draw, %1");
        case GameEndReason::DrawAgreed:
        default:
            return N_("Draw agreed, %1");
        }
    }
    switch (end.reason) {
    // The phrase names the loser as the side opposite the outcome: Resignation with WhiteWins
    // gives "Black resigns".
    case GameEndReason::Resignation:
        return whiteWins ? N_("Black resigns — White wins, %1")
                         : N_("White resigns — Black wins, %1");
    case GameEndReason::TimeForfeit:
        return whiteWins ? N_("Black out of time — White wins, %1")
                         : N_("White out of time — Black wins, %1");
    case GameEndReason::Checkmate:
    default:
        return whiteWins ? N_("Checkmate — White wins, %1") : N_("Checkmate — Black wins, %1");
    }
}

}  // namespace

std::string gameEndTitle(const GameEnd& end) {
    return gameEndTitle(end, [](const char* english) { return std::string(english); });
}

std::string gameEndTitle(const GameEnd& end,
                         const std::function<std::string(const char*)>& translate) {
    // The translation gets the pattern with %1 still in it, so it can place the score where its
    // language needs it.
    const std::string pattern = translate(titlePattern(end));
    const auto at             = pattern.find("%1");
    // A translation without %1 is shown as it is, with no score; otherwise the first %1 is
    // replaced, so "Stalemate — draw, %1" ends in "½–½".
    if (at == std::string::npos) {
        return pattern;
    }
    return pattern.substr(0, at) + gameEndScore(end.outcome) + pattern.substr(at + 2);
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
    // Recorded also gives "normal", whatever the record's own cause was.
    return reason == GameEndReason::TimeForfeit ? "time forfeit" : "normal";
}

}  // namespace korvane::game
