#include "bench/search_suite/game_positions.h"
#include "opponent/engine.h"
#include "opponent/repetition.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

// A set-up position (kings marked as moved, so no castling), the moves played in it before
// the search, and what the searching side must and must not do there.
struct MendCase {
    std::string_view name;
    std::string_view placement;
    bool whiteToMove;
    std::string_view before;    // coordinate moves played from the set-up position
    std::string_view avoided;   // a move that must score 0 and not be played
    std::string_view expected;  // the move that must be played ("" for any mate in one)
    std::int32_t bestScore;     // the first entry's score
};

constexpr std::int32_t K = cgEngine::KingCaptureScore;

// Mate in one: the king is captured three half-moves below the searched position.
const MendCase cases[] = {
    // Qf7 would leave the bare king on h8 without a move: the old search scored it as a won
    // king; it is a draw. Qc8 and Qf8 mate at once.
    {"stalemating queen move avoided", "7k/8/6K1/5Q2/8/8/8/8", true, "", "f5f7", "", K - 3},
    // White, a rook up, could complete the back-and-forth pair for the third time.
    {"winning side keeps off the repetition", "7k/8/8/8/8/8/8/R3K3", true,
     "a1a2 h8g8 a2a1 g8h8 a1a2 h8g8 a2a1 g8h8 a1a2 h8g8", "a2a1", "", 0},
    // Black, a queen down, completes the pair for the third time: the draw is its best.
    {"losing side takes the repetition", "7k/8/8/8/8/8/2Q5/4K3", true,
     "c2d2 h8g8 d2c2 g8h8 c2d2 h8g8 d2c2 g8h8 c2d2", "", "h8g8", 0},
};

cgBoard setUp(const MendCase& c) {
    cgBoard board(search_positions::squaresFromPlacement(c.placement), 8, 8, true);
    board.castling(true).kingMoves  = 1;
    board.castling(false).kingMoves = 1;
    board._whiteTurnToMove          = c.whiteToMove;
    EXPECT_FALSE(playCoordinateMoves(board, c.before)) << c.name;
    return board;
}

std::string textOf(const cgBoard& board, const cgSimpleMove& m) {
    return board.SquareNames[m.from] + board.SquareNames[m.to];
}

const cgSimpleMove* find(const cgMoveList& list, const cgBoard& board, std::string_view text) {
    for (const cgSimpleMove& m : list) {
        if (textOf(board, m) == text) {
            return &m;
        }
    }
    return nullptr;
}

TEST(SearchMends, PlaysWhatTheGameRewardsInEachPosition) {
    for (const MendCase& c : cases) {
        cgBoard board    = setUp(c);
        const bool white = board.whiteTurnToMove();
        for (unsigned threads : {1u, 3u}) {
            cgEngine engine(3, 3);
            engine.searchThreads = threads;
            std::optional<cgMoveList> result;
            engine.makeMove(board.duplicate(), white, [&](cgMoveList l) { result = std::move(l); });
            ASSERT_TRUE(result.has_value()) << c.name;
            const cgSimpleMove& best = result->front();
            if (!c.avoided.empty()) {
                const cgSimpleMove* avoided = find(*result, board, c.avoided);
                ASSERT_NE(avoided, nullptr) << c.name;
                EXPECT_EQ(avoided->val, 0) << c.name;
                EXPECT_NE(textOf(board, best), c.avoided) << c.name;
            }
            if (!c.expected.empty()) {
                EXPECT_EQ(textOf(board, best), c.expected) << c.name;
            }
            if (c.bestScore != 0) {
                EXPECT_EQ(best.val, c.bestScore) << c.name;
            } else {
                // The draw is the best the losing side has, the worst the winning one has.
                EXPECT_EQ(c.expected.empty() ? result->back().val : best.val, 0) << c.name;
            }
        }
    }
}

// Of two mates the nearer is worth more: after the queen's mate in one comes a longer one.
TEST(SearchMends, ScoresANearerMateAboveAFartherOne) {
    cgBoard board = setUp(cases[0]);
    cgEngine engine(4, 4);
    std::optional<cgMoveList> result;
    engine.makeMove(board.duplicate(), true, [&](cgMoveList l) { result = std::move(l); });
    ASSERT_TRUE(result.has_value());
    cgBoard after     = board.duplicate();
    cgSimpleMove best = result->front();
    after.move(best);
    EXPECT_TRUE(after.findStrictLegalMoves(false).empty());
    EXPECT_TRUE(after.isChecked(false));
    bool mateInTwo = false;
    for (const cgSimpleMove& m : *result) {
        mateInTwo = mateInTwo || m.val == K - 5;
        EXPECT_TRUE(m.val == 0 || m.val == K - 3 || m.val == K - 5 || m.val < K - 5)
            << textOf(board, m);
    }
    EXPECT_TRUE(mateInTwo);
}

// The fast path and the plain search agree on positions where the mends decide the score.
TEST(SearchMends, FastSearchAndPlainSearchAgree) {
    for (const MendCase& c : cases) {
        cgBoard board    = setUp(c);
        const bool white = board.whiteTurnToMove();
        cgEngine oracle(4, 4);
        oracle._board = board.duplicate();
        cgEngine engine(4, 4);
        engine.searchThreads = 1;
        std::optional<cgMoveList> result;
        engine.makeMove(board.duplicate(), white, [&](cgMoveList l) { result = std::move(l); });
        ASSERT_TRUE(result.has_value()) << c.name;
        const cgPositionHistory history(board);
        for (const cgSimpleMove& m : *result) {
            const std::int32_t expected =
                history.drawsByRepetition(oracle._board, m)
                    ? 0
                    : oracle._alfaBeta(m, oracle._depthFor(m, result->size()), cgEngine::MinScore,
                                       cgEngine::MaxScore, !white);
            EXPECT_EQ(m.val, expected) << c.name << " " << textOf(board, m);
        }
    }
}

TEST(SearchMends, RepetitionRuleComparesMoveSquares) {
    cgBoard board(search_positions::squaresFromPlacement("7k/8/8/8/8/8/8/R3K3"), 8, 8, true);
    board.castling(true).kingMoves = board.castling(false).kingMoves = 1;
    ASSERT_FALSE(playCoordinateMoves(board, "a1a2 h8g8 a2a1 g8h8 a1a2 h8g8 a2a1 g8h8 a1a2"));
    EXPECT_FALSE(repeatsMoveSquares(board.moves));  // nine half-moves: never tested
    ASSERT_FALSE(playCoordinateMoves(board, "h8g8"));
    EXPECT_TRUE(repeatsMoveSquares(board.moves));
    ASSERT_FALSE(playCoordinateMoves(board, "a2b2"));
    EXPECT_FALSE(repeatsMoveSquares(board.moves));
}

}  // namespace
