#include "platform/worker.h"

namespace platform {

BackgroundWorker::~BackgroundWorker() {
    requestCancel();
    join();
}

void BackgroundWorker::start(Job job, bool inlineRun) {
    join();
    _cancel.store(false);
    if (!job) return;
    _running.store(true);
    if (inlineRun) {
        job(*this);
        _running.store(false);
        return;
    }
    _thread = std::thread([this, job = std::move(job)] {
        job(*this);
        _running.store(false);
    });
}

void BackgroundWorker::join() {
    if (_thread.joinable() && _thread.get_id() != std::this_thread::get_id()) _thread.join();
}

std::unique_ptr<BackgroundWorker> Workers::start(BackgroundWorker::Job job) {
    auto w = std::make_unique<BackgroundWorker>();
    w->start(std::move(job), _inline);
    return w;
}

}  // namespace platform
