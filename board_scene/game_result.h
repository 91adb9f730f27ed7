#pragma once

#include <string>

namespace korvane::board {

// Why a game ended. The board's own rules end it by mate, stalemate, repetition or bare
// material; the players end it by resigning or agreeing a draw, the clock by a flag fall.
enum class GameEndReason {
    Checkmate,
    Stalemate,
    Repetition,
    InsufficientMaterial,
    Resignation,
    DrawAgreed,
    TimeForfeit,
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

// The banner's headline, naming the reason and the score: "Checkmate — Black wins, 0–1",
// "Stalemate — draw, ½–½", "Draw by repetition, ½–½", "White resigns — Black wins, 0–1".
std::string gameEndTitle(const GameEnd& end);
// The score alone: "1–0", "0–1" or "½–½".
std::string gameEndScore(GameOutcome outcome);

}  // namespace korvane::board
