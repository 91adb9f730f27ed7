/*
 * Pins the static score and the per-square tables to exact numbers. Evaluate adds material, square
 * values, pair bonuses and castling terms for white and subtracts the same for black.
 * withAllRightsKept makes the castling terms cancel so that a piece's share can be read alone,
 * while the cgMoveSet cases check the change in square value that a move carries.
 */
#include "opponent/value_modifiers.h"
#include "rules/board.h"
#include "rules/move_set.h"
#include "tests/rules/board_fixtures.h"

#include <gtest/gtest.h>

namespace {

// A board whose kings and rooks count as never moved and not castled, so that the castling
// terms cancel (+15 -15 +22 -22).
cgBoard withAllRightsKept(const char* fen) {
    // The constructor marks absent rooks and sets the castled flag of a side without rooks, so
    // these fields have to be reset after it has run.
    cgBoard board(placement(fen));
    board.whiteHasCastled = board.blackHasCastled = false;
    board.castling(true).left.rookMoves = board.castling(true).right.rookMoves = 0;
    board.castling(false).left.rookMoves = board.castling(false).right.rookMoves = 0;
    return board;
}

TEST(Evaluate, StartPositionScoresMinusTen) {
    // Both colours read the tables at the same square index, so mirrored armies do not cancel to
    // 0.
    EXPECT_EQ(cgBoard().Evaluate(), -10);
}

TEST(Evaluate, PieceContributionsUseTheSameEntryForBothColours) {
    // A pawn on e5 gives 1000 + 23 for white and the exact negative for black. Two bishops or two
    // rooks of one colour earn 200 extra, two knights nothing.
    struct Case {
        const char* fen;
        int expected;
    } cases[] = {
        {"8/8/8/8/8/8/8/8", 0},
        {"8/8/8/4P3/8/8/8/8", 1023},
        {"8/8/8/4p3/8/8/8/8", -1023},
        {"8/8/8/4N3/8/8/8/8", 3040},
        {"8/8/8/8/8/8/8/5B2", 3140},
        {"Q7/8/8/8/8/8/8/8", 9000},
        {"8/8/8/8/4Q3/8/8/8", 9000},
        {"8/8/8/8/8/8/8/4K3", 50000},
        {"4k3/8/8/8/8/8/8/8", -50000},
        {"8/8/8/8/8/8/8/3R4", 5018},
        {"8/8/8/8/8/8/8/1B4B1", 2 * 3150 + 200},
        {"1b4b1/8/8/8/8/8/8/1B4B1", 0},
        {"8/8/8/8/8/8/8/1N4N1", 2 * (3000 - 5)},
        {"8/8/8/8/8/8/8/R6R", 10000 + 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withAllRightsKept(c.fen).Evaluate(), c.expected) << c.fen;
    }
}

TEST(Evaluate, CastlingTermsFollowTheCountersAndFlags) {
    cgBoard board         = withAllRightsKept("8/8/8/8/8/8/8/8");
    board.whiteHasCastled = true;
    // Castling earns white 85 but ends its own 15 and 22, while black's two terms still count: 85
    // - 37 = 48.
    EXPECT_EQ(board.Evaluate(), 85 - 15 - 22);
    board.blackHasCastled = true;
    EXPECT_EQ(board.Evaluate(), 0);
    board                          = withAllRightsKept("8/8/8/8/8/8/8/8");
    board.castling(true).kingMoves = 1;
    EXPECT_EQ(board.Evaluate(), -37);
    board.castling(true).kingMoves       = 0;
    board.castling(false).left.rookMoves = 2;
    EXPECT_EQ(board.Evaluate(), 15);
}

TEST(Evaluate, PositionalGainIsDestinationMinusOrigin) {
    cgMoveSet knight({42}, 57, 3);
    EXPECT_EQ(knight._findPositionalValueAt(42), 30);
    EXPECT_EQ(knight._findPositionalValueAt(-1), 0);
    EXPECT_EQ(knight._findPositionalValueAt(200), 5);  // off the table reads 0 at the target
    cgMoveSet king({59}, 60, 6);
    EXPECT_EQ(king._findPositionalValueAt(59), 0);
    cgMoveSet blackPawn({20}, 12, -1);
    // Entry 28 holds 23 and the entry at the origin, 12, holds 0; the index is not mirrored for
    // black.
    EXPECT_EQ(blackPawn._findPositionalValueAt(28), 23);
    cgMoveSet queen({50}, 59, 5);
    EXPECT_EQ(queen._findPositionalValueAt(50), 12);
    cgMoveSet bishop({0}, 9, 4);
    EXPECT_EQ(bishop._findPositionalValueAt(0), -42);
}

TEST(Evaluate, TablesHoldOneEntryPerSquare) {
    for (const auto* table :
         {&cgValueModifiers::Positions_Bishop, &cgValueModifiers::Positions_Rook,
          &cgValueModifiers::Positions_Knight, &cgValueModifiers::Positions_Pawn,
          &cgValueModifiers::Positions_Queen}) {
        EXPECT_EQ(table->size(), 64u);
    }
    EXPECT_EQ(cgValueModifiers::Positions_Pawn[28], 23);
    EXPECT_EQ(cgValueModifiers::Positions_Bishop[61], -10);
    EXPECT_EQ(cgValueModifiers::Positions_Queen[31], 15);
}

}  // namespace
