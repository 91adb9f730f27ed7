/*
 * Pins the review's arithmetic to fixed figures, from a position's score to a whole game's
 * accuracy. Scores are kept from White's side and turned into winning percentages; the drop in the
 * mover's percentage gives a move its accuracy and its class, and the accuracies of a game's moves
 * are then combined for each side. Each test covers one of these steps, so a changed constant
 * fails at its own step as well as in the later ones that use it. Black's figures are White's
 * taken from 100, and mixing up the two sides is the easiest way to break these tests.
 */
#include "review/accuracy.h"
#include "review/move_class.h"
#include "review/win_chances.h"

#include <gtest/gtest.h>

using namespace korvane::review;

// Centipawns are held to 1000 either way, so 5000 and a mate in 3 both read 97.5447. A mate's
// distance plays no part, and a mate for Black gives the mirror figure, 100 - 97.5447 = 2.4553.
TEST(WinChances, FollowTheLogisticCurveWithMatesAtAThousandCentipawns) {
    struct Case {
        Score score;
        double win;
    };
    const Case cases[] = {
        {Score::fromCentipawns(0), 50.0},       {Score::fromCentipawns(100), 59.1026},
        {Score::fromCentipawns(-300), 24.8874}, {Score::fromCentipawns(1000), 97.5447},
        {Score::fromCentipawns(5000), 97.5447},  // held to the mate's figure
        {Score::mateFor(true, 3), 97.5447},     {Score::mateFor(false, 1), 2.4553},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(whiteWinPercent(c.score), c.win, 1e-3) << evalText(c.score);
    }
    // The same score seen by Black: 100 - 59.1026 = 40.8974.
    EXPECT_NEAR(winPercentFor(false, Score::fromCentipawns(100)), 40.8974, 1e-3);
}

// Both arguments are the mover's own winning percentages, before and after the move. A loss of 10
// points gives about 63.6 and a loss of 80 almost nothing. The exact comparisons are the two ends
// where the result is clamped: a gain gives 100, a loss of 100 gives 0.
TEST(WinChances, MoveAccuracyFallsWithTheMoversLossAndStaysInRange) {
    EXPECT_NEAR(moveAccuracy(60, 50), 63.5826, 1e-3);
    EXPECT_NEAR(moveAccuracy(50, 50), 99.9999, 1e-3);
    EXPECT_DOUBLE_EQ(moveAccuracy(40, 70), 100.0);  // a move that gains is not over 100
    EXPECT_NEAR(moveAccuracy(90, 10), 0.0012, 1e-3);
    EXPECT_DOUBLE_EQ(moveAccuracy(100, 0), 0.0);
}

TEST(Scores, ReadFromTheMoverAndWriteAsPgnAndOnScreen) {
    // The arguments are whether the mover is White, the centipawns and the mate distance, where 0
    // means no mate. Black's +120 becomes -120 for White, and a negative distance means that the
    // mover gets mated, so -2 for Black is White's mate in 2.
    EXPECT_EQ(Score::fromMover(false, 120, 0), Score::fromCentipawns(-120));
    EXPECT_EQ(Score::fromMover(false, 0, 2), Score::mateFor(false, 2));
    EXPECT_EQ(Score::fromMover(false, 0, -2), Score::mateFor(true, 2));
    EXPECT_EQ(evalText(Score::fromCentipawns(35)), "0.35");
    EXPECT_EQ(evalText(Score::fromCentipawns(-120)), "-1.20");
    // Whole pawns are 0 here, so the minus sign has to be written separately from them or it would
    // be lost.
    EXPECT_EQ(evalText(Score::fromCentipawns(-5)), "-0.05");
    EXPECT_EQ(evalText(Score::mateFor(false, 3)), "#-3");
    EXPECT_EQ(displayText(Score::fromCentipawns(35)), "+0.35");
    EXPECT_EQ(displayText(Score::mateFor(true, 2)), "M2");
}

TEST(MoveClasses, FollowTheDropInWinningChances) {
    struct Case {
        const char* what;
        bool white;
        Score before;
        Score after;
        bool best;
        MoveClass expected;
        int missedMate;
    };
    // Scores are White's even in Black's rows. From 30 centipawns (52.76%), a fall to 0 costs 2.8
    // points and is good, to -50 costs 7.3 and is an inaccuracy, to -90 costs 11 and is a mistake.
    // Going from 900 to 650 costs just under 5 and stays good. The missed mate in 2 costs only
    // about 2.5 points, yet it is raised to an inaccuracy because the mate was let go.
    const Case cases[] = {
        {"the engine's move", true, Score::fromCentipawns(30), Score::fromCentipawns(-200), true,
         MoveClass::Best, 0},
        {"another mate than the engine's", true, Score::mateFor(true, 1), Score::mateFor(true, 0),
         false, MoveClass::Best, 0},
        {"a small loss", true, Score::fromCentipawns(30), Score::fromCentipawns(0), false,
         MoveClass::Good, 0},
        {"five points", true, Score::fromCentipawns(30), Score::fromCentipawns(-50), false,
         MoveClass::Inaccuracy, 0},
        {"ten points", true, Score::fromCentipawns(30), Score::fromCentipawns(-90), false,
         MoveClass::Mistake, 0},
        {"a hanging queen", true, Score::fromCentipawns(30), Score::fromCentipawns(-800), false,
         MoveClass::Blunder, 0},
        {"black's hanging queen", false, Score::fromCentipawns(-30), Score::fromCentipawns(800),
         false, MoveClass::Blunder, 0},
        {"a won game stays won", true, Score::fromCentipawns(900), Score::fromCentipawns(650),
         false, MoveClass::Good, 0},
        {"a won game thrown away", true, Score::fromCentipawns(900), Score::fromCentipawns(0),
         false, MoveClass::Blunder, 0},
        {"a lost game stays lost", false, Score::fromCentipawns(900), Score::mateFor(true, 4),
         false, MoveClass::Good, 0},
        {"a missed mate in 2, still won", true, Score::mateFor(true, 2), Score::fromCentipawns(800),
         false, MoveClass::Inaccuracy, 2},
        {"a missed mate in 1, now lost", false, Score::mateFor(false, 1),
         Score::fromCentipawns(500), false, MoveClass::Blunder, 1},
        {"a longer mate is no miss", true, Score::mateFor(true, 2), Score::mateFor(true, 4), false,
         MoveClass::Good, 0},
        {"a mate in 4 let go is not named", true, Score::mateFor(true, 4),
         Score::fromCentipawns(900), false, MoveClass::Good, 0},
    };
    for (const Case& c : cases) {
        const MoveJudgement j = judgeMove(c.white, c.before, c.after, c.best);
        EXPECT_EQ(j.moveClass, c.expected) << c.what;
        EXPECT_EQ(j.missedMate, c.missedMate) << c.what;
    }
    EXPECT_EQ(annotationMark(MoveClass::Blunder), "??");
    EXPECT_EQ(nagOf(MoveClass::Inaccuracy), 6);
    EXPECT_EQ(nagOf(MoveClass::Best), 0);
}

TEST(GameAccuracy, WeighsSwingingMovesAndKeepsOneBlunderInSight) {
    // White Win% of 7 positions (from 30, 30, 30, -50, 900, -900, -900 centipawns) and the
    // six moves' accuracies; the expected figures were worked out by hand from the formulas.
    const std::vector<double> win = {52.7588, 52.7588, 52.7588, 45.4104, 96.4902, 3.5098, 3.5098};
    std::vector<double> accuracies;
    for (std::size_t i = 0; i + 1 < win.size(); ++i) {
        // White moves first, so even indexes are White's moves.
        const bool white = i % 2 == 0;
        // The list holds White's percentages, so Black's are taken from 100 on both sides of the
        // move: at index 3 Black falls from 54.59 to 3.51.
        accuracies.push_back(white ? moveAccuracy(win[i], win[i + 1])
                                   : moveAccuracy(100 - win[i], 100 - win[i + 1]));
    }
    const GameAccuracy a = gameAccuracy(win, accuracies, true);
    ASSERT_TRUE(a.white.hasMoves);
    // White's three moves score about 100, 72 and 0, a plain mean near 57; the weighting pulls the
    // result far below that.
    EXPECT_NEAR(a.white.accuracy, 11.1603, 1e-2);
    EXPECT_NEAR(a.black.accuracy, 17.8723, 1e-2);

    // Twenty easy moves and one blunder: the blunder still shows.
    std::vector<double> calm(22, 55.0);
    // The last move, index 20, is White's and loses 50 points. A plain mean over White's 11 moves
    // would still be about 92, so the bound of 60 below fails if the blunder is averaged away.
    calm[21] = 5.0;
    std::vector<double> calmAccuracy;
    for (std::size_t i = 0; i + 1 < calm.size(); ++i) {
        const bool white = i % 2 == 0;
        calmAccuracy.push_back(white ? moveAccuracy(calm[i], calm[i + 1])
                                     : moveAccuracy(100 - calm[i], 100 - calm[i + 1]));
    }
    const GameAccuracy b = gameAccuracy(calm, calmAccuracy, true);
    EXPECT_LT(b.white.accuracy, 60.0);
    EXPECT_GT(b.black.accuracy, 99.0);

    // One position means no moves, which is reported through hasMoves and not as an accuracy
    // figure.
    const GameAccuracy none = gameAccuracy({50.0}, {}, true);
    EXPECT_FALSE(none.white.hasMoves);
    EXPECT_FALSE(none.black.hasMoves);
}
