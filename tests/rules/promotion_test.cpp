/*
 * Tests promotion from single moves up to whole move trees. Hand-built moves are made and reverted
 * with a Snapshot compared around them, then generation and coordinate text are checked for which
 * pieces they offer. The perft cases compare two trees: with cgPromotions::All against published
 * counts, and with queens only against the StandardPosition oracle. Random games at the end play
 * every kind of promotion on board and oracle together and then unwind the board to the start.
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

// The parts of a board that a move changes and a revert must restore. Squares alone would not do:
// a castling counter left one too high shows nothing on the board but takes a right away later.
struct Snapshot {
    std::vector<std::int8_t> squares;
    std::size_t historyLength;
    bool whiteToMove;
    std::vector<int> counters;
    // The defaulted comparison covers each member, so a field added here is compared without
    // further work.
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const cgBoard& b) {
    // Takes copies, so the snapshot keeps its values while the board moves on.
    return {b.squares,
            b.moves.size(),
            b.whiteTurnToMove(),
            {b.castling(true).left.rookMoves, b.castling(true).right.rookMoves,
             b.castling(false).left.rookMoves, b.castling(false).right.rookMoves,
             b.castling(true).kingMoves, b.castling(false).kingMoves}};
}

// Every pawn of either colour on the row before its last, on every file, promoting
// straight ahead and by capturing left and right into each of the four pieces: the piece
// stands on the target with the capture recorded, and the revert gives the position back.
TEST(Promotion, EveryPieceOnEverySquareIsMadeAndTakenBack) {
    for (bool white : {true, false}) {
        for (int file = 0; file < 8; ++file) {
            std::vector<std::int8_t> squares(64, 0);
            // Square 0 is a8 and rows run down from there, so White's pawn starts on row 1 and
            // promotes on row 0. On file 4 White goes from 12 to 4, and Black from 52 to 60.
            const int from                          = white ? 8 + file : 48 + file;
            const int to                            = white ? file : 56 + file;
            const int sign                          = white ? 1 : -1;
            squares[static_cast<std::size_t>(from)] = static_cast<std::int8_t>(sign);
            // Enemy rooks beside the target, kings out of the way.
            for (int side : {-1, 1}) {
                // On the a and h files one neighbour is off the board, so only one rook is placed.
                if (file + side >= 0 && file + side < 8) {
                    squares[static_cast<std::size_t>(to + side)] =
                        static_cast<std::int8_t>(-2 * sign);
                }
            }
            squares[white ? 39 : 31] = 6;
            squares[white ? 31 : 39] = -6;
            cgBoard board(squares);
            board._whiteTurnToMove = white;
            const Snapshot before  = snapshot(board);
            for (int target : {to - 1, to, to + 1}) {
                // Keeps captures from wrapping round the edge. On the h file White's to + 1 is 8,
                // which is row 1 and is skipped. The test for below zero is needed for White's a
                // file, since -1 / 8 is 0 in C++ and would pass as row 0.
                if (target < 0 || target / 8 != to / 8) {
                    continue;
                }
                // The codes are those of placement(): 2 rook, 3 knight, 4 bishop, 5 queen. The
                // sign gives the colour, so a black knight is -3.
                for (std::uint8_t piece : {2, 3, 4, 5}) {
                    // Built by hand rather than taken from a move list, so making and reverting
                    // are tested apart from generation.
                    cgSimpleMove m(static_cast<std::uint8_t>(from),
                                   static_cast<std::uint8_t>(target), 0);
                    m.promotion = piece;
                    ASSERT_TRUE(board.isPromotion(m));
                    board.move(m);
                    const std::string where = std::to_string(from) + "-" + std::to_string(target)
                                              + " to " + std::to_string(piece);
                    EXPECT_EQ(board.squares[static_cast<std::size_t>(target)], piece * sign)
                        << where;
                    EXPECT_TRUE(m.queened) << where;
                    // Straight ahead nothing is taken, so 0; to either side it is the enemy rook,
                    // -2 when White promotes and 2 when Black does.
                    EXPECT_EQ(m.capturedType, target == to ? 0 : -2 * sign) << where;
                    EXPECT_EQ(board.moves.back().promotion, piece) << where;
                    board.revert();
                    // The same board goes on to the next piece and target, so a revert that left
                    // something behind would also disturb the cases after it.
                    EXPECT_EQ(snapshot(board), before) << where;
                }
            }
        }
    }
}

// A pawn that becomes a rook on the square a rook started from makes no move of that rook:
// the castling right on that wing stays exactly as the counters had it.
TEST(Promotion, ARookPromotionIsNoMoveOfARook) {
    cgBoard board(placement("4k3/1P6/8/8/8/8/8/R3K2R"));
    // Square 9 is also where the pawn starts, so the piece leaving a rook's start square arrives
    // as a rook. Counting by the piece found on the target would wrongly count a rook move here.
    board.castling(true).rooksStart = {9, 63};  // a rook that once stood on b7
    const Snapshot before           = snapshot(board);
    cgSimpleMove m(9, 1, 0);
    m.promotion = 2;
    board.move(m);
    EXPECT_EQ(board.squares[1], 2);
    // The counter must stay 0, as anything higher takes away the right to castle on that side.
    EXPECT_EQ(board.castling(true).left.rookMoves, 0);
    board.revert();
    EXPECT_EQ(snapshot(board), before);
}

TEST(Promotion, GenerationGivesTheQueenAloneUnlessAskedForAllFour) {
    cgBoard board = boardFrom("1r2k3/P7/8/8/8/8/8/4K3", true);
    // Returns the pieces in the order of the list, so the comparisons below check the order as
    // well as which pieces are there. Square 8 is the pawn's a7; 0 is a8 and 1 is the capture on
    // b8.
    auto count    = [&](const std::vector<cgSimpleMove>& list, std::uint8_t to) {
        std::vector<int> pieces;
        for (const cgSimpleMove& m : list) {
            if (m.from == 8 && m.to == to) {
                pieces.push_back(m.promotionKind());
            }
        }
        return pieces;
    };
    EXPECT_EQ(count(board.findStrictLegalMoves(true), 0), std::vector<int>{5});
    EXPECT_EQ(count(board.findLegalMoves(true), 1), std::vector<int>{5});
    // Queen, rook, bishop, knight.
    const std::vector<int> all{5, 2, 4, 3};
    EXPECT_EQ(count(board.findStrictLegalMoves(true, cgPromotions::All), 0), all);
    EXPECT_EQ(count(board.findStrictLegalMoves(true, cgPromotions::All), 1), all);
    EXPECT_EQ(count(board.findLegalMoves(true, cgPromotions::All), 1), all);
    // The list stays best first with the under-promotions beside their queen.
    const auto list = board.findLegalMoves(true, cgPromotions::All);
    for (std::size_t i = 1; i < list.size(); ++i) {
        // Equal neighbours are allowed; only a move that scores higher than the one before it
        // breaks the order.
        EXPECT_GE(list[i - 1].positionalVal, list[i].positionalVal);
    }
}

TEST(Promotion, CoordinateTextNamesThePiece) {
    cgBoard board = boardFrom("1r2k3/P7/8/8/8/8/8/4K3", true);
    struct Case {
        const char* text;
        int piece;  // 0: refused
    } cases[] = {{"a7a8", 5},  {"a7a8q", 5}, {"a7a8n", 3}, {"a7a8r", 2},  {"a7a8b", 4},
                 {"a7b8N", 3}, {"a7a8k", 0}, {"a7a8p", 0}, {"a7a8nn", 0}, {"e1e2q", 0}};
    for (const Case& c : cases) {
        auto m = findCoordinateMove(board, c.text);
        // A capital letter is accepted, while a king, a pawn, two letters, or a letter on a king's
        // move are refused.
        ASSERT_EQ(m.has_value(), c.piece != 0) << c.text;
        if (m) {
            EXPECT_EQ(m->promotionKind(), c.piece) << c.text;
            // The piece code indexes the string, whose two leading spaces fill codes 0 and 1: 2 is
            // r, 3 n, 4 b, 5 q. So "a7a8" comes back as "a7a8q" and "a7b8N" as "a7b8n".
            EXPECT_EQ(coordinateText(board, *m),
                      std::string(c.text).substr(0, 4) + "  rnbq"[c.piece])
                << c.text;
        }
    }
}

// The oracle with a position given as a placement, the side to move and castling rights.
StandardPosition oracleFrom(std::string_view fen, bool white, std::string_view castling) {
    // Nothing is set here beyond squares, side to move and castling, so an en passant right in the
    // position would not be carried over.
    StandardPosition p;
    const std::vector<std::int8_t> squares = placement(fen);
    for (std::size_t i = 0; i < 64; ++i) {
        p.squares[i] = squares[i];
    }
    p.whiteToMove        = white;
    // The order fixes which castle entry each letter sets: 0 and 1 are White's king and queen
    // side, 2 and 3 Black's.
    const char rights[4] = {'K', 'Q', 'k', 'q'};
    for (int i = 0; i < 4; ++i) {
        p.castle[i] = castling.find(rights[i]) != std::string_view::npos;
    }
    return p;
}

struct PerftCase {
    const char* name;
    const char* fen;
    bool whiteToMove;
    const char* castling;
    std::vector<std::uint64_t> published;  // depth 1, 2, ..., every promotion piece
    int queenOnlyDepth;                    // checked against the oracle up to this depth
};

class BothPerftModes : public testing::TestWithParam<PerftCase> {};

// The standard tree matches the published counts; the search's tree (queens only) matches
// the independent oracle promoting to queens only.
TEST_P(BothPerftModes, MatchPublishedCountsAndTheQueenOnlyOracle) {
    const PerftCase& c = GetParam();
    for (std::size_t depth = 1; depth <= c.published.size(); ++depth) {
        cgBoard board = boardFrom(c.fen, c.whiteToMove, c.castling);
        EXPECT_EQ(perftCount(board, static_cast<int>(depth), cgPromotions::All),
                  c.published[depth - 1])
            << "all promotions, depth " << depth;
    }
    // allPromotions is not set here, unlike in the random games below, because this oracle is to
    // promote to queens only.
    const StandardPosition oracle = oracleFrom(c.fen, c.whiteToMove, c.castling);
    for (int depth = 1; depth <= c.queenOnlyDepth; ++depth) {
        // The oracle is shared between depths as a constant, but the board is built anew each time
        // because perftCount plays on it.
        cgBoard board = boardFrom(c.fen, c.whiteToMove, c.castling);
        EXPECT_EQ(perftCount(board, depth), standardPerft(oracle, depth))
            << "queens only, depth " << depth;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Positions,
    BothPerftModes,
    testing::Values(PerftCase{"Kiwipete",
                              "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R",
                              true,
                              "KQkq",
                              {48, 2039, 97862},
                              3},
                    PerftCase{"Position3",
                              "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8",
                              true,
                              "-",
                              {14, 191, 2812, 43238, 674624},
                              5},
                    PerftCase{"Position4",
                              "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1",
                              true,
                              "kq",
                              {6, 264, 9467, 422333},
                              4},
                    PerftCase{"Position4Mirrored",
                              "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R",
                              false,
                              "KQ",
                              {6, 264, 9467, 422333},
                              3},
                    PerftCase{"Position5",
                              "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R",
                              true,
                              "KQ",
                              {44, 1486, 62379},
                              3},
                    PerftCase{"Position6",
                              "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1",
                              true,
                              "-",
                              {46, 2079, 89890},
                              2}),
    [](const testing::TestParamInfo<PerftCase>& p) { return std::string(p.param.name); });

// No promotion is reachable within five plies, so the search's tree is the same here.
TEST(Promotion, StartPositionCountToDepthFive) {
    cgBoard board;
    EXPECT_EQ(perftCount(board, 5, cgPromotions::All), 4865609u);
}

// Random games in which every promotion piece is chosen: the rules core and the oracle
// agree on the standard tree at every ply.
TEST(Promotion, RandomGamesWithUnderPromotionsAgreeWithTheOracle) {
    std::mt19937 random(11);
    int underPromotions = 0;
    for (int game = 0; game < 40; ++game) {
        cgBoard board;
        StandardPosition oracle = StandardPosition::start();
        // Must match the cgPromotions::All used on the board below, or the counts would differ at
        // the first position with a promotion.
        oracle.allPromotions    = true;
        for (int ply = 0; ply < 200; ++ply) {
            ASSERT_EQ(perftCount(board, 1, cgPromotions::All), standardPerft(oracle, 1))
                << "game " << game << " ply " << ply;
            // Plies 0, 25, 50 and so on: depth 2 also catches a wrong state left by a move, which
            // the count of moves at one ply may not show.
            if (ply % 25 == 0) {
                ASSERT_EQ(perftCount(board, 2, cgPromotions::All), standardPerft(oracle, 2));
            }
            auto list = board.findStrictLegalMoves(board.whiteTurnToMove(), cgPromotions::All);
            if (list.empty()) {
                break;
            }
            cgSimpleMove m         = list[random() % list.size()];
            // Written before the move is made, as the text is worked out from the position the
            // move starts in.
            const std::string text = coordinateText(board, m);
            underPromotions += m.underPromotes() ? 1 : 0;
            board.move(m);
            ASSERT_TRUE(oracle.play(text)) << text;
        }
        // Takes back the whole game, up to 200 plies, so one revert that restores too little shows
        // up in the final comparison with the start position.
        while (!board.moves.empty()) {
            board.revert();
        }
        EXPECT_EQ(board.squares, cgBoard::defaultStartPosition);
    }
    // Guards against an empty success: if the seed gave no under-promotion, the games would agree
    // without having tested one.
    EXPECT_GT(underPromotions, 0);
}

}  // namespace
