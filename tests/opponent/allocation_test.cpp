/*
 * Counts calls to the global operator new, which it replaces together with delete, and checks that
 * a search already warmed up leaves the count unchanged.
 */
#include "bench/search_suite/game_positions.h"
#include "opponent/fast_search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts every allocation of this test program.
namespace {
std::atomic<std::size_t> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, so one byte is requested
    // instead.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Once a search copy has searched one root move, searching more allocates nothing.
TEST(FastSearchAllocation, SearchesWithoutAllocatingPerNode) {
    const cgBoard board = search_positions::boardOf(search_positions::all[14]);
    const bool white    = board.whiteTurnToMove();
    cgBoard roots       = board.duplicate();
    const auto moves    = roots.findStrictLegalMoves(white);
    ASSERT_GT(moves.size(), 10u);

    cgFastSearch search(board);
    // Warms up the search before the count is taken, so what this call allocates is left out.
    search.scoreRootMove(moves[0], 3, !white);
    const std::size_t before  = allocations.load();
    const std::uint64_t nodes = search.nodes;
    for (const cgSimpleMove& m : moves) {
        search.scoreRootMove(m, 3, !white);
    }
    // Shows that the loop really searched, without which an unchanged count would prove nothing.
    EXPECT_GT(search.nodes - nodes, 10000u);
    EXPECT_EQ(allocations.load(), before);
}

}  // namespace
