/*
 * Carries out one batch of HTTP requests, either on the calling thread or on a worker that the
 * first submit() starts. A batch travels through _job to work(), which runs it and leaves the
 * result in _outcome for take(). _mutex guards _job, _outcome and _stop where the worker shares
 * them, while _busy stays with the frame thread and needs no lock.
 */
#include "relay/bridge_requests.h"

#include "platform/os/url_encoding.h"

namespace korvane::relay {

std::string writeBufferTarget(const std::string& line) {
    return "/OUT_BUFFER.txt?OUT_BUFFER=" + os::percentEncode(line + "\n");
}

BridgeRequests::BridgeRequests(bool inlineMode) : _inline(inlineMode) {}

BridgeRequests::~BridgeRequests() {
    // _cancel is raised before the join so that a request in flight can end early. _stop changes
    // under the lock, or the worker could miss the wake-up between testing it and falling asleep.
    if (_thread.joinable()) {
        _cancel = true;
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        _thread.join();
    }
}

void BridgeRequests::submit(os::OsServices& os, const os::HttpRequest& shape, BridgeBatch batch) {
    _busy = true;
    Job job{&os, shape, std::move(batch)};
    if (_inline) {
        _outcome = run(job);
        return;
    }
    job.shape.cancel = &_cancel;
    if (!_thread.joinable()) {
        _thread = std::thread([this] { work(); });
    }
    {
        std::lock_guard lock(_mutex);
        _job = std::move(job);
    }
    _wake.notify_one();
}

std::optional<BridgeOutcome> BridgeRequests::take() {
    std::optional<BridgeOutcome> outcome;
    if (_inline) {
        outcome.swap(_outcome);
    } else {
        std::lock_guard lock(_mutex);
        outcome.swap(_outcome);
    }
    if (outcome) {
        _busy = false;
    }
    return outcome;
}

void BridgeRequests::waitFor(std::chrono::milliseconds limit) {
    if (_inline || !_busy) {
        return;
    }
    std::unique_lock lock(_mutex);
    _done.wait_for(lock, limit, [this] { return _outcome.has_value(); });
}

// The read goes first, and its failure returns with linesSent still 0. If the second of three
// lines fails, linesSent is 1 and the lines from index 1 on remain unsent.
BridgeOutcome BridgeRequests::run(const Job& job) const {
    BridgeOutcome outcome;
    outcome.read = job.batch.read;
    if (job.batch.read) {
        os::HttpRequest request = job.shape;
        request.target          = READ_BUFFER_TARGET;
        os::HttpResult result   = job.os->httpGet(request);
        if (!result.ok) {
            outcome.failed = true;
            return outcome;
        }
        outcome.readOk   = true;
        outcome.readText = std::move(result.body);
    }
    for (const std::string& line : job.batch.lines) {
        os::HttpRequest request = job.shape;
        request.target          = writeBufferTarget(line);
        if (!job.os->httpGet(request).ok) {
            outcome.failed = true;
            return outcome;
        }
        ++outcome.linesSent;
    }
    return outcome;
}

void BridgeRequests::work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || _job.has_value(); });
        if (_stop) {
            return;
        }
        const Job job = std::move(*_job);
        _job.reset();
        // Holding the lock during the requests would make take() block the frame thread.
        lock.unlock();
        BridgeOutcome outcome = run(job);
        lock.lock();
        _outcome = std::move(outcome);
        _done.notify_all();
    }
}

}  // namespace korvane::relay
