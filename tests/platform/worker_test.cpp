/*
 * Checks that background jobs hand results over through locked queues, stop when cancelled, and
 * can run inline or be retired. The jobs run on real threads, so the tests wait on flags or poll
 * with a bounded number of tries instead of trusting timing. Whatever a job refers to must outlive
 * it, which decides the order of declarations and the use of shared pointers. The last test, for
 * Linux only, reads the priority of threads from the system.
 */
#include "platform/headless.h"
#include "platform/thread_priority.h"
#include "platform/worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using namespace platform;

namespace {

TEST(BackgroundWorker, HandsResultsToTheMainThreadThroughLockedQueues) {
    // The queues are declared before the workers because the job holds references to them: locals
    // are destroyed in reverse order, so the worker is gone before the queues are.
    LockedQueue<std::vector<int>> results;
    LockedQueue<float> progress;
    Workers workers;
    auto w = workers.start([&](const BackgroundWorker&) {
        // Quarters are exact in binary, so the values can be compared with == below.
        for (int i = 1; i <= 4; ++i)
            progress.push(i / 4.0f);
        results.push({3, 1, 2});
    });
    // The main thread drains one entry of each queue per "frame".
    std::vector<float> seen;
    std::optional<std::vector<int>> answer;
    // Goes on until the answer and all four progress values are in. The limit makes a lost value
    // fail the test instead of hanging it.
    for (int frame = 0; frame < 100000 && (!answer || seen.size() < 4); ++frame) {
        if (auto p = progress.tryPop())
            seen.push_back(*p);
        if (!answer)
            answer = results.tryPop();
        std::this_thread::yield();
    }
    // Only after the join is it certain that running() reports false.
    w->join();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_FALSE(w->running());
}

TEST(BackgroundWorker, CancelRequestIsSeenByTheJobAndDestructorWaits) {
    // Both flags live outside the block, since the job writes to them until the worker's
    // destructor has joined it.
    std::atomic<bool> sawCancel{false};
    std::atomic<bool> started{false};
    {
        Workers workers;
        auto w = workers.start([&](const BackgroundWorker& self) {
            started = true;
            while (!self.cancellationPending())
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            sawCancel = true;
        });
        // Without this wait the block could end before the job had begun, and the cancel would not
        // be tested inside its loop.
        while (!started)
            std::this_thread::yield();
        EXPECT_TRUE(w->running());
    }  // destruction requests cancel and joins
    EXPECT_TRUE(sawCancel);
}

TEST(BackgroundWorker, InlineModeRunsAtOnce) {
    Workers workers;
    workers.setInline(true);
    int ran = 0;
    // The job has finished when start() returns, so ran needs neither an atomic nor a join.
    auto w  = workers.start([&](const BackgroundWorker&) { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(w->running());
}

TEST(BackgroundWorker, SceneComponentDrainsWorkerResultsPerFrame) {
    // A component that starts a job in start() and takes one queued value per frame.
    struct Asker : Component {
        // Declared before job so that it is destroyed after it; the job pushes into this queue.
        LockedQueue<int> answers;
        std::unique_ptr<BackgroundWorker> job;
        std::vector<int> got;
        void start() override {
            job = workers().start([this](const BackgroundWorker&) {
                for (int i = 0; i < 3; ++i)
                    answers.push(i);
            });
        }
        void update() override {
            if (auto a = answers.tryPop())
                got.push_back(*a);
        }
        // The job captured this, so the worker is destroyed, and thereby waited for, before the
        // component goes away.
        void onDestroy() override { job.reset(); }
    };
    TestHarness h;
    Asker* asker = nullptr;
    h.registerScene("S",
                    [&](Scene& s) { asker = &s.createObject("ChessBoard").addComponent<Asker>(); });
    h.load("S");
    // Frames of an empty scene take next to no time: each waits a little, so the job's
    // thread gets to run on a loaded machine.
    ASSERT_TRUE(h.stepUntil(
        [&] {
            // One value is taken per frame, so this needs at least three frames, more if the
            // thread is slow to start.
            if (asker->got.size() == 3)
                return true;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            return false;
        },
        100000));
    EXPECT_EQ(asker->got, (std::vector<int>{0, 1, 2}));
}

}  // namespace

namespace {

TEST(BackgroundWorker, RetiredWorkerFinishesWithoutBlockingAndIsReaped) {
    // The job holds its own shares of both objects: a retired worker is not waited for, so
    // references to locals could dangle.
    auto shared  = std::make_shared<LockedQueue<int>>();
    auto release = std::make_shared<std::atomic<bool>>(false);
    Workers workers;
    auto w = workers.start([shared, release](const BackgroundWorker&) {
        // The job cannot end before release is set, which makes the retired count of 1 below
        // certain.
        while (!release->load())
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        shared->push(1);
    });
    workers.retire(std::move(w));  // returns at once although the job still runs
    EXPECT_EQ(workers.retiredCount(), 1u);
    release->store(true);
    for (int i = 0; i < 100000 && workers.retiredCount() > 0; ++i) {
        // reap() clears away only workers that have finished, so it is called again until the
        // count drops to 0.
        workers.reap();
        std::this_thread::yield();
    }
    EXPECT_EQ(workers.retiredCount(), 0u);
    EXPECT_EQ(shared->tryPop(), 1);
}

#if defined(__linux__)
// Each case lowers a new thread and reads its nice value and scheduling class there.
TEST(ThreadPriority, LowersOnlyTheCallingThreadAsChosen) {
    auto niceOf = [] {
        errno = 0;
        // Linux keeps a nice value for each thread, so the thread's own id is passed, not the
        // process id.
        return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    };
    const int mine   = niceOf();
    const int policy = sched_getscheduler(0);
    struct Lowered {
        int nice, policy;
    };
    auto lowerOne = [&](BackgroundPriority priority) {
        setBackgroundPriority(priority);
        Lowered seen{mine, policy};
        // A new thread takes the change, leaving the test's own thread as it was. It is joined
        // before seen is read, so no lock is needed.
        std::thread([&] {
            lowerThisThreadPriority();
            seen = {niceOf(), sched_getscheduler(0)};
        }).join();
        return seen;
    };
    const Lowered nice = lowerOne(BackgroundPriority::Lowered);
    // Nice values stop at 19: from 0 the thread goes to 10, from 12 it goes to 19 and not 22.
    EXPECT_EQ(nice.nice, std::min(mine + 10, 19));
    EXPECT_EQ(nice.policy, policy);
    // The weakest ordinary priority, never the idle class that busy programs would starve.
    const Lowered lowest = lowerOne(BackgroundPriority::Lowest);
    EXPECT_EQ(lowest.nice, 19);
    EXPECT_EQ(lowest.policy, policy);
    // The choice outlasts lowerOne, so Lowest would otherwise stay in force after this test.
    setBackgroundPriority(BackgroundPriority::Lowered);
    EXPECT_EQ(niceOf(), mine) << "the caller keeps its own priority";
    EXPECT_EQ(sched_getscheduler(0), policy);
}
#endif

}  // namespace
