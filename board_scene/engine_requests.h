#pragma once

#include "opponent/engine.h"
#include "platform/worker.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace korvane::board {

// The engine searches the board has asked for and not yet had answered. Every request
// carries a ticket: its own callback and the position it was asked for (the game's move
// count). A search reports from any thread into queues that the main thread drains on the
// frame, one answer and one progress value at a time; an answer is handed to its callback
// once, and only while its ticket still holds: a cancelled request, or one whose position
// has since changed, is dropped. A search that can be cut short is asked to stop when its
// request is dropped, so it neither burns the battery for nobody nor keeps a scene waiting;
// searches on worker threads are joined when the requests end, so none outlives the board
// that asked for it.
class EngineRequests {
public:
    using Callback = std::function<void(cgMoveList)>;
    // What a search calls, from any thread and after the requests have ended too, to hand
    // back its ranked moves and how far it has got (0..1).
    struct Reports {
        std::function<void(cgMoveList)> answer;
        std::function<void(float)> progress;
    };
    using Search = std::function<void(const Reports&)>;
    // Asks a running search to end soon; called on the main thread, maybe before the search
    // has started or after it has ended.
    using Stop = std::function<void()>;

    EngineRequests();
    EngineRequests(const EngineRequests&)            = delete;
    EngineRequests& operator=(const EngineRequests&) = delete;
    ~EngineRequests();

    // Opens a request for the position after `ply` half-moves and runs `search` on a worker
    // thread from `workers`; `stop`, if given, cuts the search short once it is not wanted.
    std::uint64_t startOnWorker(platform::Workers& workers,
                                std::size_t ply,
                                Callback callback,
                                Search search,
                                Stop stop = {});
    // Opens a request and runs `search` at once on this thread; it may answer then, or later
    // from routines of its own.
    std::uint64_t startHere(std::size_t ply, Callback callback, const Search& search);

    // Hands over the oldest answer waiting, if any, to its callback when its ticket holds
    // for the position after `ply` half-moves. The callback may start new requests.
    void deliverAnswer(std::size_t ply);
    // The oldest progress value waiting, if any.
    std::optional<float> takeProgress();
    // Drops every outstanding request: answers still on their way are discarded on arrival,
    // and searches still running are asked to stop.
    void cancelAll();

    // Requests opened and not yet answered or dropped.
    int pending() const { return static_cast<int>(_tickets.size()); }
    // Request `id` is outstanding for the position after `ply` half-moves.
    bool outstanding(std::uint64_t id, std::size_t ply) const;
    // A search is running on a worker thread.
    bool thinking() const;
    // Lets go of workers whose search has ended (once a frame).
    void reapFinished();
    // Asks every search running on a worker to stop, and waits for them.
    void joinAll();

private:
    struct Ticket {
        Callback callback;
        std::size_t ply = 0;
    };
    struct Answer {
        std::uint64_t request = 0;
        cgMoveList moves;
    };
    // Shared with every search's reports, which may outlive the requests.
    struct Inbox {
        platform::LockedQueue<Answer> answers;
        platform::LockedQueue<float> progress;
    };

    std::uint64_t _open(std::size_t ply, Callback callback);
    Reports _reportsFor(std::uint64_t id) const;

    std::shared_ptr<Inbox> _inbox;
    std::uint64_t _nextId = 1;
    std::map<std::uint64_t, Ticket> _tickets;  // main thread only
    struct Running {
        std::unique_ptr<platform::BackgroundWorker> worker;
        Stop stop;
    };
    void _stopRunning();

    std::vector<Running> _workers;
};

}  // namespace korvane::board
