/*
 * Checks the board object itself: start position, derived geometry, castling counters, shared move
 * tables, and copying with history. Boards come from the default start or a placement string, and
 * the cases read their fields directly. Where a history is needed, play looks each move up in the
 * strict legal list and makes it, so counters and move list change as in a game. Squares are
 * numbered row by row from a8 = 0 to h1 = 63; white pieces are positive, black ones negative.
 */
#include "rules/board.h"
#include "tests/rules/board_fixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(Board, NewBoardHoldsTheStartPositionAndItsBookkeeping) {
    cgBoard board;
    EXPECT_EQ(board.squares, cgBoard::defaultStartPosition);
    EXPECT_TRUE(board.whiteTurnToMove());
    ASSERT_EQ(board.SquareNames.size(), 64u);
    EXPECT_EQ(board.SquareNames[0], "a8");
    EXPECT_EQ(board.SquareNames[7], "h8");
    EXPECT_EQ(board.SquareNames[56], "a1");
    EXPECT_EQ(board.SquareNames[63], "h1");
    // The illegal index is the square count plus one, 64 + 1 here and 36 + 1 = 37 on the 6x6 board
    // below, so it must not be used to index squares.
    EXPECT_EQ(board.illegalCellIndex, 65);
    EXPECT_EQ(board._halfwaySquare, 32);
    EXPECT_EQ(board._pawnDoubleMoveDistance, 16);
    EXPECT_EQ(board._whitePromotionBelow, 8);
    EXPECT_EQ(board._blackPromotionAbove, 56);
    EXPECT_EQ(board.castling(true).left.rookMoves + board.castling(true).right.rookMoves
                  + board.castling(false).left.rookMoves + board.castling(false).right.rookMoves
                  + board.castling(true).kingMoves + board.castling(false).kingMoves,
              0);
    EXPECT_FALSE(board.whiteHasCastled);
    EXPECT_FALSE(board.blackHasCastled);
    EXPECT_TRUE(board.moves.empty());
}

// Built while the program's globals are constructed, before main: the start position and
// the evaluation tables must already be there, since the move tables made now (with their
// positional gains) are the ones every later board of this size shares.
const cgBoard boardBuiltBeforeMain;

TEST(Board, ABoardBuiltBeforeMainSeesTheStartPositionAndTheValueTables) {
    EXPECT_EQ(boardBuiltBeforeMain.squares, cgBoard::defaultStartPosition);
    EXPECT_EQ(boardBuiltBeforeMain.squares[4], -6);
    cgBoard later;
    const cgMoveSet& knight = later._findMoveSetFor(3, 57);
    ASSERT_EQ(knight.moves[1], 42);
    EXPECT_EQ(knight.positionalValues[1], 30);  // b1-c3: 25 - (-5)
}

TEST(Board, CastlingGeometryOfTheStartPosition) {
    cgBoard board;
    using Squares = std::vector<std::uint8_t>;
    EXPECT_EQ(board.castling(true).kingStart, 60);
    EXPECT_EQ(board.castling(false).kingStart, 4);
    // The long-side rook comes first and the short-side rook second; literal_rules.cpp reads them
    // by that position.
    EXPECT_EQ(board.castling(true).rooksStart, (Squares{56, 63}));
    EXPECT_EQ(board.castling(false).rooksStart, (Squares{0, 7}));
    // Listed from the king outwards. The long side includes 57 (b1), which has to be empty
    // although the king does not cross it.
    EXPECT_EQ(board.castling(true).left.crossSquares, (Squares{59, 58, 57}));
    EXPECT_EQ(board.castling(true).right.crossSquares, (Squares{61, 62}));
    EXPECT_EQ(board.castling(false).left.crossSquares, (Squares{3, 2, 1}));
    EXPECT_EQ(board.castling(false).right.crossSquares, (Squares{5, 6}));
    EXPECT_EQ(board.castling(true).left.kingTo, 58);
    EXPECT_EQ(board.castling(true).left.rookTo, 59);
    EXPECT_EQ(board.castling(true).right.kingTo, 62);
    EXPECT_EQ(board.castling(true).right.rookTo, 61);
    EXPECT_EQ(board.castling(false).left.kingTo, 2);
    EXPECT_EQ(board.castling(false).left.rookTo, 3);
    EXPECT_EQ(board.castling(false).right.kingTo, 6);
    EXPECT_EQ(board.castling(false).right.rookTo, 5);
}

TEST(Board, IndexFromCellNameIsExactAndFallsBackToA8) {
    cgBoard board;
    EXPECT_EQ(board.IndexFromCellName("e4"), 36);
    EXPECT_EQ(board.IndexFromCellName("h1"), 63);
    EXPECT_EQ(board.IndexFromCellName("a8"), 0);
    // Matching is case-sensitive and needs the whole name. A failed lookup gives 0, which is also
    // a8, so a caller cannot tell a bad name from that square.
    EXPECT_EQ(board.IndexFromCellName("E4"), 0);
    EXPECT_EQ(board.IndexFromCellName(""), 0);
    EXPECT_EQ(board.IndexFromCellName("e44"), 0);
}

TEST(Board, RangeRunsFromStartTowardsEnd) {
    using Squares = std::vector<std::uint8_t>;
    // Both ends are left out, and the list counts down when the end is smaller than the start.
    // Neighbouring or equal ends therefore give an empty list.
    EXPECT_EQ(cgBoard::_range(60, 56), (Squares{59, 58, 57}));
    EXPECT_EQ(cgBoard::_range(60, 63), (Squares{61, 62}));
    EXPECT_TRUE(cgBoard::_range(60, 61).empty());
    EXPECT_TRUE(cgBoard::_range(60, 60).empty());
}

TEST(Board, AColourWithoutRooksCountsAsCastled) {
    cgBoard board(placement("4k3/8/8/8/8/8/8/R3K3"));
    EXPECT_EQ(board.castling(true).left.rookMoves, 0);
    // White has one rook, so only the side without one is marked. Black has none, so both its
    // counters are marked and its castled flag is set from the start.
    EXPECT_EQ(board.castling(true).right.rookMoves, cgBoard::NoRook);
    EXPECT_FALSE(board.whiteHasCastled);
    EXPECT_TRUE(board.blackHasCastled);
    EXPECT_EQ(board.castling(false).left.rookMoves, cgBoard::NoRook);
    EXPECT_EQ(board.castling(false).right.rookMoves, cgBoard::NoRook);
    EXPECT_TRUE(board.longCastlingRights(true));
    EXPECT_FALSE(board.shortCastlingRights(true));
    EXPECT_FALSE(board.longCastlingRights(false));
}

TEST(Board, ThePositionIsCopiedAndFittedToTheBoardSize) {
    // Five values are padded with empty squares to 64, and 100 values are cut to 64. Clearing
    // shortList[0] afterwards shows that the board keeps its own storage.
    std::vector<std::int8_t> shortList = {-6, 0, 0, 0, 6};
    cgBoard board(shortList);
    ASSERT_EQ(board.squares.size(), 64u);
    EXPECT_EQ(board.squares[4], 6);
    EXPECT_EQ(board.squares[63], 0);
    shortList[0] = 0;
    EXPECT_EQ(board.squares[0], -6);

    cgBoard longList(std::vector<std::int8_t>(100, 1));
    EXPECT_EQ(longList.squares.size(), 64u);
}

TEST(Board, BoardsOfOneSizeShareTheirMoveTables) {
    cgBoard a;
    cgBoard b(placement("4k3/8/8/8/8/8/8/4K3"));
    EXPECT_EQ(a._allHypotheticalMoves.get(), b._allHypotheticalMoves.get());
    EXPECT_EQ(a.duplicate()._allHypotheticalMoves.get(), a._allHypotheticalMoves.get());
    // 448 is 64 x 7, seven sets per square. A board of another size needs its own tables, since
    // the target indices depend on the row length.
    EXPECT_EQ(a._allHypotheticalMoves->size(), 448u);
    cgBoard small(std::nullopt, 6, 6, true);
    EXPECT_NE(small._allHypotheticalMoves.get(), a._allHypotheticalMoves.get());
    EXPECT_EQ(small.illegalCellIndex, 37);
    EXPECT_EQ(small.SquareNames.front(), "a6");
    EXPECT_EQ(small.SquareNames.back(), "f1");
}

// Plays moves given by square names for whichever side is to move. A move that is not strictly
// legal ends this helper through ASSERT_NE but not the calling test, which goes on with the
// position reached so far.
void play(cgBoard& board, std::initializer_list<std::pair<const char*, const char*>> moves) {
    for (auto [from, to] : moves) {
        auto list             = board.findStrictLegalMoves(board.whiteTurnToMove());
        const cgSimpleMove* m = findMove(board, list, from, to);
        ASSERT_NE(m, nullptr) << from << to;
        cgSimpleMove chosen = *m;
        board.move(chosen);
    }
}

TEST(Board, DuplicateIsAnIndependentCopyWithItsHistory) {
    cgBoard board;
    play(board, {{"e2", "e4"}, {"d7", "d5"}, {"e4", "d5"}});
    cgBoard copy = board.duplicate();
    EXPECT_EQ(copy.squares, board.squares);
    EXPECT_EQ(copy.whiteTurnToMove(), board.whiteTurnToMove());
    ASSERT_EQ(copy.moves.size(), 3u);
    EXPECT_EQ(copy.moves[2], board.moves[2]);
    EXPECT_EQ(copy.moves[2].capturedType, -1);

    play(copy, {{"d8", "d5"}});
    EXPECT_EQ(board.moves.size(), 3u);
    EXPECT_EQ(board.squares[board.IndexFromCellName("d8")], -5);

    // The copy takes back moves that were made on the first board before copying, which works only
    // because the history came along.
    copy.revertToStart();
    EXPECT_EQ(copy.squares, cgBoard::defaultStartPosition);
    EXPECT_TRUE(copy.moves.empty());
    EXPECT_TRUE(copy.whiteTurnToMove());
    EXPECT_EQ(board.moves.size(), 3u);
}

TEST(Board, DuplicateAfterCastlingKeepsTheRightsLost) {
    cgBoard board;
    play(board, {{"e2", "e4"},
                 {"e7", "e5"},
                 {"g1", "f3"},
                 {"b8", "c6"},
                 {"f1", "c4"},
                 {"g8", "f6"},
                 {"e1", "g1"}});
    EXPECT_TRUE(board.whiteHasCastled);
    cgBoard copy = board.duplicate();
    // The castled flag is not carried over, but the king's move counter is, and that alone denies
    // both rights.
    EXPECT_FALSE(copy.whiteHasCastled);
    EXPECT_EQ(copy.castling(true).kingMoves, 1);
    EXPECT_FALSE(copy.longCastlingRights(true));
    EXPECT_FALSE(copy.shortCastlingRights(true));
    EXPECT_TRUE(copy.shortCastlingRights(false));
}

TEST(Board, GenerateHypotheticalMovesKeepsThePositionAndHistory) {
    cgBoard board;
    play(board, {{"e2", "e4"}, {"e7", "e5"}});
    auto before = board.squares;
    board.generateHypotheticalMoves();
    EXPECT_EQ(board.squares, before);
    EXPECT_EQ(board.moves.size(), 2u);
    EXPECT_TRUE(board.whiteTurnToMove());
    EXPECT_EQ(board._allHypotheticalMoves->size(), 448u);
    EXPECT_EQ(board.findStrictLegalMoves(true).size(), 29u);
}

}  // namespace
