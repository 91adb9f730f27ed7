// The search's hooks: the thread-start hook runs first on every thread a search starts, the
// pause point now and then during the search, and the scores are those of a search
// without them.

#include "opponent/engine.h"

#include <gtest/gtest.h>

#include <atomic>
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

// The pause point runs on the search threads now and then, and the scores stay the same.
TEST(SearchThreads, CallThePausePointAndKeepTheScores) {
    cgBoard board;
    cgEngine plain(3, 3);
    plain.searchThreads = 1;
    std::optional<cgMoveList> expected;
    plain.makeMove(board.duplicate(), true, [&](cgMoveList l) { expected = std::move(l); });

    cgEngine paused(3, 3);
    paused.searchThreads = 2;
    std::atomic<int> pauses{0};
    std::atomic<bool> onCaller{false};
    const auto caller = std::this_thread::get_id();
    paused.pausePoint = [&] {
        ++pauses;
        onCaller = onCaller || std::this_thread::get_id() == caller;
    };
    std::optional<cgMoveList> result;
    paused.makeMove(board.duplicate(), true, [&](cgMoveList l) { result = std::move(l); });

    EXPECT_GT(pauses.load(), 0);
    EXPECT_FALSE(onCaller);
    ASSERT_TRUE(result && expected);
    ASSERT_EQ(result->size(), expected->size());
    for (std::size_t i = 0; i < result->size(); ++i) {
        EXPECT_EQ((*result)[i].val, (*expected)[i].val);
    }
}

}  // namespace
