// The board's engine requests on their own: answers handed over once and only while their
// ticket holds, progress drained one value at a time, searches on real worker threads, a
// board leaving while one still runs, and unwanted searches told to stop.
#include "board_scene/engine_requests.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using korvane::board::EngineRequests;

cgMoveList oneMove(std::uint8_t from, std::uint8_t to) {
    return {cgSimpleMove(from, to, 0)};
}

// Steps the frame until `done` or about two seconds have passed.
template <class Done>
bool pollUntil(EngineRequests& requests, std::size_t ply, Done done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
        requests.deliverAnswer(ply);
        requests.reapFinished();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

TEST(EngineRequests, AnAnswerReachesItsOwnCallbackOnce) {
    EngineRequests requests;
    std::vector<int> calls;
    const auto search = [](const EngineRequests::Reports& r) {
        r.answer(oneMove(52, 36));
        r.answer(oneMove(52, 36));  // a second answer for the same request is ignored
    };
    const std::uint64_t first = requests.startHere(
        0, [&](cgMoveList m) { calls.push_back(m.front().to); }, search);
    requests.startHere(
        0, [&](cgMoveList) { calls.push_back(-1); },
        [](const EngineRequests::Reports& r) { r.answer(oneMove(51, 35)); });
    EXPECT_TRUE(requests.outstanding(first, 0));
    EXPECT_FALSE(requests.outstanding(first, 1));
    EXPECT_EQ(requests.pending(), 2);
    EXPECT_TRUE(calls.empty());  // nothing is handed over before the frame polls

    for (int frame = 0; frame < 4; ++frame) {
        requests.deliverAnswer(0);
    }
    EXPECT_EQ(calls, (std::vector<int>{36, -1}));
    EXPECT_EQ(requests.pending(), 0);
    EXPECT_FALSE(requests.outstanding(first, 0));
}

TEST(EngineRequests, CancelledOrOutdatedAnswersAreDropped) {
    EngineRequests requests;
    int calls = 0;
    EngineRequests::Reports held;
    requests.startHere(
        4, [&](cgMoveList) { ++calls; }, [&](const EngineRequests::Reports& r) { held = r; });
    requests.cancelAll();
    EXPECT_EQ(requests.pending(), 0);
    held.answer(oneMove(1, 2));  // arrives after the cancel
    requests.deliverAnswer(4);

    // An answer made for another position than the one on the board is dropped too.
    requests.startHere(
        4, [&](cgMoveList) { ++calls; },
        [](const EngineRequests::Reports& r) { r.answer(oneMove(1, 2)); });
    requests.deliverAnswer(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(requests.pending(), 0);
}

TEST(EngineRequests, ACallbackMayStartTheNextRequest) {
    EngineRequests requests;
    int answered = 0;
    std::function<void(cgMoveList)> reply;
    const auto search = [](const EngineRequests::Reports& r) { r.answer(oneMove(8, 16)); };
    reply             = [&](cgMoveList) {
        if (++answered < 3) {
            requests.startHere(0, reply, search);
        }
    };
    requests.startHere(0, reply, search);
    for (int frame = 0; frame < 5; ++frame) {
        requests.deliverAnswer(0);
    }
    EXPECT_EQ(answered, 3);
}

TEST(EngineRequests, ProgressIsTakenOneValueAtATime) {
    EngineRequests requests;
    requests.startHere(0, {}, [](const EngineRequests::Reports& r) {
        for (float p : {0.25f, 0.5f, 1.0f}) {
            r.progress(p);
        }
    });
    EXPECT_EQ(requests.takeProgress(), 0.25f);
    EXPECT_EQ(requests.takeProgress(), 0.5f);
    EXPECT_EQ(requests.takeProgress(), 1.0f);
    EXPECT_EQ(requests.takeProgress(), std::nullopt);
}

TEST(EngineRequests, WorkerSearchesAnswerOnThePollingThread) {
    platform::Workers workers;
    EngineRequests requests;
    const std::thread::id frameThread = std::this_thread::get_id();
    std::atomic<int> answered{0};
    for (std::uint8_t i = 0; i < 4; ++i) {
        requests.startOnWorker(
            workers, 2,
            [&](cgMoveList m) {
                EXPECT_EQ(std::this_thread::get_id(), frameThread);
                EXPECT_EQ(m.size(), 1u);
                ++answered;
            },
            [i](const EngineRequests::Reports& r) {
                r.progress(0.5f);
                r.answer(oneMove(i, static_cast<std::uint8_t>(i + 8)));
            });
    }
    ASSERT_TRUE(pollUntil(requests, 2, [&] { return answered == 4 && !requests.thinking(); }));
    EXPECT_EQ(requests.pending(), 0);
    int progressValues = 0;
    while (requests.takeProgress()) {
        ++progressValues;
    }
    EXPECT_EQ(progressValues, 4);
}

TEST(EngineRequests, EndingWhileASearchRunsWaitsForIt) {
    platform::Workers workers;
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    {
        EngineRequests requests;
        requests.startOnWorker(
            workers, 0, [](cgMoveList) { ADD_FAILURE() << "delivered"; },
            [&](const EngineRequests::Reports& r) {
                started = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                r.progress(1.0f);
                r.answer(oneMove(0, 8));  // after the board has gone
                finished = true;
            });
        while (!started) {
            std::this_thread::yield();
        }
        EXPECT_TRUE(requests.thinking());
    }
    EXPECT_TRUE(finished);
}

// A search that only ends when told to: cancelling its request, or the board leaving, must
// stop it rather than leave it running (or the scene waiting) for nobody.
TEST(EngineRequests, UnwantedSearchesAreToldToStop) {
    platform::Workers workers;
    for (const bool byCancel : {true, false}) {
        SCOPED_TRACE(byCancel ? "cancelled" : "board left");
        std::atomic<bool> started{false};
        std::atomic<bool> stopped{false};
        {
            EngineRequests requests;
            requests.startOnWorker(
                workers, 0, [](cgMoveList) { ADD_FAILURE() << "delivered"; },
                [&](const EngineRequests::Reports& r) {
                    started = true;
                    const auto giveUpAt =
                        std::chrono::steady_clock::now() + std::chrono::seconds(2);
                    while (!stopped && std::chrono::steady_clock::now() < giveUpAt) {
                        std::this_thread::yield();
                    }
                    r.answer(oneMove(0, 8));
                },
                [&] { stopped = true; });
            while (!started) {
                std::this_thread::yield();
            }
            if (byCancel) {
                requests.cancelAll();
                EXPECT_TRUE(stopped);
                EXPECT_TRUE(pollUntil(requests, 0, [&] { return !requests.thinking(); }));
            }
        }
        EXPECT_TRUE(stopped);
    }
}

}  // namespace
