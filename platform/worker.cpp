/*
 * Runs jobs on their own threads, or inline, and tracks them until they end. Workers::start counts
 * a threaded job and hands the worker an end call that uncounts it and fires the wake hook. retire
 * parks an unwanted worker, which reap frees once its job has returned.
 */
#include "platform/worker.h"

namespace platform {

BackgroundWorker::~BackgroundWorker() {
    requestCancel();
    join();
}

void BackgroundWorker::start(Job job, bool inlineRun, std::function<void()> onEnd) {
    join();
    // Cleared only after the join, so an earlier job still sees its cancel request.
    _cancel.store(false);
    if (!job)
        return;
    _running.store(true);
    if (inlineRun) {
        job(*this);
        _running.store(false);
        if (onEnd)
            onEnd();
        return;
    }
    _thread = std::thread([this, job = std::move(job), onEnd = std::move(onEnd)] {
        job(*this);
        _running.store(false);
        if (onEnd)
            onEnd();
    });
}

void BackgroundWorker::join() {
    // A thread cannot join itself, so a call from the job returns at once.
    if (_thread.joinable() && _thread.get_id() != std::this_thread::get_id())
        _thread.join();
}

Workers::Workers() : _signal(std::make_shared<Signal>()) {}

std::unique_ptr<BackgroundWorker> Workers::start(BackgroundWorker::Job job) {
    auto w = std::make_unique<BackgroundWorker>();
    if (!job)
        return w;
    // Counted before the thread exists, so the job's own decrement cannot come first.
    if (!_inline)
        _signal->running.fetch_add(1);
    w->start(std::move(job), _inline, [signal = _signal, counted = !_inline] {
        if (counted)
            signal->running.fetch_sub(1);
        if (signal->hook)
            signal->hook();
    });
    return w;
}

void Workers::retire(std::unique_ptr<BackgroundWorker> worker) {
    if (!worker)
        return;
    worker->requestCancel();
    _retired.push_back(std::move(worker));
}

void Workers::reap() {
    std::erase_if(_retired,
                  [](const std::unique_ptr<BackgroundWorker>& w) { return !w->running(); });
}

void Workers::joinAll() {
    for (auto& w : _retired)
        w->join();
    _retired.clear();
}

}  // namespace platform
