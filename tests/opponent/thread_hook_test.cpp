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

// The ranked moves of `engine`'s search from the start position, white to move.
cgMoveList searched(cgEngine& engine) {
    cgBoard board;
    std::optional<cgMoveList> result;
    engine.makeMove(board.duplicate(), true, [&](cgMoveList l) { result = std::move(l); });
    EXPECT_TRUE(result);
    return result.value_or(cgMoveList{});
}

// The same search on one thread without hooks must score every move alike.
void expectPlainScores(const cgMoveList& result, std::uint8_t depth) {
    cgEngine plain(depth, depth);
    plain.searchThreads       = 1;
    const cgMoveList expected = searched(plain);
    ASSERT_EQ(result.size(), expected.size());
    for (std::size_t i = 0; i < result.size(); ++i) {
        EXPECT_EQ(result[i].val, expected[i].val);
    }
}

TEST(SearchThreads, RunTheStartHookOnEachThreadBeforeSearching) {
    cgEngine hooked(2, 2);
    hooked.searchThreads = 3;
    std::mutex mutex;
    std::set<std::thread::id> threads;
    hooked.threadStartHook = [&] {
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
    };
    const cgMoveList result = searched(hooked);

    EXPECT_EQ(threads.size(), 3u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u) << "the caller is not a search thread";
    expectPlainScores(result, 2);
}

// The pause point runs on the search threads now and then, and the scores stay the same.
TEST(SearchThreads, CallThePausePointAndKeepTheScores) {
    cgEngine paused(3, 3);
    paused.searchThreads = 2;
    std::atomic<int> pauses{0};
    std::atomic<bool> onCaller{false};
    const auto caller = std::this_thread::get_id();
    paused.pausePoint = [&] {
        ++pauses;
        onCaller = onCaller || std::this_thread::get_id() == caller;
    };
    const cgMoveList result = searched(paused);

    EXPECT_GT(pauses.load(), 0);
    EXPECT_FALSE(onCaller);
    expectPlainScores(result, 3);
}

}  // namespace
