#include "notation/pgn.h"
#include "review/review_runner.h"
#include "review/strong_analyser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace korvane::review;

namespace {

// The game's own review of a PGN at a fixed depth, one analyser, so every run is the same.
GameReview reviewOf(const char* pgn, int depth) {
    PgnReading r = readPgn(pgn);
    EXPECT_TRUE(r.game) << r.error;
    ReviewRunner runner(
        reviewedGameFrom(r.game->board, r.game->start),
        [] { return std::make_unique<StrongAnalyser>(4); }, AnalysisLimits{depth, 0}, 1);
    while (!runner.finished()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return runner.review();
}

}  // namespace

TEST(StrongReview, FindsTheHangingQueensAndTheMoveThatWins) {
    const GameReview r = reviewOf("1. e4 e5 2. Qg4 Qh4 3. Nf3 Qxg4 *", 8);
    ASSERT_EQ(r.moves.size(), 6u);
    EXPECT_EQ(r.moves[3].judgement.moveClass, MoveClass::Blunder);  // 2... Qh4??
    EXPECT_EQ(r.moves[4].judgement.moveClass, MoveClass::Blunder);  // 3. Nf3??
    EXPECT_EQ(r.moves[4].bestSan, "Qxh4");
    EXPECT_EQ(r.moves[4].betterText.rfind("Better was Qxh4, winning the queen: 3. Qxh4", 0), 0u)
        << r.moves[4].betterText;
    EXPECT_EQ(r.moves[5].judgement.moveClass, MoveClass::Best);  // 3... Qxg4
}

TEST(StrongReview, NamesAMissedMateAndSparesAWonGame) {
    // White has Ra8# and plays Kf1: still a rook up, but the mate is gone.
    const GameReview missed =
        reviewOf("[FEN \"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1\"]\n\n1. Kf1 h6 *", 8);
    EXPECT_EQ(missed.scores[0], Score::mateFor(true, 1));
    EXPECT_EQ(missed.moves[0].judgement.missedMate, 1);
    EXPECT_GE(missed.moves[0].judgement.moveClass, MoveClass::Inaccuracy);
    EXPECT_EQ(missed.moves[0].bestSan, "Ra8#");

    // Black to move with a mate in one is a mate in one for black, never "mate in 0".
    const GameReview blackMates =
        reviewOf("[FEN \"6k1/8/8/8/8/8/r4PPP/6K1 b - - 0 1\"]\n\n1... Kf8 *", 8);
    EXPECT_EQ(blackMates.scores[0], Score::mateFor(false, 1));

    // A queen up with a pawn move that is not the engine's: still won, so no error.
    const GameReview won =
        reviewOf("[FEN \"6k1/5pp1/7p/8/8/8/5PPP/3Q2K1 w - - 0 1\"]\n\n1. h3 *", 8);
    EXPECT_LE(won.moves[0].judgement.moveClass, MoveClass::Good);
}
