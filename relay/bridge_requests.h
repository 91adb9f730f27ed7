#pragma once

#include "platform/os/os_services.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace korvane::relay {

// One hand-over to the bridge: an optional read of its read buffer, then lines for its
// write buffer, in order.
struct BridgeBatch {
    bool read = false;
    std::vector<std::string> lines;
};

// What became of a batch. A failed request ends the batch: the lines from `linesSent` on
// did not go out.
struct BridgeOutcome {
    bool read   = false;  // the batch asked for a read
    bool readOk = false;
    std::string readText;  // the read buffer's text ("" when its body could not be read)
    std::size_t linesSent = 0;
    bool failed           = false;
};

// Runs the relay's HTTP requests away from the frame loop: the frame hands over one batch
// at a time and later takes its outcome, never waiting for the bridge. In inline mode
// (tests with a fake clock) a batch runs at once inside submit().
class BridgeRequests {
public:
    explicit BridgeRequests(bool inlineMode);
    // Cancels a batch in flight and joins the worker.
    ~BridgeRequests();
    BridgeRequests(const BridgeRequests&)            = delete;
    BridgeRequests& operator=(const BridgeRequests&) = delete;

    // True from submit() until take() returned the outcome.
    bool busy() const { return _busy; }
    // Hands over `batch`; each request is `shape` with its target set. Only when not busy.
    void submit(os::OsServices& os, const os::HttpRequest& shape, BridgeBatch batch);
    // The outcome of the batch handed over, once it is done; never waits.
    std::optional<BridgeOutcome> take();
    // Waits up to `limit` for the batch in flight to finish (application end only).
    void waitFor(std::chrono::milliseconds limit);

private:
    struct Job {
        os::OsServices* os = nullptr;
        os::HttpRequest shape;
        BridgeBatch batch;
    };
    BridgeOutcome run(const Job& job) const;
    void work();

    const bool _inline;
    bool _busy = false;  // frame thread only
    std::atomic<bool> _cancel{false};
    std::mutex _mutex;
    std::condition_variable _wake;  // a job arrived or the worker must stop
    std::condition_variable _done;  // an outcome is ready
    std::optional<Job> _job;
    std::optional<BridgeOutcome> _outcome;
    bool _stop = false;
    std::thread _thread;
};

// The request target that sends `line` (and its line feed) through the write buffer.
std::string writeBufferTarget(const std::string& line);

// The read buffer's request target.
inline constexpr const char* READ_BUFFER_TARGET = "/IN_BUFFER.txt";

}  // namespace korvane::relay
