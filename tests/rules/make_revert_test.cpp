/*
 * Plays moves on a board, takes them back, and checks that the position returns exactly to what it
 * was. A snapshot copies the state a move may change into plain values, so states before and after
 * are compared with one equality test. The fixture routes the diagnostic log into a shared list,
 * which is emptied before each test, so the promotion messages can be compared too. Single cases
 * cover one kind of move each, and the last test undoes long random games one ply at a time
 * against a stored trail of snapshots.
 */
#include "rules/board.h"
#include "rules/diagnostic_log.h"
#include "tests/rules/board_fixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Everything make and revert must restore exactly.
struct Snapshot {
    std::vector<std::int8_t> squares;
    // Only the length of the history is compared, so two histories with equal length but different
    // records count as the same here.
    std::size_t historyLength;
    bool whiteToMove, whiteCastled, blackCastled;
    std::vector<int> counters;
    bool operator==(const Snapshot&) const = default;
};

// The counters go in by position, White's left and right rook, Black's left and right rook, then
// the two kings. A counter that is restored on the wrong side therefore still breaks the equality.
Snapshot snapshot(const cgBoard& b) {
    return {b.squares,
            b.moves.size(),
            b.whiteTurnToMove(),
            b.whiteHasCastled,
            b.blackHasCastled,
            {b.castling(true).left.rookMoves, b.castling(true).right.rookMoves,
             b.castling(false).left.rookMoves, b.castling(false).right.rookMoves,
             b.castling(true).kingMoves, b.castling(false).kingMoves}};
}

// The list is a function-local static because the sink lambda captures nothing and must reach it
// without a pointer to the fixture. It outlives each test, which is why SetUp has to clear it.
std::vector<std::string>& loggedLines() {
    static std::vector<std::string> lines;
    return lines;
}

class MakeRevert : public testing::Test {
protected:
    void SetUp() override {
        loggedLines().clear();
        // The view is copied into a string, so the stored line does not depend on how long the
        // logger's own text lives.
        setDiagnosticSink([](std::string_view line) { loggedLines().emplace_back(line); });
    }
    void TearDown() override { setDiagnosticSink(nullptr); }
};

TEST_F(MakeRevert, PlainMoveAndItsRevert) {
    cgBoard board;
    Snapshot start = snapshot(board);
    // Squares count row by row from the eighth rank, so 52 is row 6, file 4 (e2) and 36 is row 4,
    // file 4 (e4).
    cgSimpleMove m(52, 36, 0);
    board.move(m);
    EXPECT_EQ(board.squares[52], 0);
    EXPECT_EQ(board.squares[36], 1);
    EXPECT_EQ(m.capturedType, 0);
    EXPECT_FALSE(board.whiteTurnToMove());
    ASSERT_EQ(board.moves.size(), 1u);
    board.revert();
    EXPECT_EQ(snapshot(board), start);
    board.revert();  // empty history: nothing happens
    EXPECT_EQ(snapshot(board), start);
}

TEST_F(MakeRevert, ShortCastlingMovesKingAndRookAndCountsAKingMove) {
    cgBoard board(placement("r3k2r/8/8/8/8/8/8/R3K2R"));
    Snapshot start = snapshot(board);
    board.move(cgCastlingMove(60, 62, 30, 63, 61));
    EXPECT_EQ(board.squares[60], 0);
    EXPECT_EQ(board.squares[63], 0);
    EXPECT_EQ(board.squares[62], 6);
    EXPECT_EQ(board.squares[61], 2);
    EXPECT_TRUE(board.whiteHasCastled);
    EXPECT_EQ(board.castling(true).kingMoves, 1);
    // Castling is counted on the king alone. The rook's counter stays at 0 although the rook went
    // from 63 to 61.
    EXPECT_EQ(board.castling(true).right.rookMoves, 0);
    board.revert();
    EXPECT_EQ(snapshot(board), start);
}

TEST_F(MakeRevert, EnPassantRemovesThePassedPawnAndRevertPutsItBack) {
    cgBoard board(placement("4k3/8/8/3pP3/8/8/8/4K3"));
    // The pawn goes from 28 (e5) to 19 (d6), while the captured pawn stands on 27 (d5), one row
    // behind the target. The capture square therefore differs from the landing square and has to
    // be named separately.
    cgEnPassantMove m(28, 19, 127, 27);
    board.move(m);
    EXPECT_EQ(board.squares[27], 0);
    EXPECT_EQ(board.squares[28], 0);
    EXPECT_EQ(board.squares[19], 1);
    // The move writes the captured piece into the caller's own object, so m can be read after the
    // call.
    EXPECT_EQ(m.capturedType, -1);
    board.revert();
    EXPECT_EQ(board.squares[27], -1);
    EXPECT_EQ(board.squares[28], 1);
    EXPECT_EQ(board.squares[19], 0);
}

TEST_F(MakeRevert, PromotionMakesAQueenLogsItAndRevertsToAPawn) {
    cgBoard board(placement("1r2k3/P7/8/8/8/8/7p/4K3"));
    cgSimpleMove quiet(8, 0, 0);
    board.move(quiet);
    EXPECT_EQ(board.squares[0], 5);
    EXPECT_TRUE(quiet.queened);
    EXPECT_TRUE(board.moves.back().queened);
    board.revert();
    EXPECT_EQ(board.squares[8], 1);
    EXPECT_EQ(board.squares[0], 0);
    EXPECT_TRUE(quiet.queened);  // the record keeps what the move wrote

    // The same pawn now promotes by capturing the rook on b8. Revert has to undo both effects: the
    // rook's -2 returns to square 1 and a pawn, not a queen, returns to square 8.
    cgSimpleMove capture(8, 1, 127);
    board.move(capture);
    EXPECT_EQ(board.squares[1], 5);
    EXPECT_EQ(capture.capturedType, -2);
    board.revert();
    EXPECT_EQ(board.squares[1], -2);
    EXPECT_EQ(board.squares[8], 1);

    // Both reverts gave the turn back to White, so it is set by hand to let the black pawn on 55
    // (h2) promote on 63.
    board._whiteTurnToMove = false;
    cgSimpleMove black(55, 63, 0);
    board.move(black);
    EXPECT_EQ(board.squares[63], -5);
    board.revert();
    EXPECT_EQ(board.squares[55], -1);
    // Three promotions give exactly three lines: the reverts in between neither add a line nor
    // take one away.
    EXPECT_EQ(loggedLines(), (std::vector<std::string>{"White_Pawn_Queened", "White_Pawn_Queened",
                                                       "Black_Pawn_Queened-1"}));
}

TEST_F(MakeRevert, NullMoveOnlyTouchesTheHistory) {
    cgBoard board;
    Snapshot start = snapshot(board);
    board.move(board.nullMove());
    EXPECT_EQ(board.moves.size(), 1u);
    EXPECT_TRUE(board.whiteTurnToMove());
    EXPECT_EQ(board.squares, start.squares);
    // The null move's target, 65, lies past the last square, 63, so it cannot be confused with a
    // real destination.
    EXPECT_EQ(board.moves.back().to, 65);
    board.revert();
    EXPECT_EQ(snapshot(board), start);
    // Records naming a square off this board are handled like the null move.
    for (cgSimpleMove outside : {cgSimpleMove(52, 70, 0), cgSimpleMove(200, 36, 0),
                                 cgSimpleMove(cgCastlingMove(60, 62, 30, 63, 99)),
                                 cgSimpleMove(cgEnPassantMove(52, 44, 127, 120))}) {
        // Each record has one field beyond square 63: the target 70, the origin 200, the rook's
        // target 99 and the captured pawn's square 120. None may change the squares or pass the
        // turn, yet each still adds a history entry that revert takes off.
        board.move(outside);
        EXPECT_EQ(board.squares, start.squares);
        EXPECT_TRUE(board.whiteTurnToMove());
        board.revert();
        EXPECT_EQ(snapshot(board), start);
    }
}

TEST_F(MakeRevert, RookCounterCountsMovesFromItsStartSquare) {
    cgBoard board(placement("4k3/8/8/8/8/8/8/R3K3"));
    board.move(cgSimpleMove(56, 40, 0));
    board.move(board.nullMove());
    // After the rook's move it is Black's turn, and the null move does not pass it on, so White's
    // turn is set directly.
    board._whiteTurnToMove = true;
    board.move(cgSimpleMove(40, 56, 0));
    // The first move leaves 56 and counts; the second leaves 40 and does not. The total stays at
    // 1, and the right to castle stays lost even though the rook is back on its corner.
    EXPECT_EQ(board.castling(true).left.rookMoves, 1);
    EXPECT_FALSE(board.longCastlingRights(true));
    board.revertToStart();
    EXPECT_EQ(board.castling(true).left.rookMoves, 0);
    EXPECT_TRUE(board.longCastlingRights(true));
}

TEST_F(MakeRevert, RandomGamesRevertToTheStartExactly) {
    std::mt19937 random(20261222);
    for (int game = 0; game < 40; ++game) {
        cgBoard board;
        // Entry k is the state after k moves, so the trail is always one longer than the history.
        std::vector<Snapshot> trail{snapshot(board)};
        for (int ply = 0; ply < 120; ++ply) {
            // Pseudo-legal moves too: the search plays them and must get back exactly.
            auto list = ply % 3 == 0 ? board.findLegalMoves(board.whiteTurnToMove())
                                     : board.findStrictLegalMoves(board.whiteTurnToMove());
            if (list.empty()) {
                break;
            }
            cgSimpleMove m = list[random() % list.size()];
            board.move(m);
            trail.push_back(snapshot(board));
        }
        while (board.moves.size() > 0) {
            // The state about to be left is dropped first, so that back() is the one revert must
            // reproduce.
            trail.pop_back();
            board.revert();
            ASSERT_EQ(snapshot(board), trail.back()) << "game " << game;
        }
    }
}

}  // namespace
