/*
 * Checks the precomputed move tables that the board looks up by piece code and square. The
 * parameterized cases compare whole entry lists, order and markers included, with lists worked out
 * by hand for an empty 8x8 board. The other tests check which pieces share a table, which lookups
 * find none, how the generator derives its offsets and borders from the width, and that the
 * positional values run parallel to the entries.
 */
#include "rules/board.h"
#include "rules/move_generator.h"
#include "rules/move_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TableCase {
    const char* name;
    int piece;
    int square;
    // Negative entries are markers, not squares: -1 closes a ray and -2 stands before a pawn's
    // captures. For e2 the list reads 44, 36 (pushes), -1, -2, then 43, 45 (captures).
    std::vector<int> entries;
};

class MoveTableEntries : public testing::TestWithParam<TableCase> {};

TEST_P(MoveTableEntries, MatchTheGeometryOfTheEmptyBoard) {
    const TableCase& c = GetParam();
    cgBoard board;
    const cgMoveSet& set = board._findMoveSetFor(c.piece, c.square);
    std::vector<int> entries(set.moves.begin(), set.moves.end());
    EXPECT_EQ(entries, c.entries);
    EXPECT_EQ(set.from, c.square);
    // The two lists are read with one index, so every entry needs a value, markers included.
    EXPECT_EQ(set.moves.size(), set.positionalValues.size());
}

// The order within a list matters as much as its content. The rook on a8 starts with two bare -1
// entries because two of its rays are empty, then runs 8 to 56 and 1 to 7, each closed by -1. The
// lambda turns the case name into the test name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EightByEight,
    MoveTableEntries,
    testing::Values(
        TableCase{"RookA8", 2, 0, {-1, -1, 8, 16, 24, 32, 40, 48, 56, -1, 1, 2, 3, 4, 5, 6, 7, -1}},
        TableCase{"BishopA8", 4, 0, {-1, -1, -1, 9, 18, 27, 36, 45, 54, 63, -1}},
        TableCase{"QueenD5", 5, 27, {26, 25, 24, -1, 34, 41, 48, -1, 35, 43, 51, 59,
                                     -1, 36, 45, 54, 63, -1, 28, 29, 30, 31, -1, 20,
                                     13, 6,  -1, 19, 11, 3,  -1, 18, 9,  0,  -1}},
        TableCase{"KingA8", 6, 0, {8, 9, 1}},
        TableCase{"KingE1", 6, 60, {59, 61, 53, 52, 51}},
        TableCase{"KnightA8", 3, 0, {17, 10}},
        TableCase{"KnightD5", 3, 27, {10, 12, 17, 33, 42, 44, 21, 37}},
        TableCase{"KnightH1", 3, 63, {46, 53}},
        TableCase{"WhitePawnE2", 1, 52, {44, 36, -1, -2, 43, 45}},
        TableCase{"WhitePawnA2", 1, 48, {40, 32, -1, -2, 41}},
        TableCase{"WhitePawnE4", 1, 36, {28, -2, 27, 29}},
        TableCase{"BlackPawnH7", -1, 15, {23, 31, -1, -2, 22}},
        TableCase{"WhitePawnH8", 1, 7, {-2}},
        TableCase{"BlackQueenUsesTheQueenTable", -5, 27, {26, 25, 24, -1, 34, 41, 48, -1, 35,
                                                          43, 51, 59, -1, 36, 45, 54, 63, -1,
                                                          28, 29, 30, 31, -1, 20, 13, 6,  -1,
                                                          19, 11, 3,  -1, 18, 9,  0,  -1}}),
    [](const testing::TestParamInfo<TableCase>& p) { return std::string(p.param.name); });

TEST(MoveTables, BlackPiecesShareWhiteTablesExceptPawns) {
    cgBoard board;
    // Addresses are compared, not contents: both colours must get the very same table object.
    // Pawns need two, since they move in opposite directions.
    EXPECT_EQ(&board._findMoveSetFor(-5, 12), &board._findMoveSetFor(5, 12));
    EXPECT_EQ(&board._findMoveSetFor(-3, 12), &board._findMoveSetFor(3, 12));
    EXPECT_NE(&board._findMoveSetFor(-1, 12), &board._findMoveSetFor(1, 12));
    EXPECT_EQ(board._findMoveSetFor(-1, 12).type, -1);
    EXPECT_EQ(board._findMoveSetFor(1, 12).type, 1);
    // A lookup through find answers null for the codes 0 and 7 and for squares just outside 0 to
    // 63.
    EXPECT_EQ(board._allHypotheticalMoves->find(0, 12), nullptr);
    EXPECT_EQ(board._allHypotheticalMoves->find(7, 12), nullptr);
    EXPECT_EQ(board._allHypotheticalMoves->find(5, 64), nullptr);
    EXPECT_EQ(board._allHypotheticalMoves->find(5, -1), nullptr);
}

TEST(MoveTables, GeneratorOffsetsFollowTheWidth) {
    cgMoveGenerator g(8, 8);
    // On a width of 8 a step down adds 8 and a step left subtracts 1, which gives 7; up and right
    // gives -8 + 1 = -7.
    EXPECT_EQ(g._LEFT_DOWN, 7);
    EXPECT_EQ(g._RIGHT_UP, -7);
    EXPECT_EQ(g._LEFT_UP, -9);
    EXPECT_EQ(g._maxCellIndex, 64);
    EXPECT_EQ(g._whitePawnRow.front(), 48);
    EXPECT_EQ(g._blackPawnRow.back(), 15);
    EXPECT_EQ(g._rightBorder.back(), 63);
    // A direction that cannot be taken still closes its ray.
    EXPECT_EQ(g.FindRayMoves({g._UP}, 3), (std::vector<int>{-1}));
}

TEST(MoveTables, EntriesCarryThePositionalGain) {
    cgBoard board;
    // Square 57 is b1 and entry 42 is c3; the value is the target's worth minus the origin's.
    const cgMoveSet& knight = board._findMoveSetFor(3, 57);
    for (std::size_t i = 0; i < knight.moves.size(); ++i) {
        if (knight.moves[i] == 42) {
            EXPECT_EQ(knight.positionalValues[i], 30);  // b1-c3: 25 - (-5)
        }
    }
    const cgMoveSet& rook = board._findMoveSetFor(2, 0);
    for (std::size_t i = 0; i < rook.moves.size(); ++i) {
        if (rook.moves[i] < 0) {
            EXPECT_EQ(rook.positionalValues[i], 0);
        }
    }
}

}  // namespace
