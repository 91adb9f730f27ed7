// Engine-against-engine games on worker threads, played to their end through the board
// scene's frame loop: every answer crosses the locked hand-over queues, every move is checked
// against the rules, and no game may hang.
#include "board_fixture.h"

#include <cstdio>

namespace board_test {
namespace {

// Whether every move of `history` is a strictly legal move of the position it was made in.
bool replaysLegally(const std::vector<cgSimpleMove>& history) {
    cgBoard replay;
    for (const cgSimpleMove& played : history) {
        bool found = false;
        for (cgSimpleMove& m : replay.findStrictLegalMoves(replay.whiteTurnToMove())) {
            if (m.from == played.from && m.to == played.to) {
                replay.move(m);
                found = true;
                break;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

class EngineGames : public BoardScene {
protected:
    EngineGames() { h.engine().workers().setInline(false); }
};

TEST_F(EngineGames, PlayToTheirEndWithoutRacesOrIllegalMoves) {
    // A side that is ahead no longer repeats moves into a draw, so games run longer than
    // they once did: fewer and shorter games keep the test quick. Under ThreadSanitizer,
    // where a search runs many times slower, two games a level still cross every hand-over
    // between the workers and the frame loop.
#if defined(__SANITIZE_THREAD__)
    constexpr int GAMES_PER_STRENGTH = 2;
#else
    constexpr int GAMES_PER_STRENGTH = 4;
#endif
    constexpr int MAX_HALF_MOVES = 200;
    int ended                    = 0;
    for (int strength = 0; strength <= 2; ++strength) {
        for (int game = 0; game < GAMES_PER_STRENGTH; ++game) {
            h.prefs().setInt(korvane::pref::CHESS_STR, strength);
            cgChessBoardScript& b =
                load([](cgChessBoardScript& c) { c.engineTurns().setEngineSearchThreads(1); });
            h.engine().random().seed(static_cast<std::uint64_t>(100 * strength + game + 1));
            b.start(cgBoard(), BoardMode::EngineVsEngine);
            const bool finished = h.stepUntil(
                [&] { return b.game().over() || b.movesMade() >= MAX_HALF_MOVES; }, 200000);
            ASSERT_TRUE(finished) << "strength " << strength << " game " << game << " hung at "
                                  << b.movesMade();
            ended += b.game().over() ? 1 : 0;
            EXPECT_TRUE(replaysLegally(b.game().moves()))
                << "strength " << strength << " game " << game;
            // Leaving the scene joins any search still running.
        }
    }
    std::printf("engine games: %d of %d ended before %d half-moves\n", ended,
                3 * GAMES_PER_STRENGTH, MAX_HALF_MOVES);
    // The weakest levels wander in balanced endings; some games must still reach their end.
    EXPECT_GE(ended, 1);
}

// Levels 6 and 7 are the second engine's: it replies on the worker and gives the hints.
TEST_F(EngineGames, SecondEngineLevelsReplyAndHintOnTheWorker) {
    for (int level : {6, 7}) {
        h.prefs().setInt(korvane::pref::CHESS_STR, level);
        cgChessBoardScript& b = load();
        ASSERT_EQ(b.engineTurns().level().engine, cgLevelEngine::Second) << level;
        play("e2", "e4");
        ASSERT_EQ(b.movesMade(), 2) << level;
        EXPECT_TRUE(replaysLegally(b.game().moves())) << level;
        b.engineTurns().SuggestMove();
        settle();
        EXPECT_EQ(squaresColoured(b.pieces()._getSquare("a1")->hintColor).size(), 2u) << level;
        EXPECT_EQ(b.movesMade(), 2) << level;  // a hint plays nothing
    }
}

TEST_F(EngineGames, LeavingWhileTheEngineThinksIsSafe) {
    h.prefs().setInt(korvane::pref::CHESS_STR, 4);
    for (int round = 0; round < 3; ++round) {
        cgChessBoardScript& b = load();
        touchPiece("e2");
        touchSquare("e4");
        ASSERT_TRUE(h.stepUntil([&] { return !b.moveAnimating(); }));
        // The reply's search is running (or just done) when the game is left.
        b.confirmNewGame();
        h.step(2);
        EXPECT_EQ(board().movesMade(), 0);
        EXPECT_EQ(board().game().board().squares, cgBoard::defaultStartPosition);
    }
}

}  // namespace
}  // namespace board_test
