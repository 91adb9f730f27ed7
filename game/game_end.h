#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace korvane::game {

// Why a game ended. The rules end it by mate, stalemate, repetition or bare material; the
// players end it by resigning or agreeing a draw, the clock by a flag fall.
enum class GameEndReason {
    Checkmate,
    Stalemate,
    Repetition,
    InsufficientMaterial,
    Resignation,
    DrawAgreed,
    TimeForfeit,
    // A game read back whose record gives a result the final position does not make (a
    // resignation, an agreed draw, a flag, an adjudication): the result stands as recorded.
    Recorded,
};

enum class GameOutcome {
    WhiteWins,
    BlackWins,
    Draw,
};

struct GameEnd {
    GameEndReason reason = GameEndReason::Checkmate;
    GameOutcome outcome  = GameOutcome::Draw;

    friend bool operator==(const GameEnd&, const GameEnd&) = default;
};

// Whether the players or the clock ended the game rather than the position on the board:
// such a game is over for good, while one that ended on the board ends again whenever its
// last position is shown.
bool endedOffBoard(GameEndReason reason);

// The banner's headline, naming the reason and the score: "Checkmate — Black wins, 0–1",
// "Stalemate — draw, ½–½", "Draw by repetition, ½–½", "White resigns — Black wins, 0–1",
// "White won, 1–0 (as recorded)".
std::string gameEndTitle(const GameEnd& end);
// The same in the player's language: `translate` gives a phrase's translation (%1 in it
// stands for the score).
std::string gameEndTitle(const GameEnd& end,
                         const std::function<std::string(const char*)>& translate);
// The score alone: "1–0", "0–1" or "½–½".
std::string gameEndScore(GameOutcome outcome);

// The PGN Result tag and result token of an outcome: "1-0", "0-1" or "1/2-1/2".
std::string_view pgnResult(GameOutcome outcome);
// The PGN Termination tag of an end: "time forfeit" for a flag fall, else "normal".
std::string_view pgnTermination(GameEndReason reason);

}  // namespace korvane::game
