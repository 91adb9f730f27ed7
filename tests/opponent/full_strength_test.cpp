#include "bench/search_suite/game_positions.h"
#include "opponent/engine.h"
#include "opponent/strength.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// At the first engine's deepest level, on every third of the 30 search positions (openings,
// middlegames and endgames alike; the plain search at depth 5 takes seconds a position), the
// threaded fast search gives every root move exactly the score of the plain alpha-beta.
TEST(FullStrength, FastSearchEqualsThePlainAlphaBetaOnEveryRootMove) {
    const cgSearchDepths depths = levelFor(5).depths;  // the first engine's deepest level
    for (std::size_t i = 0; i < search_positions::all.size(); i += 3) {
        const auto& position = search_positions::all[i];
        const cgBoard board  = search_positions::boardOf(position);
        const bool white     = board.whiteTurnToMove();
        cgEngine engine(depths.weak, depths.strong);
        engine.searchThreads = 4;
        std::optional<cgMoveList> result;
        engine.makeMove(board.duplicate(), white, [&](cgMoveList l) { result = std::move(l); });
        ASSERT_TRUE(result.has_value()) << position.name;

        cgEngine oracle(depths.weak, depths.strong);
        oracle._board = board.duplicate();
        for (const cgSimpleMove& m : *result) {
            ASSERT_EQ(m.val, oracle._alfaBeta(m, oracle._depthFor(m, result->size()),
                                              cgEngine::MinScore, cgEngine::MaxScore, !white))
                << position.name << " " << board.SquareNames[m.from] << board.SquareNames[m.to];
        }
    }
}

}  // namespace
