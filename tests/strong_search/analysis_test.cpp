/*
 * Checks how an analysis request turns into a report. A request holds a FEN or the default start,
 * moves to play from it and the limits; the report brings scored lines and a position state, or ok
 * false with an error. Partial reports reach the callback while analyse() is still running. A
 * cancellation outlives the call it ends and holds until reset().
 */
#include "strong_search/analysis.h"

#include <gtest/gtest.h>

#include <thread>

using namespace korvane::strong_search;

TEST(StrongAnalysis, GivesLinesWithScoresFromBothSides) {
    Analyser analyser(8);
    AnalysisRequest request;
    // The rook on a7 covers g7 and h7, so Kg8 is the one legal move and b1b8 then mates. Two lines
    // are asked for, but just one can exist.
    request.fen            = "7k/R7/8/8/8/8/8/1R4K1 b - - 0 1";
    request.depth          = 4;
    request.multiPv        = 2;
    int reports            = 0;
    const AnalysisReport r = analyser.analyse(request, [&](const AnalysisReport& partial) {
        ++reports;
        EXPECT_EQ(partial.lines.size(), 1u) << "one line per legal move at most";
    });
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.whiteToMove);
    EXPECT_EQ(r.depth, 4);
    // One partial report per depth, 1 to 4.
    EXPECT_EQ(reports, 4);
    ASSERT_EQ(r.lines.size(), 1u);
    // Black to move is mated in one: -1 for the mover, +1 for white.
    EXPECT_EQ(r.lines[0].forMover, (AnalysisScore{true, -1}));
    EXPECT_EQ(r.lines[0].forWhite, (AnalysisScore{true, 1}));
    EXPECT_EQ(r.lines[0].pv.size(), r.lines[0].moves.size());
    EXPECT_EQ(scoreText(r.lines[0].forWhite), "#1");
    // Without the mate flag the value is in hundredths, so 35 reads +0.35; with it, the value
    // counts moves to mate.
    EXPECT_EQ(scoreText(AnalysisScore{false, 35}), "+0.35");
    EXPECT_EQ(scoreText(AnalysisScore{false, -120}), "-1.20");
}

TEST(StrongAnalysis, TakesMovesAfterTheFenAndRefusesBadInput) {
    Analyser analyser(8);
    AnalysisRequest request;
    // With no FEN set, the moves run from the usual starting position and leave White to play h5f7
    // mate.
    request.moves          = {"e2e4", "e7e5", "d1h5", "b8c6", "f1c4", "g8f6"};
    request.depth          = 3;
    const AnalysisReport r = analyser.analyse(request);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lines.front().pv.front(), "h5f7");
    EXPECT_EQ(r.lines.front().forWhite, (AnalysisScore{true, 1}));

    // The second e2e4 finds its square empty, and the error must name that move.
    request.moves            = {"e2e4", "e2e4"};
    const AnalysisReport bad = analyser.analyse(request);
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("e2e4"), std::string::npos);
    request.fen   = "not a fen";
    // Emptied so that the FEN alone can cause the refusal.
    request.moves = {};
    EXPECT_FALSE(analyser.analyse(request).ok);
}

TEST(StrongAnalysis, NamesPositionsWithoutPlay) {
    Analyser analyser(8);
    AnalysisRequest request;
    request.depth = 3;
    request.fen   = "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1";
    EXPECT_EQ(analyser.analyse(request).state, PositionState::Checkmate);
    request.fen = "k7/2Q5/1K6/8/8/8/8/8 b - - 0 1";
    EXPECT_EQ(analyser.analyse(request).state, PositionState::Stalemate);
    request.fen               = "4k3/8/8/8/8/8/8/4KN2 w - - 0 1";
    const AnalysisReport bare = analyser.analyse(request);
    EXPECT_EQ(bare.state, PositionState::Drawn);
    // King and knight cannot mate, yet White has legal moves, so lines are still given.
    EXPECT_FALSE(bare.lines.empty());
}

// An analysis without limits runs until cancelled from another thread; the cancel stays
// until reset, so a worker's next position ends at once too.
TEST(StrongAnalysis, IsCancelledFromAnotherThread) {
    Analyser analyser(8, 2);
    AnalysisRequest request;
    std::atomic<bool> deep{false};
    std::thread canceller([&] {
        // Holds the cancel back until depth 4 is reported, which the depth check below relies on.
        while (!deep.load()) {
            std::this_thread::yield();
        }
        analyser.cancel();
    });
    const AnalysisReport r = analyser.analyse(request, [&](const AnalysisReport& partial) {
        if (partial.depth >= 4) {
            deep.store(true);
        }
    });
    canceller.join();
    EXPECT_TRUE(r.cancelled);
    EXPECT_GE(r.depth, 4);
    EXPECT_FALSE(r.lines.empty());
    const AnalysisReport after = analyser.analyse(request);
    EXPECT_TRUE(after.cancelled);
    analyser.reset();
    // The depth limit lets this run end by itself, now that no cancel is pending.
    request.depth = 2;
    EXPECT_FALSE(analyser.analyse(request).cancelled);
}
