/*
 * Holds the move generator to known perft counts and to an independent oracle. Fixed positions are
 * counted depth by depth, while checkGame plays one list of coordinate moves on a cgBoard and a
 * StandardPosition in step and compares their counts after each ply. The real games come from text
 * cut up by split, the random ones from the board's own strict move lists. Moves travel between
 * the two sides as text, so the last test pins down how strictly that text is matched.
 */
#include "rules/board.h"
#include "rules/coordinate_move.h"
#include "rules/perft.h"
#include "tests/rules/board_fixtures.h"
#include "tests/rules/standard_perft.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

TEST(Perft, StartPositionCounts) {
    // The index is the depth; depth 0 counts the position itself, hence 1.
    const std::uint64_t expected[] = {1, 20, 400, 8902, 197281};
    for (int depth = 0; depth <= 4; ++depth) {
        cgBoard board;
        EXPECT_EQ(perftCount(board, depth), expected[depth]) << "depth " << depth;
        // perftCount works on the caller's board, so it has to take back what it plays: the
        // squares and the empty history must be as before.
        EXPECT_EQ(board.squares, cgBoard::defaultStartPosition);
        EXPECT_TRUE(board.moves.empty());
    }
}

struct PublishedCase {
    const char* name;
    const char* fen;
    bool whiteToMove;
    const char* castling;
    std::vector<std::uint64_t> counts;  // depth 1, 2, ...
};

class PublishedPerft : public testing::TestWithParam<PublishedCase> {};

// Well-known test positions, to depths where no promotion is reachable.
TEST_P(PublishedPerft, MatchesThePublishedCounts) {
    const PublishedCase& c = GetParam();
    for (std::size_t depth = 1; depth <= c.counts.size(); ++depth) {
        // A new board for each depth, so a count that left something behind could not spoil the
        // next one.
        cgBoard board = boardFrom(c.fen, c.whiteToMove, c.castling);
        EXPECT_EQ(perftCount(board, static_cast<int>(depth)), c.counts[depth - 1])
            << "depth " << depth;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Positions,
    PublishedPerft,
    testing::Values(
        PublishedCase{"Kiwipete",
                      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R",
                      true,
                      "KQkq",
                      {48, 2039, 97862}},
        PublishedCase{
            "EndgamePins", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8", true, "-", {14, 191, 2812, 43238}},
        PublishedCase{"Middlegame",
                      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1",
                      true,
                      "-",
                      {46, 2079, 89890}}),
    [](const testing::TestParamInfo<PublishedCase>& p) { return std::string(p.param.name); });

// Plays a game on the rules core and on the independent oracle side by side, comparing
// the strict move count at every ply and deeper counts now and then.
void checkGame(const std::vector<std::string>& moves, int deepEvery, int deepDepth) {
    cgBoard board;
    StandardPosition oracle = StandardPosition::start();
    // Runs one step past the last index, so the position after the final move is compared as well;
    // the break below then stops before moves[ply] is read out of range.
    for (std::size_t ply = 0; ply <= moves.size(); ++ply) {
        ASSERT_EQ(perftCount(board, 1), standardPerft(oracle, 1)) << "after ply " << ply;
        // The test for deepEvery > 0 comes first because it also keeps the remainder from dividing
        // by zero. With 4, the deeper count runs at plies 0, 4, 8 and so on.
        if (deepEvery > 0 && ply % static_cast<std::size_t>(deepEvery) == 0) {
            ASSERT_EQ(perftCount(board, deepDepth), standardPerft(oracle, deepDepth))
                << "after ply " << ply;
        }
        if (ply == moves.size()) {
            break;
        }
        // The text is looked up in the position before the move, so this must come before
        // board.move.
        auto m = findCoordinateMove(board, moves[ply]);
        ASSERT_TRUE(m.has_value()) << moves[ply];
        board.move(*m);
        ASSERT_TRUE(oracle.play(moves[ply])) << moves[ply];
    }
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        // The last word has no space after it, so it ends at the end of the text. For "e2e4 e7e5"
        // the words are 0 to 4 and 5 to 9, and start becomes 10, which ends the loop.
        end             = end == std::string::npos ? text.size() : end;
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST(Perft, AgreesWithTheRulesOfChessAlongRealGames) {
    // A short game with long castling and a mate on the back rank.
    checkGame(split("e2e4 e7e5 g1f3 d7d6 d2d4 c8g4 d4e5 g4f3 d1f3 d6e5 f1c4 g8f6 f3b3 d8e7 "
                    "b1c3 c7c6 c1g5 b7b5 c3b5 c6b5 c4b5 b8d7 e1c1 a8d8 d1d7 d8d7 h1d1 e7e6 "
                    "b5d7 f6d7 b3b8 d7b8 d1d8"),
              4, 3);
    // A gambit game with an early king move and many sacrifices.
    checkGame(split("e2e4 e7e5 f2f4 e5f4 f1c4 d8h4 e1f1 b7b5 c4b5 g8f6 g1f3 h4h6 d2d3 f6h5 "
                    "f3h4 h6g5 h4f5 c7c6 g2g4 h5f6 h1g1 c6b5 h2h4 g5g6 h4h5 g6g5 d1f3 f6g8 "
                    "c1f4 g5f6 b1c3 f8c5 c3d5 f6b2 f4d6 c5g1 e4e5 b2a1 f1e2 b8a6 f5g7 e8d8 "
                    "f3f6 g8f6 d6e7"),
              4, 3);
}

TEST(Perft, AgreesWithTheRulesOfChessAlongRandomGames) {
    // Random games reach promotions, en passant and castling in every combination.
    std::mt19937 random(7);
    for (int game = 0; game < 60; ++game) {
        cgBoard board;
        std::vector<std::string> moves;
        for (int ply = 0; ply < 160; ++ply) {
            auto list = board.findStrictLegalMoves(board.whiteTurnToMove());
            // No strict legal move means mate or stalemate, so the game ends here before the 160
            // plies are up.
            if (list.empty()) {
                break;
            }
            // Taking the remainder of the raw generator output, with a fixed seed, gives the same
            // games on every standard library; a distribution would not promise that.
            cgSimpleMove m = list[random() % list.size()];
            moves.push_back(coordinateText(board, m));
            board.move(m);
        }
        checkGame(moves, 16, 2);
        // An ASSERT inside checkGame leaves only checkGame, so without this the loop would go on
        // to further games after a failure.
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST(Perft, CoordinateMovesAreMatchedStrictly) {
    cgBoard board;
    EXPECT_FALSE(findCoordinateMove(board, "e2e5").has_value());
    EXPECT_FALSE(findCoordinateMove(board, "e7e5").has_value());
    // A piece letter is refused when the move is not a promotion.
    EXPECT_FALSE(findCoordinateMove(board, "e2e4q").has_value());
    EXPECT_FALSE(findCoordinateMove(board, "").has_value());
    EXPECT_FALSE(findCoordinateMove(board, "E2E4").has_value());
    ASSERT_TRUE(findCoordinateMove(board, "g1f3").has_value());

    cgBoard promotion = boardFrom("4k3/1P6/8/8/8/8/8/4K3", true);
    auto plain        = findCoordinateMove(promotion, "b7b8");
    auto withQueen    = findCoordinateMove(promotion, "b7b8q");
    ASSERT_TRUE(plain && withQueen);
    // Leaving the letter out means a queen, so both texts must give equal moves, and the text
    // written back always names the piece.
    EXPECT_EQ(*plain, *withQueen);
    EXPECT_EQ(findCoordinateMove(promotion, "b7b8n")->promotionKind(), 3);
    EXPECT_EQ(coordinateText(promotion, *plain), "b7b8q");
}

}  // namespace
