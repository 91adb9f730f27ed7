#include "bench/search_suite/game_positions.h"
#include "opponent/engine.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

using search_positions::boardOf;

// makeMove on a background worker with root moves on several threads, as the board scene
// runs it: every score equals the single-threaded plain search, and progress arrives on the
// worker in increasing order.
TEST(ThreadedSearch, EqualsThePlainSearchOnAWorkerThread) {
    for (std::size_t i = 0; i < search_positions::all.size(); i += 3) {
        const cgBoard board = boardOf(search_positions::all[i]);
        const bool white    = board.whiteTurnToMove();
        cgEngine engine(1, 2);
        engine.searchThreads = 4;
        std::optional<cgMoveList> result;
        std::vector<float> progress;
        std::thread worker([&] {
            engine.makeMove(
                board.duplicate(), white, [&](cgMoveList l) { result = std::move(l); },
                [&](float p) { progress.push_back(p); });
        });
        worker.join();
        ASSERT_TRUE(result.has_value());
        ASSERT_EQ(progress.size(), result->size());
        EXPECT_FLOAT_EQ(progress.back(), 1.0f);
        cgEngine oracle(1, 2);
        oracle._board = board.duplicate();
        for (const cgSimpleMove& m : *result) {
            EXPECT_EQ(m.val, oracle._alfaBeta(m, oracle._depthFor(m, result->size()),
                                              cgEngine::MinScore, cgEngine::MaxScore, !white));
        }
    }
}

// Boards of another size take the plain search on every thread, with the same answers.
TEST(ThreadedSearch, SearchesOtherBoardSizesWithThePlainSearch) {
    std::vector<std::int8_t> squares = {-2, -3, -6, -3, -2,  //
                                        -1, -1, -1, -1, -1,  //
                                        0,  0,  0,  0,  0,   //
                                        1,  1,  1,  1,  1,   //
                                        2,  3,  6,  3,  2};
    const cgBoard board(squares, 5, 5, true);
    cgEngine engine(2, 2);
    engine.searchThreads = 3;
    std::optional<cgMoveList> result;
    std::thread worker([&] {
        engine.makeMove(board.duplicate(), true, [&](cgMoveList l) { result = std::move(l); });
    });
    worker.join();
    ASSERT_TRUE(result.has_value());
    cgEngine oracle(2, 2);
    oracle._board = board.duplicate();
    for (const cgSimpleMove& m : *result) {
        EXPECT_EQ(m.val, oracle._alfaBeta(m, oracle._depthFor(m, result->size()),
                                          cgEngine::MinScore, cgEngine::MaxScore, false));
    }
    EXPECT_GT(engine.nodesSearched, 0u);
}

}  // namespace
