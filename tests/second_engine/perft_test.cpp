/*
 * Counts the leaves of the legal move tree and compares them with known totals. This tests
 * generation, Make and TakeBack together, since a missing or extra move changes the count.
 */
#include "second_engine/mailbox_board.h"
#include "second_engine/perft.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace Vantor::Chess::Engine;

namespace {

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct PerftCase {
    const char* name;
    const char* fen;
    int depth;
    std::uint64_t leaves;
};

// The published counts, at depths that run in a few seconds together in an optimised build.
const PerftCase PERFT_CASES[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4,
     4085603},
    {"position3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
    {"position4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
    {"position4_mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 4,
     422333},
    {"position5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
    {"position6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4,
     3894594},
};

class PublishedPerft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PublishedPerft, CountsEveryLegalLeafExactly) {
    const auto& c = GetParam();
    MailboxBoard board;
    board.ParseFEN(c.fen);
    // Shallower walks run first on the same board, so state they leave behind can spoil the final
    // count, the only one compared.
    for (int depth = 1; depth <= c.depth; ++depth) {
        const std::uint64_t leaves = perft(board, depth);
        if (depth == c.depth) {
            EXPECT_EQ(leaves, c.leaves) << c.name << " depth " << depth;
        }
    }
    // The tree walk leaves the position as it found it.
    EXPECT_EQ(board.ply, 0);
    // A newly parsed board is the reference for fields the walks should have restored.
    MailboxBoard fresh;
    fresh.ParseFEN(c.fen);
    EXPECT_EQ(board.ToFEN(), fresh.ToFEN());
}

INSTANTIATE_TEST_SUITE_P(SecondEngine,
                         PublishedPerft,
                         ::testing::ValuesIn(PERFT_CASES),
                         [](const auto& param) { return std::string(param.param.name); });

// Covers the depths the loop above walks without comparing. The parameterised suite runs as
// SecondEngine/PublishedPerft, so the shared name does not clash.
TEST(PublishedPerft, ShallowDepthsOfKiwipeteMatchToo) {
    MailboxBoard board;
    board.ParseFEN("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    EXPECT_EQ(perft(board, 1), 48U);
    EXPECT_EQ(perft(board, 2), 2039U);
}

}  // namespace
