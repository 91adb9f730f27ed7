#include "notation/fen.h"
#include "opponent/level_guard.h"
#include "opponent/level_play.h"
#include "opponent/level_position.h"
#include "opponent/repetition.h"
#include "opponent/strength.h"
#include "rules/coordinate_move.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

cgBoard boardFrom(const std::string& fen, const std::string& moves = "") {
    cgLevelPosition p = levelPositionFromFen(fen);
    EXPECT_TRUE(p.board.has_value()) << fen << ": " << p.refusal;
    cgBoard board = p.board ? std::move(*p.board) : cgBoard();
    EXPECT_FALSE(playCoordinateMoves(board, moves).has_value()) << moves;
    return board;
}

// The move a level plays on `board`, as the board scene and korvane-uci play it: the
// level's search, then its choice.
std::string levelMove(int level,
                      const cgBoard& board,
                      std::uint64_t seed,
                      int startHalfMoveClock = 0,
                      int depthCap           = 0) {
    cgLevelPlayer player(levelFor(level));
    player.seed                      = seed;
    player.limits.startHalfMoveClock = startHalfMoveClock;
    player.limits.depth              = depthCap;
    const cgMoveList ranked          = player.search(board.duplicate(), board.whiteTurnToMove());
    if (ranked.empty()) {
        return "";
    }
    const std::size_t pick = chooseLevelMove(levelFor(level), ranked, board.moves.size(), seed);
    return coordinateText(board, ranked[pick]);
}

// A queen up, white to move; the last six half-moves went back and forth, so Qc1-b1 lets
// black repeat the position for the third time with Kg8-h8.
constexpr const char* REPEAT_FEN   = "7k/8/8/8/8/8/8/KQ6 w - - 0 1";
constexpr const char* REPEAT_MOVES = "b1c1 h8g8 c1b1 g8h8 b1c1 h8g8";

// Every level, whatever its depth, mates at once, never stalemates a lost opponent and
// never lets a won game be repeated away, over several seeds of its choice.
TEST(LevelGuard, EveryLevelMatesAtOnceAndKeepsAWonGame) {
    struct Case {
        const char* fen;
        const char* moves;
        const char* name;
    };
    const Case cases[] = {
        {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "", "mate in one"},
        // Qb6 or Qc7 would leave the king on a8 without a move.
        {"k7/8/8/1Q6/8/8/8/6K1 w - - 0 1", "", "stalemate at hand"},
        {REPEAT_FEN, REPEAT_MOVES, "repetition at hand"},
    };
    for (int level = minLevel; level <= maxLevel; ++level) {
        if (levelFor(level).engine == cgLevelEngine::Strong) {
            continue;  // the strong search keeps its own rules (tests/strong_search)
        }
        for (const Case& c : cases) {
            for (std::uint64_t seed : {1u, 2u, 3u}) {
                cgBoard board                 = boardFrom(c.fen, c.moves);
                const std::string got         = levelMove(level, board, seed);
                std::optional<cgSimpleMove> m = findCoordinateMove(board, got);
                ASSERT_TRUE(m.has_value()) << level << " " << c.name;
                const cgMoveOutcome outcome = moveOutcome(board, *m);
                if (std::string(c.name) == "mate in one") {
                    EXPECT_EQ(outcome, cgMoveOutcome::Mates) << "level " << level << " " << got;
                }
                EXPECT_NE(outcome, cgMoveOutcome::Stalemates) << "level " << level << " " << got;
                EXPECT_FALSE(throwsAwayWin(board, true, *m))
                    << "level " << level << " " << c.name << " " << got;
            }
        }
    }
}

TEST(LevelGuard, DropsDrawingMovesOnlyWhenClearlyAheadAndNotForced) {
    // The stalemating Qb6 ranked first is dropped; the other moves stay in their order.
    cgBoard board      = boardFrom("k7/8/8/1Q6/8/8/8/6K1 w - - 0 1");
    const auto qb6     = *findCoordinateMove(board, "b5b6");
    const auto qb7     = *findCoordinateMove(board, "b5b7");  // takes nothing: checks
    const auto kf1     = *findCoordinateMove(board, "g1f1");
    cgMoveList guarded = guardLevelMoves(levelFor(3), board, true, {qb6, kf1, qb7});
    ASSERT_EQ(guarded.size(), 2u);
    EXPECT_EQ(guarded[0].to, kf1.to);
    // The same stalemate is kept when it is the only move offered (forced).
    EXPECT_EQ(guardLevelMoves(levelFor(3), board, true, {qb6}).size(), 1u);

    // Even material: the repetition stays a choice.
    cgBoard even    = boardFrom("7k/8/8/7q/8/8/8/KQ6 w - - 0 1", REPEAT_MOVES);
    const auto back = *findCoordinateMove(even, "c1b1");
    EXPECT_EQ(guardLevelMoves(levelFor(3), even, true, {back}).front().to, back.to);
    cgBoard ahead         = boardFrom(REPEAT_FEN, REPEAT_MOVES);
    const auto repeat     = *findCoordinateMove(ahead, "c1b1");
    const auto elsewhere  = *findCoordinateMove(ahead, "c1c2");
    const cgMoveList kept = guardLevelMoves(levelFor(3), ahead, true, {repeat, elsewhere});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].to, elsewhere.to);
}

TEST(LevelGuard, FiftyMoveCountLeavesOnlyMovesThatRestartIt) {
    // 98 half-moves without capture or pawn move: only the pawn's moves keep the game.
    cgBoard board = boardFrom("7k/8/8/8/8/8/P7/KQ6 w - - 98 80");
    EXPECT_EQ(halfMoveClock(board, 98), 98);
    const cgMoveList all  = board.findStrictLegalMoves(true);
    const cgMoveList kept = guardLevelMoves(levelFor(1), board, true, all, 98);
    ASSERT_FALSE(kept.empty());
    for (const cgSimpleMove& m : kept) {
        EXPECT_EQ(m.from, 48) << coordinateText(board, m);  // a2
    }
    // Counted over the history: a capture or a pawn move starts it again.
    cgBoard game = boardFrom("7k/8/8/8/8/8/P7/KQ6 w - - 10 80", "b1c1 h8g8 a2a3 g8h8 c1d1");
    EXPECT_EQ(halfMoveClock(game, 10), 2);
    EXPECT_EQ(halfMoveClock(boardFrom("7k/8/8/8/8/8/P7/KQ6 w - - 10 80", "b1c1"), 10), 11);
}

// The levels whose search does not look at the reply leave no queen to be taken for a
// pawn; Qxd5 wins a pawn and loses the queen to cxd5.
TEST(LevelGuard, WeakestLevelsKeepTheirQueen) {
    const cgBoard board = boardFrom("4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1");
    for (int level : {0, 1}) {
        ASSERT_TRUE(levelFor(level).guardsQueen);
        for (std::uint64_t seed = 0; seed < 20; ++seed) {
            EXPECT_NE(levelMove(level, board, seed), "d1d5") << level << " seed " << seed;
        }
    }
    // A queen for a queen is no loss: the trade stays a choice.
    cgBoard trade    = boardFrom("4k3/8/2p5/3q4/8/8/8/3QK3 w - - 0 1");
    const auto takes = *findCoordinateMove(trade, "d1d5");
    EXPECT_EQ(guardLevelMoves(levelFor(0), trade, true, {takes}).size(), 1u);
}

// Every level plays a fixed-seed game against the weakest to its end, legal move by
// legal move (the top levels capped at depth 3 to keep the test short); the game ends by
// mate, stalemate, repetition, the fifty-move count or bare kings well within 400 plies.
TEST(LevelGuard, EveryLevelPlaysAGameToItsEnd) {
    for (int level = minLevel; level <= maxLevel; ++level) {
        if (levelFor(level).engine == cgLevelEngine::Strong) {
            continue;
        }
        cgBoard board;
        bool ended = false;
        for (int ply = 0; ply < 400 && !ended; ++ply) {
            const bool white       = board.whiteTurnToMove();
            const int playing      = white ? level : 0;
            const std::string text = levelMove(
                playing, board, static_cast<std::uint64_t>(ply) * 31 + 7, 0, playing >= 4 ? 3 : 0);
            std::optional<cgSimpleMove> m = findCoordinateMove(board, text);
            ASSERT_TRUE(m.has_value()) << "level " << playing << " ply " << ply << ": " << text;
            const cgPositionHistory history(board);
            const bool repeats = history.drawsByRepetition(board, *m);
            board.move(*m);
            const bool noMove = board.findStrictLegalMoves(!white).empty();
            int material      = 0;
            for (std::int8_t code : board.squares) {
                material += code != 0 && code != 6 && code != -6 ? 1 : 0;
            }
            ended = noMove || repeats || halfMoveClock(board) >= 100 || material == 0;
        }
        EXPECT_TRUE(ended) << "level " << level << ": " << writeFen(board);
    }
}

}  // namespace
