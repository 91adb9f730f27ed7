/*
 * Runs the stepped level search to its end under different deadlines and compares its ranking with
 * the one the engine's makeMoveMono gives. Both sides work the same way: a helper passes in a
 * duplicate of the board, calls advance() until it returns false, and takes the ranked moves from
 * a callback. With no deadline or a distant one the two rankings must match at full depth. With a
 * deadline already reached, the match is against depth 1.
 */
#include "opponent/engine.h"
#include "opponent/stepped_level.h"
#include "rules/coordinate_move.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The ranking makeMoveMono gives at these depths (endgame depth 4).
cgMoveList monoRanking(cgSearchDepths depths, const cgBoard& board, bool white) {
    cgEngine engine(depths.weak, depths.strong);
    // The routine arrives through the first callback, so it is moved out here and driven by hand.
    // The ranking comes through the second one, and the list stays empty if that is not called.
    std::unique_ptr<cgSteppedRoutine> routine;
    cgMoveList result;
    engine.makeMoveMono([&](std::unique_ptr<cgSteppedRoutine> r) { routine = std::move(r); },
                        board.duplicate(), white, [&](cgMoveList l) { result = std::move(l); });
    while (routine->advance()) {
    }
    return result;
}

// An unset ranked means the callback did not run, which differs from a callback that delivered an
// empty list.
struct SteppedRun {
    std::optional<cgMoveList> ranked;
    std::vector<float> progress;
    int advances = 0;
};

SteppedRun runStepped(cgSearchDepths depths,
                      const cgBoard& board,
                      bool white,
                      std::optional<Clock::time_point> deadline) {
    SteppedRun run;
    auto routine = cgSteppedLevelSearch(
        depths, 4, board.duplicate(), white, deadline,
        [&](cgMoveList l) { run.ranked = std::move(l); },
        [&](float p) { run.progress.push_back(p); });
    // The last call, the one that returns false, is counted too, so advances is at least 1.
    do {
        ++run.advances;
    } while (routine->advance());
    return run;
}

std::vector<std::int32_t> valuesOf(const cgMoveList& moves) {
    std::vector<std::int32_t> out;
    for (const cgSimpleMove& m : moves) {
        out.push_back(m.val);
    }
    return out;
}

// Five half-moves are played, so black is to move and white comes back false.
cgBoard opening(bool& white) {
    cgBoard board;
    EXPECT_FALSE(playCoordinateMoves(board, "e2e4 e7e5 g1f3 b8c6 f1c4"));
    white = board.whiteTurnToMove();
    return board;
}

}  // namespace

// Without a clock, or with time to spare, the answer is the level's own ranking at its
// depths, value for value.
TEST(SteppedLevelSearch, PlaysTheLevelsRankingWhenTheDepthFitsTheClock) {
    bool white      = true;
    cgBoard board   = opening(white);
    const auto mono = monoRanking({3, 3}, board, white);
    ASSERT_FALSE(mono.empty());
    for (std::optional<Clock::time_point> deadline :
         {std::optional<Clock::time_point>{},
          std::optional{Clock::now() + std::chrono::hours(1)}}) {
        const SteppedRun run = runStepped({3, 3}, board, white, deadline);
        ASSERT_TRUE(run.ranked);
        EXPECT_EQ(valuesOf(*run.ranked), valuesOf(mono));
        // Equal values alone could hide two tied moves in swapped places, so the squares of the
        // top move are compared as well.
        EXPECT_EQ(run.ranked->front().from, mono.front().from);
        EXPECT_EQ(run.ranked->front().to, mono.front().to);
        ASSERT_FALSE(run.progress.empty());
        // Equal neighbours pass as sorted: progress may stand still but not fall.
        EXPECT_TRUE(std::is_sorted(run.progress.begin(), run.progress.end()));
        EXPECT_FLOAT_EQ(run.progress.back(), 1.0f);
    }
}

// A deadline already past still gets an answer: the depth-1 ranking, never cut short, and
// nothing deeper.
TEST(SteppedLevelSearch, AnswersTheDepthOneRankingWhenTheTimeIsUp) {
    bool white           = true;
    cgBoard board        = opening(white);
    const SteppedRun run = runStepped({5, 5}, board, white, Clock::now());
    ASSERT_TRUE(run.ranked);
    EXPECT_EQ(valuesOf(*run.ranked), valuesOf(monoRanking({1, 1}, board, white)));
    // Allows about one advance per root move and four to spare: with 30 moves, at most 34.
    EXPECT_LE(run.advances, static_cast<int>(run.ranked->size()) + 4);
}

// No legal move, no answer, on or off the clock.
TEST(SteppedLevelSearch, MakesNoCallbackWithoutALegalMove) {
    cgBoard board;
    // Fool's mate: white is mated.
    ASSERT_FALSE(playCoordinateMoves(board, "f2f3 e7e5 g2g4 d8h4"));
    for (std::optional<Clock::time_point> deadline :
         {std::optional<Clock::time_point>{}, std::optional{Clock::now()}}) {
        EXPECT_FALSE(runStepped({3, 3}, board, true, deadline).ranked);
    }
}
