#include "rules/board.h"
#include "rules/coordinate_move.h"
#include "strong_search/position.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

using namespace korvane::strong_search;

namespace {

// The squares of a move; a promotion's piece is left out, since the rules core may offer
// fewer promotion pieces than the strong search's board.
std::set<std::string> squaresOfMoves(cgBoard& board) {
    std::set<std::string> out;
    for (const cgSimpleMove& m : board.findStrictLegalMoves(board.whiteTurnToMove())) {
        out.insert(coordinateText(board, m).substr(0, 4));
    }
    return out;
}

std::set<std::string> squaresOfMoves(const Position& p) {
    MoveList list;
    p.legalMoves(list);
    std::set<std::string> out;
    for (Move m : list) {
        out.insert(moveText(m).substr(0, 4));
    }
    return out;
}

}  // namespace

// Seeded random games from the start: at every position both boards offer the same moves,
// and the strong board's check flag agrees with the rules core's.
TEST(StrongBoard, AgreesWithTheRulesCoreMoveForMoveAlongPlayedGames) {
    std::uint64_t seed = 12345;
    auto next          = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    int positions = 0;
    for (int game = 0; game < 60; ++game) {
        cgBoard board;
        Position p;
        for (int ply = 0; ply < 160; ++ply) {
            const std::set<std::string> expected = squaresOfMoves(board);
            ASSERT_EQ(squaresOfMoves(p), expected)
                << "game " << game << " ply " << ply << " " << p.fen();
            ASSERT_EQ(p.inCheck(), board.isChecked(board.whiteTurnToMove())) << p.fen();
            ++positions;
            if (expected.empty()) {
                break;
            }
            MoveList list;
            p.legalMoves(list);
            Move m = list.moves[static_cast<std::size_t>(next()
                                                         % static_cast<std::uint64_t>(list.size))];
            if (m.kind() == PromotionMove) {
                m = Move(m.from(), m.to(), PromotionMove, Queen);
            }
            const std::string text             = moveText(m);
            std::optional<cgSimpleMove> record = findCoordinateMove(board, text);
            ASSERT_TRUE(record) << text << " in " << p.fen();
            board.move(*record);
            p.makeMove(m);
        }
    }
    EXPECT_GT(positions, 5000);
}
