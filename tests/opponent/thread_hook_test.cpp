// The search's thread-start hook: it runs first on every thread a search starts, and the
// scores are those of a search without it.

#include "opponent/engine.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace {

TEST(SearchThreads, RunTheStartHookOnEachThreadBeforeSearching) {
    cgBoard board;
    cgEngine plain(2, 2);
    plain.searchThreads = 1;
    std::optional<cgMoveList> expected;
    plain.makeMove(board.duplicate(), true, [&](cgMoveList l) { expected = std::move(l); });

    cgEngine hooked(2, 2);
    hooked.searchThreads = 3;
    std::mutex mutex;
    std::set<std::thread::id> threads;
    hooked.threadStartHook = [&] {
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
    };
    std::optional<cgMoveList> result;
    hooked.makeMove(board.duplicate(), true, [&](cgMoveList l) { result = std::move(l); });

    EXPECT_EQ(threads.size(), 3u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u) << "the caller is not a search thread";
    ASSERT_TRUE(result && expected);
    ASSERT_EQ(result->size(), expected->size());
    for (std::size_t i = 0; i < result->size(); ++i) {
        EXPECT_EQ((*result)[i].val, (*expected)[i].val);
    }
}

}  // namespace
