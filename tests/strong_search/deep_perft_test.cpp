#include "strong_search/position.h"
#include "tests/strong_search/perft_cases.h"

#include <gtest/gtest.h>

using namespace korvane::strong_search;

// Every published position to depth 5 (up to 194 million leaves).
TEST(StrongPerft, MatchesThePublishedCountsAtDepthFive) {
    for (const PerftCase& c : PERFT_CASES) {
        std::optional<Position> p = Position::fromFen(c.fen);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(perft(*p, 5), c.leaves[4]) << c.name;
    }
}
