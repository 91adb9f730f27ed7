#include "second_engine/chess_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace Vantor::Chess::Engine;

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST(EngineEvaluate, StartPositionIsLevelForEitherSide) {
    ChessEngine engine(false);
    engine.Initialize(START);
    EXPECT_EQ(engine.Evaluate(), 0);
    engine.Initialize("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_EQ(engine.Evaluate(), 0);
}

TEST(EngineEvaluate, IsolatedPassedPawnTerms) {
    ChessEngine engine(false);
    engine.Initialize("4k3/8/8/4P3/8/8/8/4K3 w - - 0 1");
    engine.Evaluate();
    EXPECT_EQ(engine.EvalLightPawn(E5), 72);
    // The same pawn mirrored for black scores the same.
    engine.Initialize("4k3/8/8/8/4p3/8/8/4K3 b - - 0 1");
    engine.Evaluate();
    EXPECT_EQ(engine.EvalDarkPawn(E4), 72);
}

TEST(EngineEvaluate, KingShelterFadesWithTheOpponentsPieces) {
    ChessEngine engine(false);
    // Black pieces worth 3100 (two rooks, two knights, two bishops and the queen).
    engine.Initialize("rnbqkbnr/8/8/8/8/8/5PPP/6K1 w - - 0 1");
    engine.Evaluate();
    ASSERT_EQ(engine.pieceMat[DARK], 3100);
    EXPECT_EQ(engine.EvalLightKing(G1), 3);
    // With 1200 or less the endgame table applies.
    engine.Initialize("3qk3/8/8/8/8/8/5PPP/6K1 w - - 0 1");
    const int withQueen = engine.Evaluate();
    engine.Initialize("4k3/8/8/8/8/8/5PPP/6K1 w - - 0 1");
    const int bare = engine.Evaluate();
    // Queen 900 for black; the king term in both cases is kingEndgamePcSq[g1] = 10.
    EXPECT_EQ(bare - withQueen, 900);
    EXPECT_EQ(ChessEngine::kingEndgamePcSq[G1], 10);
}

TEST(EngineSearch, FindsMateInOneAndStopsDeepening) {
    ChessEngine engine(false);
    int iterations     = 0;
    engine.onIteration = [&](const IterationReport& r) {
        ++iterations;
        EXPECT_LE(r.depth, 3);
    };
    // Back-rank mate: Ra8#.
    const std::string answer = engine.GetNextMove("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 20", "", 6);
    EXPECT_EQ(answer, "a1a8");
    EXPECT_LE(iterations, 3);
}

TEST(EngineSearch, NoMoveForCheckmateOrStalemate) {
    ChessEngine engine(false);
    EXPECT_EQ(engine.GetNextMove("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 20", "", 4), "");
    EXPECT_EQ(engine.GetNextMove("7k/5Q2/6K1/8/8/8/8/8 b - - 0 40", "", 4), "");
}

TEST(EngineSearch, RepetitionCandidateScoresAsADraw) {
    ChessEngine engine(false);
    // White is a queen up; the only move to avoid is the one scored as a repetition,
    // so naming the best move as the candidate makes the engine choose another.
    const char* fen        = "6k1/8/8/8/8/8/1Q6/6K1 w - - 0 30";
    const std::string best = engine.GetNextMove(fen, "", 3);
    ASSERT_FALSE(best.empty());
    const std::string other = engine.GetNextMove(fen, best, 3);
    EXPECT_NE(other, best);
    EXPECT_FALSE(other.empty());
}

TEST(EngineSearch, DepthIsClampedToOneThroughTen) {
    ChessEngine engine(false);
    int deepest        = 0;
    engine.onIteration = [&](const IterationReport& r) { deepest = r.depth; };
    engine.GetNextMove("4k3/8/8/8/8/8/4P3/4K3 w - - 0 30", "", 0);
    EXPECT_EQ(deepest, 1);
    engine.GetNextMove("8/8/8/8/8/8/k7/2K5 w - - 0 30", "", 15);
    EXPECT_EQ(deepest, 10);
}

TEST(EngineSearch, PromotesWhenThatWins) {
    ChessEngine engine(false);
    EXPECT_EQ(engine.GetNextMove("8/4P3/8/8/8/k7/8/6K1 w - - 0 30", "", 1), "e7e8q");
    EXPECT_EQ(engine.GetNextMove("6K1/8/k7/8/8/8/4p3/8 b - - 0 30", "", 1), "e2e1q");
}

TEST(EngineSearch, ClearedThinkingFlagAbortsAndKeepsTheLastLine) {
    ChessEngine engine(false);
    engine.onIteration = [&](const IterationReport& r) {
        if (r.depth == 2) {
            engine.Stop();
        }
    };
    const std::string answer = engine.GetNextMove(
        "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 6", "", 8);
    EXPECT_FALSE(answer.empty());
    EXPECT_FALSE(engine.thinking.load());
    EXPECT_EQ(engine.ply, 0);
}

// A fixed search whose change tells that the engine's behaviour changed: best move and
// node count at a fixed depth on a few positions.
TEST(EngineSearch, SignatureOfFixedSearches) {
    struct Case {
        const char* fen;
        int depth;
    };
    const Case cases[] = {
        {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 6", 4},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 6", 3},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 6", 5},
    };
    std::string signature;
    for (const auto& c : cases) {
        ChessEngine engine(false);
        const std::string move = engine.GetNextMove(c.fen, "", c.depth);
        signature += move + ":" + std::to_string(engine.nodes) + " ";
    }
    EXPECT_EQ(signature, "d2d4:9977 d5e6:20234 e2e3:29011 ");
}

// A stop or a deadline that comes before the search has raised its flag (a `stop` sent
// the moment after `go`) ends that search at its first node, which then answers the
// first legal move; a stale stop is dropped by ClearStop, and one request's stop does not
// outlive it.
TEST(EngineSearch, StopOrDeadlineBeforeTheSearchEndsItAtItsFirstNode) {
    const char* middlegame = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 6";
    ChessEngine engine(false);
    MailboxBoard board;
    board.ParseFEN(middlegame);
    board.GeneratePlyMoves();
    const std::string firstLegal = board.moveList[board.plyBegin()].move.ToString();
    engine.Stop();
    EXPECT_EQ(engine.GetNextMove(middlegame, "", 10), firstLegal);
    EXPECT_EQ(engine.nodes, 0);
    engine.deadline = std::chrono::steady_clock::now();
    EXPECT_EQ(engine.GetNextMove(middlegame, "", 10), firstLegal);
    EXPECT_EQ(engine.nodes, 0);
    engine.deadline = std::chrono::steady_clock::time_point::max();
    EXPECT_NE(engine.GetNextMove(middlegame, "", 2), "");
    EXPECT_GT(engine.nodes, 0);
    engine.Stop();
    engine.ClearStop();
    EXPECT_NE(engine.GetNextMove(middlegame, "", 2), "");
    EXPECT_GT(engine.nodes, 0);
    // Stopped or not, a side without a legal move has no answer.
    engine.Stop();
    EXPECT_EQ(engine.GetNextMove("7k/5Q2/6K1/8/8/8/8/8 b - - 0 40", "", 4), "");
}

// The quiescence search checks the clock too: a deadline that passes while it works
// ends the request however many captures the position holds.
TEST(EngineSearch, DeadlineReachesIntoTheQuiescenceSearch) {
    ChessEngine engine(false);
    engine.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    // Every pawn promoted to a queen, the queens facing each other on open files.
    engine.GetNextMove("rnbqkbnr/qqqqqqqq/8/8/8/8/QQQQQQQQ/RNBQKBNR w - - 0 60", "", 10);
    EXPECT_EQ(engine.refusal, "");
    EXPECT_EQ(engine.ply, 0);
    EXPECT_FALSE(engine.thinking.load());
}

TEST(EngineSearch, UnreachablePositionsAreRefusedWithTheReason) {
    ChessEngine engine(false);
    EXPECT_EQ(engine.GetNextMove("4k3/8/8/8/8/8/8/4K2r b - - 0 1", "", 3), "");
    EXPECT_EQ(engine.refusal, "white is in check with black to move");
    EXPECT_EQ(engine.nodes, 0);
    EXPECT_EQ(engine.GetNextMove("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 20", "", 3), "a1a8");
    EXPECT_EQ(engine.refusal, "");
}

// A caller's pause point runs now and then during a search and leaves its answer alone.
TEST(EngineSearch, PausePointsLeaveTheAnswerAlone) {
    const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 6";
    ChessEngine plain(false);
    const std::string expected = plain.GetNextMove(fen, "", 4);
    ChessEngine paused(false);
    int pauses        = 0;
    paused.pausePoint = [&] { ++pauses; };
    EXPECT_EQ(paused.GetNextMove(fen, "", 4), expected);
    EXPECT_GT(pauses, 0);
}

}  // namespace
