#include "bench/search_suite/game_positions.h"
#include "notation/fen.h"
#include "opponent/engine.h"
#include "opponent/fast_search.h"
#include "rules/diagnostic_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using search_positions::boardOf;

// What identifies a generated move, whatever its ordering value.
using MoveKey = std::tuple<int, int, int, int, int, int>;

std::vector<MoveKey> keysOf(const std::vector<cgSimpleMove>& list) {
    std::vector<MoveKey> keys;
    for (const cgSimpleMove& m : list) {
        const bool castle = m.isCastling(), ep = m.isEnPassant();
        keys.emplace_back(m.from, m.to, static_cast<int>(m.kind), castle ? m.secondFrom : 0,
                          castle ? m.secondTo : 0, ep ? m.attackingSquare : 0);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::uint64_t rulesLeaves(cgBoard& board, bool asWhite, int depth) {
    if (depth == 0) {
        return 1;
    }
    std::uint64_t leaves = 0;
    for (cgSimpleMove& m : board.findLegalMoves(asWhite)) {
        board.move(m);
        leaves += rulesLeaves(board, !asWhite, depth - 1);
        board.revert();
    }
    return leaves;
}

// Random games from the start, the positions along them, and set-up endgames: the copy
// must generate the same moves for both sides and give the same score in every one.
std::vector<cgBoard> samplePositions() {
    std::vector<cgBoard> boards;
    std::mt19937 random(20261222);
    for (int game = 0; game < 60; ++game) {
        cgBoard board;
        for (int ply = 0; ply < 120; ++ply) {
            std::vector<cgSimpleMove> legal = board.findStrictLegalMoves(board.whiteTurnToMove());
            if (legal.empty()) {
                break;
            }
            // Prefer captures and castling now and then, so that promotions, rook captures
            // on their start squares and castling appear often.
            std::uniform_int_distribution<std::size_t> pick(0, legal.size() - 1);
            cgSimpleMove m = legal[pick(random)];
            if (random() % 3 == 0) {
                m = legal.front();
            }
            board.move(m);
            boards.push_back(board.duplicate());
        }
    }
    for (const auto& p : search_positions::all) {
        boards.push_back(boardOf(p));
    }
    return boards;
}

TEST(FastSearch, GeneratesExactlyTheRulesMovesAndScore) {
    int castlings = 0, enPassants = 0, promotions = 0, nullMoves = 0;
    for (cgBoard& board : samplePositions()) {
        cgFastSearch fast(board);
        ASSERT_EQ(fast.evaluate(), board.Evaluate());
        promotions += !board.moves.empty() && board.moves.back().queened;
        for (bool white : {true, false}) {
            const std::vector<cgSimpleMove> rulesMoves = board.findLegalMoves(white);
            for (const cgSimpleMove& m : rulesMoves) {
                castlings += m.isCastling();
                enPassants += m.isEnPassant();
                nullMoves += board.isNullMove(m);
            }
            const auto expected = keysOf(rulesMoves);
            ASSERT_EQ(keysOf(fast.generatedMoves(white)), expected)
                << "side " << white << " after " << board.moves.size() << " moves";
        }
    }
    // The sample holds the special moves whose bookkeeping the copy must get right.
    EXPECT_GT(castlings, 20);
    EXPECT_GT(enPassants, 5);
    EXPECT_GT(promotions, 5);
    EXPECT_GT(nullMoves, 0);
}

// A set-up board can hold more pieces than a game ever does: twenty queens give more
// moves than any game position, and the copy must still list every one of them.
TEST(FastSearch, GeneratesEveryMoveOfACrowdedBoard) {
    auto squares =
        search_positions::squaresFromPlacement("kQQ3Q1/4Q2Q/Q6Q/Q6Q/Q2Q3Q/Q6Q/Q5Q1/1QQ1QQ1K");
    ASSERT_TRUE(squares.has_value());
    cgBoard board(squares, 8, 8, true);
    board.castling(true).kingMoves = board.castling(false).kingMoves = 1;
    const std::vector<cgSimpleMove> rulesMoves                       = board.findLegalMoves(true);
    ASSERT_GT(rulesMoves.size(), 256u);
    cgFastSearch fast(board);
    EXPECT_EQ(keysOf(fast.generatedMoves(true)), keysOf(rulesMoves));
    EXPECT_EQ(fast.countLeaves(true, 2), rulesLeaves(board, true, 2));
}

// Making and taking back moves deep in a tree must keep the copy exact: the tree of
// generated moves has the rules' leaf count, null moves included.
TEST(FastSearch, TreeOfGeneratedMovesMatchesTheRules) {
    std::vector<cgBoard> boards = samplePositions();
    for (std::size_t i = 0; i < boards.size(); i += 97) {
        cgBoard& board = boards[i];
        cgFastSearch fast(board);
        const bool white = board.whiteTurnToMove();
        EXPECT_EQ(fast.countLeaves(white, 3), rulesLeaves(board, white, 3)) << "position " << i;
    }
}

TEST(FastSearch, ScoresEveryRootMoveLikeThePlainAlphaBeta) {
    std::vector<cgBoard> boards = samplePositions();
    cgEngine oracle(1, 1);
    for (std::size_t i = 0; i < boards.size(); i += 53) {
        cgBoard& board   = boards[i];
        const bool white = board.whiteTurnToMove();
        oracle._board    = board.duplicate();
        cgFastSearch fast(board);
        for (const cgSimpleMove& m : board.findStrictLegalMoves(white)) {
            const int depth = 2;
            const std::int32_t expected =
                oracle._alfaBeta(m, depth, cgEngine::MinScore, cgEngine::MaxScore, !white);
            ASSERT_EQ(fast.scoreRootMove(m, depth, !white), expected) << "position " << i;
        }
    }
}

// A position read from a FEN after a double step: the en passant capture is among the
// first moves of both the rules and the search's copy, and scores alike.
TEST(FastSearch, KnowsTheEnPassantChanceOfAStartPosition) {
    for (const char* fen : {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1",
                            "rnbqkbnr/pppp1ppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq e6 0 3"}) {
        FenReading r = readFen(fen);
        ASSERT_TRUE(r.start) << r.error;
        cgBoard& board   = r.start->board;
        const bool white = board.whiteTurnToMove();
        cgFastSearch fast(board);
        const auto rulesMoves = board.findLegalMoves(white);
        ASSERT_TRUE(std::any_of(rulesMoves.begin(), rulesMoves.end(),
                                [](const cgSimpleMove& m) { return m.isEnPassant(); }));
        EXPECT_EQ(keysOf(fast.generatedMoves(white)), keysOf(rulesMoves)) << fen;
        EXPECT_EQ(fast.countLeaves(white, 3), rulesLeaves(board, white, 3)) << fen;
        cgEngine oracle(1, 1);
        oracle._board = board.duplicate();
        for (const cgSimpleMove& m : board.findStrictLegalMoves(white)) {
            EXPECT_EQ(fast.scoreRootMove(m, 2, !white),
                      oracle._alfaBeta(m, 2, cgEngine::MinScore, cgEngine::MaxScore, !white))
                << fen;
        }
    }
}

std::atomic<int> whitePromotionLines{0};

void countPromotionLines(std::string_view line) {
    if (line == "White_Pawn_Queened") {
        ++whitePromotionLines;
    }
}

// Promotions made inside the search are logged like those the rules make.
TEST(FastSearch, LogsThePromotionsItMakes) {
    std::vector<std::int8_t> squares(64, 0);
    squares[9]  = 1;   // white pawn on b7
    squares[60] = 6;   // white king on e1
    squares[7]  = -6;  // black king on h8
    cgBoard board(squares, 8, 8, true);
    setDiagnosticSink(countPromotionLines);
    cgFastSearch fast(board);
    fast.scoreRootMove(cgSimpleMove(9, 1, 0), 1, false);
    setDiagnosticSink(nullptr);
    EXPECT_EQ(whitePromotionLines.load(), 1);
}

}  // namespace
