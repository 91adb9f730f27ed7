#pragma once
// Background work: a worker runs one job on its own std::thread with a cancel request
// the job may poll; LockedQueue hands values from any thread to the main thread, which
// drains it once per frame.

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

class BackgroundWorker {
public:
    using Job                                 = std::function<void(const BackgroundWorker& self)>;
    BackgroundWorker()                        = default;
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;
    // Requests cancellation and waits for the job, so nothing it touches is freed
    // under it.
    ~BackgroundWorker();

    // Runs the job on a new thread (or at once on this thread when `inlineRun`). `onEnd`
    // runs on the job's thread once the job has returned.
    void start(Job job, bool inlineRun = false, std::function<void()> onEnd = {});
    void requestCancel() { _cancel.store(true); }
    bool cancellationPending() const { return _cancel.load(); }
    bool running() const { return _running.load(); }
    void join();

private:
    std::thread _thread;
    std::atomic<bool> _cancel{false};
    std::atomic<bool> _running{false};
};

// The engine's worker service. Inline mode runs jobs synchronously (deterministic tests).
// It counts the jobs still running and, when one ends, calls a wake hook on the job's
// thread, so a frame loop waiting for input hears of a finished job at once.
class Workers {
public:
    Workers();
    ~Workers() { joinAll(); }
    std::unique_ptr<BackgroundWorker> start(BackgroundWorker::Job job);
    void setInline(bool on) { _inline = on; }
    bool isInline() const { return _inline; }
    // Set once, before any job starts; it must be safe to call from any thread.
    void setWakeHook(std::function<void()> hook) { _signal->hook = std::move(hook); }
    // Jobs started on threads that have not yet returned.
    int runningJobs() const { return _signal->running.load(); }

    // Lets go of a worker without waiting for it: it is asked to cancel and kept until
    // its job ends (checked every frame). Its job must then touch only state it shares
    // ownership of (for example through a shared_ptr), since its requester may be gone.
    void retire(std::unique_ptr<BackgroundWorker> worker);
    // Frees retired workers whose job has ended; called by the Engine every frame.
    void reap();
    // Waits for every retired worker (engine shutdown).
    void joinAll();
    std::size_t retiredCount() const { return _retired.size(); }

private:
    // Shared with each job's end call, which may outlive a moved-from worker handle.
    struct Signal {
        std::atomic<int> running{0};
        std::function<void()> hook;
    };
    bool _inline = false;
    std::shared_ptr<Signal> _signal;
    std::vector<std::unique_ptr<BackgroundWorker>> _retired;
};

template <class T>
class LockedQueue {
public:
    void push(T value) {
        std::lock_guard lock(_mutex);
        _items.push_back(std::move(value));
    }
    std::optional<T> tryPop() {
        std::lock_guard lock(_mutex);
        if (_items.empty())
            return std::nullopt;
        T v = std::move(_items.front());
        _items.pop_front();
        return v;
    }
    std::size_t size() const {
        std::lock_guard lock(_mutex);
        return _items.size();
    }
    // Runs fn(deque&) under the lock.
    template <class F>
    decltype(auto) withLock(F&& fn) {
        std::lock_guard lock(_mutex);
        return fn(_items);
    }

private:
    mutable std::mutex _mutex;
    std::deque<T> _items;
};

}  // namespace platform
