/*
 * Fills boards of unusual shapes with random piece codes and plays short random games on them.
 * Every ply also runs the evaluation, the check test and both move generators, so that their table
 * lookups meet edges and codes a normal game does not have. At the end all moves are taken back
 * and the squares must equal the starting ones.
 */
#include "rules/board.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Boards of every shape the data model allows, filled with random codes (including codes
// that name no piece), must generate, make and revert without touching memory outside the
// board and come back exactly.
TEST(OddBoards, RandomPositionsOnEverySizeStayInBoundsAndRevertExactly) {
    struct Size {
        std::uint8_t width, height;
    } sizes[] = {{1, 1}, {1, 8}, {2, 2}, {3, 3}, {8, 8}, {5, 50}, {26, 9}, {9, 26}};
    std::mt19937 random(5);
    // The range goes past the six piece kinds on both sides, so 7, 8, -7 and -8 turn up as codes
    // without a piece.
    std::uniform_int_distribution<int> code(-8, 8);
    for (Size size : sizes) {
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<std::int8_t> position(static_cast<std::size_t>(size.width) * size.height);
            for (auto& square : position) {
                // About one square in three gets a drawn code, which may itself be 0; the rest
                // stay empty.
                square = static_cast<std::int8_t>(random() % 3 == 0 ? code(random) : 0);
            }
            cgBoard board(position, size.width, size.height, true);
            const auto start = board.squares;
            // The tables are checked once per size. The lower bound of -2 lets the two markers
            // through, and any other entry must be a square of this board.
            if (trial == 0) {
                for (const cgMoveSet& set : board._allHypotheticalMoves->sets) {
                    for (std::int16_t e : set.moves) {
                        ASSERT_TRUE(e >= -2 && e < static_cast<int>(start.size()))
                            << "entry " << e << " of a table on " << int{size.width} << "x"
                            << int{size.height};
                    }
                }
            }
            for (int ply = 0; ply < 12; ++ply) {
                // The results of these three calls are ignored on purpose: what counts is that
                // they run on such a board without a bad access.
                board.Evaluate();
                board.isChecked(true);
                board.findStrictLegalMoves(board.whiteTurnToMove());
                auto list      = board.findLegalMoves(board.whiteTurnToMove());
                // The remainder needs a list that is not empty, so this relies on findLegalMoves
                // giving at least one record; a null move ends the game.
                cgSimpleMove m = list[random() % list.size()];
                if (board.isNullMove(m)) {
                    break;
                }
                board.move(m);
            }
            board.revertToStart();
            ASSERT_EQ(board.squares, start) << int{size.width} << "x" << int{size.height};
            EXPECT_TRUE(board.whiteTurnToMove());
        }
    }
}

}  // namespace
