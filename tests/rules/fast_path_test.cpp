/*
 * Compares the board's own move generation, strict filtering and check test with the plain
 * versions in literal_rules. expectSameAnswers does this for one position and both colours; the
 * tests feed it positions from random games, a fixed list and a small board. Move lists are
 * compared element by element, so their order counts as well as their content.
 */
#include "rules/board.h"
#include "tests/rules/board_fixtures.h"
#include "tests/rules/literal_rules.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Compares every answer of the fast path with the reference path in one position.
void expectSameAnswers(cgBoard& board, const char* where) {
    for (bool white : {true, false}) {
        auto fast = board.findLegalMoves(white);
        // Saved before the reference path runs, because that path updates the same two fields and
        // would hide a difference.
        auto ep   = std::make_pair(board._enPassantSquare, board._enPassantCapturesOn);
        auto slow = literalFindLegalMoves(board, white);
        ASSERT_EQ(fast, slow) << where << " side " << white;
        ASSERT_EQ(ep, std::make_pair(board._enPassantSquare, board._enPassantCapturesOn));
        ASSERT_EQ(board.findStrictLegalMoves(white), literalFindStrictLegalMoves(board, white))
            << where << " side " << white;
        ASSERT_EQ(board.isChecked(white), literalIsChecked(board, white)) << where;
    }
}

// Games of random moves from the fast list, which a search also plays: kings left in
// check, kings captured, castling rights lost in every way.
TEST(FastPath, AgreesWithTheReferencePathAlongRandomPseudoLegalGames) {
    // The fixed seed and the plain modulo below, instead of a library distribution, give the same
    // games with every standard library, so a failure can be repeated.
    std::mt19937 random(99);
    for (int game = 0; game < 30; ++game) {
        cgBoard board;
        for (int ply = 0; ply < 80; ++ply) {
            expectSameAnswers(
                board, ("game " + std::to_string(game) + " ply " + std::to_string(ply)).c_str());
            // An ASSERT in the helper returns only from the helper, so the loops have to stop here
            // themselves.
            if (HasFatalFailure()) {
                return;
            }
            bool strictMove = game % 2 == 0;
            auto list       = strictMove ? board.findStrictLegalMoves(board.whiteTurnToMove())
                                         : board.findLegalMoves(board.whiteTurnToMove());
            // A strict game ends here at mate or stalemate. The fast list holds the null move when
            // nothing else is left.
            if (list.empty()) {
                break;
            }
            cgSimpleMove m = list[random() % list.size()];
            board.move(m);
        }
    }
}

TEST(FastPath, AgreesWithTheReferencePathInCraftedPositions) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8",
        "4r1k1/8/8/8/8/8/4N3/4K3",
        "8/8/8/8/R2r3k/8/8/3K4",
        "k7/8/1Q6/8/8/8/8/7K",
        "r3k2r/8/8/8/3q4/8/8/R3K2R",
        "4k3/8/8/8/8/8/4p3/R3K2R",
        "3qk3/8/8/B7/8/8/8/4K3",
        "8/8/8/8/k2Pp2Q/8/8/4K3",
    };
    for (const char* fen : fens) {
        for (bool white : {true, false}) {
            // boardFrom only takes rights away, so naming all four leaves them as the constructor
            // derived them from the rooks present.
            cgBoard board = boardFrom(fen, white, "KQkq");
            expectSameAnswers(board, fen);
        }
    }
}

TEST(FastPath, NarrowBoardsTakeTheWalkingRoute) {
    cgBoard board(std::vector<std::int8_t>{-6, 0, 0, 0, 0, 2, 0, 0, 6, 0}, 2, 5, true);
    expectSameAnswers(board, "2x5");
}

}  // namespace
