/*
 * Checks which moves the two generators offer. findLegalMoves is the fast list, which respects
 * pins but may leave the king in check; findStrictLegalMoves keeps only those moves that
 * verifyLegality accepts. Several cases ask both lists about the same position to fix exactly
 * where they differ. Positions come from boardFrom, or from playMoves when the result depends on
 * the last move or on the move counters.
 */
#include "rules/board.h"
#include "rules/coordinate_move.h"
#include "rules/perft.h"
#include "tests/rules/board_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

void playMoves(cgBoard& board, std::initializer_list<const char*> texts) {
    for (const char* text : texts) {
        auto m = findCoordinateMove(board, text);
        ASSERT_TRUE(m.has_value()) << text;
        board.move(*m);
    }
}

// Tells short from long castling by the king's target, 62 or 58 for white and 6 or 2 for black. It
// asks the fast list, so attacks on the king's path must already be ruled out there.
bool hasCastling(cgBoard& board, bool white, std::uint8_t kingTo) {
    auto list = board.findLegalMoves(white);
    return std::any_of(list.begin(), list.end(),
                       [&](const cgSimpleMove& m) { return m.isCastling() && m.to == kingTo; });
}

TEST(LegalMoves, StartPositionHasTwentyQuietMoves) {
    cgBoard board;
    auto fast   = board.findLegalMoves(true);
    auto strict = board.findStrictLegalMoves(true);
    EXPECT_EQ(fast.size(), 20u);
    EXPECT_EQ(strict.size(), 20u);
    EXPECT_TRUE(std::none_of(fast.begin(), fast.end(),
                             [](const cgSimpleMove& m) { return m.positionalVal == 127; }));
    // With "greater than" as the order, this means descending values with ties allowed.
    EXPECT_TRUE(std::is_sorted(fast.begin(), fast.end(), [](const auto& a, const auto& b) {
        return a.positionalVal > b.positionalVal;
    }));
    // The side is an argument, so black's moves can be listed while white is to move.
    EXPECT_EQ(board.findLegalMoves(false).size(), 20u);
}

TEST(LegalMoves, EnPassantIsOfferedRightAfterTheDoubleStepOnly) {
    cgBoard board;
    playMoves(board, {"e2e4", "a7a6", "e4e5", "d7d5"});
    auto list = board.findLegalMoves(true);
    EXPECT_EQ(board._enPassantSquare, 19);
    // The pawn went from d7 (11) to d5 (27) and passed d6 (19). White's pawn on 28 moves to 19,
    // but the captured pawn stands on 27, so the move carries that square separately from its
    // target.
    EXPECT_EQ(board._enPassantCapturesOn, 27);
    auto ep = std::find_if(list.begin(), list.end(),
                           [](const cgSimpleMove& m) { return m.isEnPassant(); });
    ASSERT_NE(ep, list.end());
    EXPECT_EQ(ep->from, 28);
    EXPECT_EQ(ep->to, 19);
    EXPECT_EQ(ep->attackingSquare, 27);
    EXPECT_EQ(ep->positionalVal, 127);
    EXPECT_EQ(list.front().positionalVal, 127);

    playMoves(board, {"g1f3", "h7h6"});
    list = board.findLegalMoves(true);
    EXPECT_TRUE(std::none_of(list.begin(), list.end(),
                             [](const cgSimpleMove& m) { return m.isEnPassant(); }));
    // The chance lapses after one reply; 65 is the illegal index and stands for no square.
    EXPECT_EQ(board._enPassantSquare, 65);
}

TEST(LegalMoves, ShortCastlingIsGeneratedWhenFreeAndSafe) {
    cgBoard board = boardFrom("4k3/8/8/8/8/8/8/R3K2R", true, "K");
    auto list     = board.findLegalMoves(true);
    auto castle   = std::find_if(list.begin(), list.end(),
                                 [](const cgSimpleMove& m) { return m.isCastling(); });
    ASSERT_NE(castle, list.end());
    EXPECT_EQ(castle->from, 60);
    EXPECT_EQ(castle->to, 62);
    EXPECT_EQ(castle->secondFrom, 63);
    EXPECT_EQ(castle->secondTo, 61);
    EXPECT_EQ(castle->positionalVal, 30);
    EXPECT_TRUE(board.verifyLegality(*castle));
}

// Each position has white's king and rooks unmoved; the table says which castlings the
// rules of chess allow there.
struct CastlingCase {
    // Becomes the suffix of the test name, so it must be unique and use only letters and digits,
    // as googletest requires.
    const char* name;
    const char* fen;
    bool white;
    bool shortAllowed;
    bool longAllowed;
};

class Castling : public testing::TestWithParam<CastlingCase> {};

TEST_P(Castling, FollowsTheRulesOfChess) {
    const CastlingCase& c = GetParam();
    cgBoard board         = boardFrom(c.fen, c.white, "KQkq");
    std::uint8_t shortTo  = c.white ? 62 : 6;
    std::uint8_t longTo   = c.white ? 58 : 2;
    EXPECT_EQ(hasCastling(board, c.white, shortTo), c.shortAllowed);
    EXPECT_EQ(hasCastling(board, c.white, longTo), c.longAllowed);
    auto strict     = board.findStrictLegalMoves(c.white);
    int strictCount = static_cast<int>(std::count_if(
        strict.begin(), strict.end(), [](const cgSimpleMove& m) { return m.isCastling(); }));
    // The strict list must neither lose an allowed castling nor add one, so the total is compared
    // as well.
    EXPECT_EQ(strictCount, int{c.shortAllowed} + int{c.longAllowed});
}

// The king's start, the square it crosses and its target must not be attacked, and every square up
// to the rook must be empty. A black pawn on e2 (52) hits 59 and 61, one on each path, so both
// castlings fall. An attack on b1 (57) alone does no harm, but a piece standing there blocks the
// long side.
INSTANTIATE_TEST_SUITE_P(
    Positions,
    Castling,
    testing::Values(
        CastlingCase{"BothFree", "r3k2r/8/8/8/8/8/8/R3K2R", true, true, true},
        CastlingCase{"BishopOnF1", "4k3/8/8/8/8/7b/8/R3K2R", true, false, true},
        CastlingCase{"BishopOnG1", "4k3/8/8/2b5/8/8/8/R3K2R", true, false, true},
        CastlingCase{"KingInCheck", "4r1k1/8/8/8/8/8/8/R3K2R", true, false, false},
        CastlingCase{"PawnAttacksF1", "4k3/8/8/8/8/8/4p3/R3K2R", true, false, false},
        CastlingCase{"PawnAttacksG1", "4k3/8/8/8/8/8/7p/R3K2R", true, false, true},
        CastlingCase{"PawnAttacksC1", "4k3/8/8/8/8/8/1p6/R3K2R", true, true, false},
        CastlingCase{"KnightAttacksOnlyB1", "4k3/8/8/8/8/n7/8/R3K2R", true, true, true},
        CastlingCase{"RookAttacksOnlyB1", "1r2k3/8/8/8/8/8/8/R3K2R", true, true, true},
        CastlingCase{"B1Occupied", "4k3/8/8/8/8/8/8/RN2K2R", true, true, false},
        CastlingCase{"BlackKnightOnG8Attack", "r3k2r/8/7N/8/8/8/8/4K3", false, false, true},
        CastlingCase{"BlackPawnAttacksF8", "r3k2r/4P3/8/8/8/8/8/4K3", false, false, false},
        CastlingCase{"BlackB8AttackedOnly", "r3k2r/8/N7/8/8/8/8/4K3", false, true, true}),
    [](const testing::TestParamInfo<CastlingCase>& p) { return std::string(p.param.name); });

TEST(LegalMoves, CastlingEndsWithTheRookCapturedOnItsSquare) {
    cgBoard board = boardFrom("4k3/8/8/3b4/8/8/8/R3K2R", false, "KQ");
    playMoves(board, {"d5h1"});
    EXPECT_FALSE(hasCastling(board, true, 62));
    EXPECT_TRUE(hasCastling(board, true, 58));
    // A capture on the rook's square counts as a move of that rook, although it never moved
    // itself.
    EXPECT_EQ(board.castling(true).right.rookMoves, 1);
    // A rook that later reaches h1 does not bring the right back.
    playMoves(board, {"a1a2", "h1d5", "a2h2", "e8e7", "h2h1", "e7e8"});
    EXPECT_EQ(board.squares[63], 2);
    EXPECT_FALSE(hasCastling(board, true, 62));
    EXPECT_FALSE(board.shortCastlingRights(true));
    // Taking the capture back restores the right exactly.
    board.revertToStart();
    EXPECT_EQ(board.castling(true).right.rookMoves, 0);
    EXPECT_EQ(board.castling(true).left.rookMoves, 0);
}

TEST(LegalMoves, CastlingNeedsTheKingOnItsSquare) {
    cgBoard board     = boardFrom("4k3/8/8/8/8/8/8/R3K2R", true, "KQ");
    // Writing to squares directly bypasses the counters, which still grant both rights. Only a
    // look at the king's square can refuse castling here.
    board.squares[60] = 0;
    board.squares[52] = 6;  // the king stands elsewhere although no king move was recorded
    EXPECT_FALSE(hasCastling(board, true, 62));
    EXPECT_FALSE(hasCastling(board, true, 58));
}

TEST(LegalMoves, PinnedPiecesKeepOnlyMovesAlongThePin) {
    cgBoard knight = boardFrom("4r1k1/8/8/8/8/8/4N3/4K3", true);
    auto list      = knight.findLegalMoves(true);
    // A knight has no move that stays on the e-file, so the pin from e8 leaves it none at all.
    EXPECT_TRUE(
        std::none_of(list.begin(), list.end(), [](const cgSimpleMove& m) { return m.from == 52; }));

    cgBoard rook = boardFrom("4r1k1/8/8/8/8/8/4R3/4K3", true);
    list         = rook.findLegalMoves(true);
    std::vector<int> targets;
    for (const auto& m : list) {
        if (m.from == 52) {
            targets.push_back(m.to);
        }
    }
    std::sort(targets.begin(), targets.end());
    // From e2 the rook may slide up the file (44 to 12) and take the pinning rook on 4. Sorting is
    // needed because the list is ordered by value.
    EXPECT_EQ(targets, (std::vector<int>{4, 12, 20, 28, 36, 44}));
}

TEST(LegalMoves, StalemateGivesTheNullMoveAloneAndNoStrictMove) {
    cgBoard board = boardFrom("k7/8/1Q6/8/8/8/8/7K", false);
    auto list     = board.findLegalMoves(false);
    // The fast list is not empty even when no move exists: it holds one null move from 65 to 65. A
    // caller must test for it before using the target as an index. The strict list drops it.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].from, 65);
    EXPECT_EQ(list[0].to, 65);
    EXPECT_EQ(list[0].positionalVal, 0);
    EXPECT_TRUE(board.findStrictLegalMoves(false).empty());
    EXPECT_FALSE(board.isChecked(false));
}

TEST(LegalMoves, CheckmateLeavesPseudoMovesButNoStrictMove) {
    cgBoard board = boardFrom("6rk/5Npp/8/8/8/8/8/7K", false);
    // The fast list does not ask whether a move answers a check, so pawn and rook moves remain in
    // a smothered mate.
    EXPECT_GT(board.findLegalMoves(false).size(), 1u);
    EXPECT_TRUE(board.findStrictLegalMoves(false).empty());
    EXPECT_TRUE(board.isChecked(false));
    EXPECT_FALSE(board.isChecked(true));
}

TEST(LegalMoves, KingStepsThatTheFastListMissesAreStrictlyRemoved) {
    // The fast list ignores pawn attacks on king steps, so e2 stays in although the pawn on f3
    // covers it. It does not cover f2.
    cgBoard pawn = boardFrom("4k3/8/8/8/8/5p2/8/4K3", true);
    EXPECT_NE(findMove(pawn, pawn.findLegalMoves(true), "e1", "e2"), nullptr);
    EXPECT_EQ(findMove(pawn, pawn.findStrictLegalMoves(true), "e1", "e2"), nullptr);
    EXPECT_NE(findMove(pawn, pawn.findStrictLegalMoves(true), "e1", "f2"), nullptr);

    // The knight on d2 is defended by the rook on d8, but no black move ends on a black piece, so
    // the fast list does not see the defence.
    cgBoard defended = boardFrom("3rk3/8/8/8/8/8/3n4/4K3", true);
    EXPECT_NE(findMove(defended, defended.findLegalMoves(true), "e1", "d2"), nullptr);
    EXPECT_EQ(findMove(defended, defended.findStrictLegalMoves(true), "e1", "d2"), nullptr);

    // The rook's moves along the first rank stop at the king on e1. They reach d1 but not f1,
    // which comes under attack only once the king has stepped away.
    cgBoard slider = boardFrom("4k3/8/8/8/8/8/8/r3K3", true);
    EXPECT_EQ(findMove(slider, slider.findLegalMoves(true), "e1", "d1"), nullptr);
    EXPECT_NE(findMove(slider, slider.findLegalMoves(true), "e1", "f1"), nullptr);
    EXPECT_EQ(findMove(slider, slider.findStrictLegalMoves(true), "e1", "f1"), nullptr);
}

TEST(LegalMoves, VerifyLegalityLeavesTheBoardAsItWas) {
    cgBoard board;
    playMoves(board, {"e2e4", "d7d5", "e4d5", "d8d5", "b1c3"});
    auto squares = board.squares;
    auto history = board.moves;
    bool turn    = board.whiteTurnToMove();
    EXPECT_FALSE(board.verifyLegality(board.nullMove()));
    // verifyLegality makes the move and takes it back, so squares, history and side to move are
    // compared after each one. The game so far contains captures, which the history must survive.
    for (cgSimpleMove m : board.findLegalMoves(turn)) {
        board.verifyLegality(m);
        ASSERT_EQ(board.squares, squares);
        ASSERT_EQ(board.moves, history);
        ASSERT_EQ(board.whiteTurnToMove(), turn);
    }
}

TEST(LegalMoves, PinnedAttackerStillGivesCheck) {
    // The black rook on d4 is pinned against its king by the white rook, yet it checks.
    cgBoard board = boardFrom("8/8/8/8/R2r3k/8/8/3K4", true);
    EXPECT_TRUE(board.isChecked(true));
    auto replies = board.findLegalMoves(false);
    // Taking the king is exempt from the pin rule. Otherwise this move would be missing and the
    // check on d1 would go unnoticed.
    EXPECT_NE(findMove(board, replies, "d4", "d1"), nullptr);
}

}  // namespace
