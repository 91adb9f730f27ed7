#include "bench/search_suite/game_positions.h"
#include "opponent/engine.h"
#include "opponent/fast_search.h"
#include "opponent/strength.h"
#include "opponent/value_modifiers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using search_positions::boardOf;

// Runs a stepped search to its end; returns the number of advances it took.
int runStepped(cgEngine& engine,
               cgBoard board,
               bool white,
               std::optional<cgMoveList>& result,
               std::vector<float>& progress) {
    std::unique_ptr<cgSteppedRoutine> routine;
    engine.makeMoveMono([&](std::unique_ptr<cgSteppedRoutine> r) { routine = std::move(r); },
                        std::move(board), white, [&](cgMoveList l) { result = std::move(l); },
                        [&](float p) { progress.push_back(p); });
    int advances = 0;
    while (true) {
        ++advances;
        if (!routine->advance()) {
            break;
        }
    }
    return advances;
}

// Scores every root move with the plain alpha-beta at the depth the engine would choose.
std::map<std::pair<int, int>, std::int32_t>
oracleScores(const cgEngine& settings, const cgBoard& board, bool white) {
    cgEngine oracle(settings.searchDepthWeak, settings.searchDepthStrong);
    oracle._board = board.duplicate();
    std::map<std::pair<int, int>, std::int32_t> scores;
    cgMoveList roots = oracle._board.findStrictLegalMoves(white);
    for (const cgSimpleMove& m : roots) {
        scores[{m.from, m.to}] = oracle._alfaBeta(m, oracle._depthFor(m, roots.size()),
                                                  cgEngine::MinScore, cgEngine::MaxScore, !white);
    }
    return scores;
}

TEST(Strength, StoredLevelsOutsideTheTableReadAsTheDefault) {
    for (int level = minLevel; level <= maxLevel; ++level) {
        EXPECT_EQ(levelFromStored(level), level);
        EXPECT_EQ(&levelFor(level), &levelTable[static_cast<std::size_t>(level)]);
    }
    for (int outside : {-1, 10, 100, -2147483647 - 1}) {
        EXPECT_EQ(levelFromStored(outside), defaultLevel) << outside;
    }
    EXPECT_EQ(defaultLevel, 3);
    const cgSearchDepths bySlider[] = {{3, 3}, {3, 4}, {4, 4}, {4, 5}};
    for (int d = 1; d <= 4; ++d) {
        EXPECT_EQ(depthsForDifficulty(d), bySlider[d - 1]) << d;
    }
    EXPECT_FALSE(depthsForDifficulty(0).has_value());
    EXPECT_FALSE(depthsForDifficulty(5).has_value());
}

// The names follow the figures: a stronger level never carries a weaker band's name, and
// the label joins the name and the rounded figure.
TEST(Strength, NamesAndLabelsFollowTheFigures) {
    for (int level = minLevel + 1; level <= maxLevel; ++level) {
        EXPECT_GT(levelFor(level).figure, levelFor(level - 1).figure) << level;
    }
    EXPECT_EQ(levelName(0), strengthBands.front().name);
    const std::string label = levelLabel(3);
    EXPECT_EQ(label.rfind(std::string(levelName(3)) + " \u00B7 about ", 0), 0u) << label;
    EXPECT_EQ(std::stoi(label.substr(label.rfind(' ') + 1)) % 50, 0) << label;
}

TEST(Engine, ChoosesTheDepthOfEachRootMove) {
    cgEngine strong(4, 5);
    EXPECT_EQ(strong._depthFor(cgSimpleMove(0, 1, 21), 10), 5);
    EXPECT_EQ(strong._depthFor(cgSimpleMove(0, 1, 20), 10), 4);
    EXPECT_EQ(strong._depthFor(cgSimpleMove(0, 1, 127), 30), 5);
    EXPECT_EQ(strong._depthFor(cgSimpleMove(0, 1, 50), 30), 5);
    EXPECT_EQ(strong._depthFor(cgCastlingMove(60, 62, 30, 63, 61), 30), 5);
    cgEngine weakest(1, 1);
    EXPECT_EQ(weakest._depthFor(cgSimpleMove(0, 1, 0), 9), 4);
    EXPECT_EQ(weakest._depthFor(cgSimpleMove(0, 1, 127), 9), 4);
    EXPECT_EQ(weakest._depthFor(cgSimpleMove(0, 1, 127), 10), 1);
}

TEST(Engine, SortsBestFirstForTheSideToPlay) {
    cgMoveList list;
    for (int v : {5, -3, 12, 0, 7}) {
        cgSimpleMove m(0, 1, 0);
        m.val = v;
        list.push_back(m);
    }
    cgEngine::_sortMovesOnBoardValue(list, true);
    EXPECT_TRUE(
        std::is_sorted(list.begin(), list.end(), [](auto& a, auto& b) { return a.val > b.val; }));
    cgEngine::_sortMovesOnBoardValue(list, false);
    EXPECT_TRUE(
        std::is_sorted(list.begin(), list.end(), [](auto& a, auto& b) { return a.val < b.val; }));
}

TEST(Engine, SearchGivesEveryRootMoveItsExactScoreAndReportsProgress) {
    for (bool threaded : {true, false}) {
        cgBoard board;
        ASSERT_FALSE(playCoordinateMoves(board, "e2e4 e7e5 g1f3 b8c6 f1c4"));
        const bool white = board.whiteTurnToMove();
        ASSERT_FALSE(white);
        const std::vector<std::int8_t> before = board.squares;

        cgEngine engine(2, 2);
        std::optional<cgMoveList> result;
        std::vector<float> progress;
        if (threaded) {
            engine.searchThreads = 3;
            engine.makeMove(
                board.duplicate(), white, [&](cgMoveList l) { result = std::move(l); },
                [&](float p) { progress.push_back(p); });
        } else {
            const int advances = runStepped(engine, board.duplicate(), white, result, progress);
            EXPECT_EQ(advances, static_cast<int>(result->size()) + 3);
        }
        ASSERT_TRUE(result.has_value());
        const auto expected = oracleScores(engine, board, white);
        ASSERT_EQ(result->size(), expected.size());
        for (const cgSimpleMove& m : *result) {
            EXPECT_EQ(m.val, (expected.at({m.from, m.to})));
        }
        // Black minimises: the best move for black comes first.
        EXPECT_TRUE(std::is_sorted(result->begin(), result->end(),
                                   [](auto& a, auto& b) { return a.val < b.val; }));
        ASSERT_EQ(progress.size(), result->size());
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_FLOAT_EQ(progress.front(), 1.0f / static_cast<float>(result->size()));
        EXPECT_FLOAT_EQ(progress.back(), 1.0f);
        EXPECT_EQ(engine._board.squares, before);
        EXPECT_EQ(engine._board.moves.size(), board.moves.size());
        EXPECT_EQ(engine.movesLeftToAnalyze, 0);
        EXPECT_EQ(engine.totalMovesToAnalyze, static_cast<std::int32_t>(result->size()));
    }
}

TEST(Engine, HandsBackASingleMoveUnsearched) {
    // Black king on h8, white king on f6 and rook on g1: h7 is the king's only square.
    auto squares = search_positions::squaresFromPlacement("7k/8/5K2/8/8/8/8/6R1");
    ASSERT_TRUE(squares.has_value());
    cgBoard board(squares, 8, 8, true);
    board._whiteTurnToMove          = false;
    board.castling(true).kingMoves  = 1;
    board.castling(false).kingMoves = 1;
    ASSERT_EQ(board.findStrictLegalMoves(false).size(), 1u);

    for (bool threaded : {true, false}) {
        cgEngine engine(3, 3);
        std::optional<cgMoveList> result;
        std::vector<float> progress;
        if (threaded) {
            engine.makeMove(
                board.duplicate(), false, [&](cgMoveList l) { result = std::move(l); },
                [&](float p) { progress.push_back(p); });
        } else {
            EXPECT_EQ(runStepped(engine, board.duplicate(), false, result, progress), 3);
        }
        ASSERT_TRUE(result.has_value());
        ASSERT_EQ(result->size(), 1u);
        EXPECT_EQ(result->front().val, 0);
        EXPECT_TRUE(progress.empty());
        EXPECT_EQ(engine.nodesSearched, 0u);
    }
}

TEST(Engine, MakesNoCallbackWithoutALegalMove) {
    // Fool's mate: white is checkmated.
    cgBoard board;
    ASSERT_FALSE(playCoordinateMoves(board, "f2f3 e7e5 g2g4 d8h4"));
    for (bool threaded : {true, false}) {
        cgEngine engine(2, 2);
        bool called = false;
        std::vector<float> progress;
        if (threaded) {
            engine.makeMove(
                board.duplicate(), true, [&](cgMoveList) { called = true; },
                [&](float p) { progress.push_back(p); });
        } else {
            std::optional<cgMoveList> result;
            EXPECT_EQ(runStepped(engine, board.duplicate(), true, result, progress), 3);
            called = result.has_value();
        }
        EXPECT_FALSE(called);
        EXPECT_TRUE(progress.empty());
    }
}

TEST(Engine, SearchesAtDepthFourBelowTenRootMoves) {
    // King and rook against king: black has two legal moves (d8, f8), and every root move
    // is searched at the endgame depth even at the weakest strength.
    auto squares = search_positions::squaresFromPlacement("4k3/8/4K3/8/8/8/8/R7");
    cgBoard board(squares, 8, 8, true);
    board._whiteTurnToMove         = false;
    board.castling(true).kingMoves = board.castling(false).kingMoves = 1;
    cgEngine engine(1, 1);
    std::optional<cgMoveList> result;
    engine.makeMove(board.duplicate(), false, [&](cgMoveList l) { result = std::move(l); });
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->size(), 2u);
    cgEngine oracle(1, 1);
    oracle._board = board.duplicate();
    for (const cgSimpleMove& m : *result) {
        EXPECT_EQ(m.val, oracle._alfaBeta(m, 4, cgEngine::MinScore, cgEngine::MaxScore, true));
    }
}

// The positional tables describe the standard board: a board of another size is scored on
// material and the bonus terms alone, and a search on it leaves the tables as they are.
TEST(Engine, BoardsOfAnotherSizeScoreWithoutThePositionalTables) {
    std::vector<std::int8_t> squares = {-6, 0, 0, 0, -3,  //
                                        0,  0, 0, 0, 0,   //
                                        0,  0, 4, 0, 0,   //
                                        0,  1, 0, 0, 0,   //
                                        0,  0, 0, 0, 6};
    cgBoard small(squares, 5, 5, true);
    EXPECT_EQ(small.Evaluate(), 1000 + 3150 - 3000 + 85 - 85);
    cgEngine engine(2, 2);
    engine.makeMove(small.duplicate(), true, [](cgMoveList) {});
    EXPECT_EQ(cgValueModifiers::Positions_Knight[27], 40);
    EXPECT_EQ(cgBoard().Evaluate(), -10);
}

// A square holding a code that is no piece keeps the fast copy out: the plain search runs
// and gives the same answers as the reference.
TEST(Engine, SearchesABoardWithAForeignCodeWithThePlainSearch) {
    std::vector<std::int8_t> squares = cgBoard::defaultStartPosition;
    squares[35]                      = 9;
    const cgBoard board(squares, 8, 8, true);
    ASSERT_FALSE(cgFastSearch::supports(board));
    cgEngine engine(1, 2);
    std::optional<cgMoveList> result;
    engine.makeMove(board.duplicate(), true, [&](cgMoveList l) { result = std::move(l); });
    ASSERT_TRUE(result.has_value());
    const auto expected = oracleScores(engine, board, true);
    for (const cgSimpleMove& m : *result) {
        EXPECT_EQ(m.val, (expected.at({m.from, m.to})));
    }
}

// The fast search must agree with the plain alpha-beta on every root move of real
// positions, at the strength whose depths the plain search handles quickly.
TEST(Engine, FastSearchEqualsThePlainAlphaBetaOnGamePositions) {
    int compared = 0;
    for (const auto& position : search_positions::all) {
        cgBoard board    = boardOf(position);
        const bool white = board.whiteTurnToMove();
        cgEngine engine(2, 3);
        engine.searchThreads = 1;
        std::optional<cgMoveList> result;
        engine.makeMove(board.duplicate(), white, [&](cgMoveList l) { result = std::move(l); });
        ASSERT_TRUE(result.has_value()) << position.name;
        const auto expected = oracleScores(engine, board, white);
        for (const cgSimpleMove& m : *result) {
            ASSERT_EQ(m.val, (expected.at({m.from, m.to}))) << position.name;
        }
        ++compared;
    }
    EXPECT_GE(compared, 20);
}

// A fixed search whose best move, score and node count change only when the search or the
// rules change behaviour.
TEST(Engine, SignatureSearch) {
    cgBoard board;
    ASSERT_FALSE(playCoordinateMoves(board, "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6"));
    cgEngine engine(3, 3);
    engine.searchThreads = 1;
    std::optional<cgMoveList> result;
    engine.makeMove(board.duplicate(), true, [&](cgMoveList l) { result = std::move(l); });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(board.SquareNames[result->front().from] + board.SquareNames[result->front().to],
              "b5c6");
    EXPECT_EQ(result->front().val, -296);
    EXPECT_EQ(engine.nodesSearched, 37526u);
}

}  // namespace
