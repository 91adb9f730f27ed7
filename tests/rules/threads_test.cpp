#include "rules/board.h"
#include "rules/perft.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Boards on several threads share the move tables of their size; building the tables of
// a new size from many threads at once must hand every board the same finished set.
TEST(RulesThreads, BoardsOnWorkerThreadsShareTablesSafely) {
    cgBoard main;
    std::vector<std::thread> workers;
    std::vector<std::uint64_t> counts(4);
    std::vector<const cgMoveTables*> tables(4);
    for (std::size_t t = 0; t < counts.size(); ++t) {
        workers.emplace_back([&, t] {
            cgBoard odd(std::nullopt, 7, 9, true);
            tables[t]    = odd._allHypotheticalMoves.get();
            cgBoard copy = main.duplicate();
            counts[t]    = perftCount(copy, 3);
        });
    }
    for (auto& w : workers) {
        w.join();
    }
    for (std::size_t t = 0; t < counts.size(); ++t) {
        EXPECT_EQ(counts[t], 8902u);
        EXPECT_EQ(tables[t], tables[0]);
    }
}

}  // namespace
