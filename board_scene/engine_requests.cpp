/*
 * Ties each search to a ticket by id and brings its answer back through a shared inbox. Starting a
 * search stores the ticket first, then hands the search reports that only push into queues;
 * deliverAnswer() later pops one answer and looks up its ticket. Cancelling erases the tickets, so
 * late answers find none.
 */
#include "board_scene/engine_requests.h"

#include <utility>

namespace korvane::board {

EngineRequests::EngineRequests() : _inbox(std::make_shared<Inbox>()) {}

EngineRequests::~EngineRequests() {
    joinAll();
}

std::uint64_t EngineRequests::_open(std::size_t ply, Callback callback) {
    const std::uint64_t id = _nextId++;
    _tickets[id]           = Ticket{std::move(callback), ply};
    return id;
}

EngineRequests::Reports EngineRequests::_reportsFor(std::uint64_t id) const {
    // The lambdas hold this shared pointer rather than the object, so a late report still has a
    // queue to push into.
    std::shared_ptr<Inbox> inbox = _inbox;
    return Reports{[inbox, id](cgMoveList moves) {
                       inbox->answers.push(Answer{id, std::move(moves)});
                   },
                   [inbox](float value) { inbox->progress.push(value); }};
}

std::uint64_t EngineRequests::startOnWorker(
    platform::Workers& workers, std::size_t ply, Callback callback, Search search, Stop stop) {
    const std::uint64_t id = _open(ply, std::move(callback));
    _workers.push_back(
        Running{workers.start([search = std::move(search), reports = _reportsFor(id)](
                                  const platform::BackgroundWorker&) { search(reports); }),
                std::move(stop)});
    return id;
}

std::uint64_t EngineRequests::startHere(std::size_t ply, Callback callback, const Search& search) {
    const std::uint64_t id = _open(ply, std::move(callback));
    // A search that answers at once only queues its answer; the callback waits for
    // deliverAnswer(), so the caller can have the id first.
    search(_reportsFor(id));
    return id;
}

void EngineRequests::deliverAnswer(std::size_t ply) {
    std::optional<Answer> answer = _inbox->answers.tryPop();
    if (!answer) {
        return;
    }
    auto it = _tickets.find(answer->request);
    if (it == _tickets.end()) {
        return;  // cancelled, or answered already
    }
    // The ticket leaves the map before its callback runs, since the callback may open new requests
    // or cancel them all.
    Ticket ticket = std::move(it->second);
    _tickets.erase(it);
    // An answer for a position that has since changed is dropped.
    if (ticket.ply != ply || !ticket.callback) {
        return;
    }
    ticket.callback(std::move(answer->moves));
}

std::optional<float> EngineRequests::takeProgress() {
    return _inbox->progress.tryPop();
}

void EngineRequests::cancelAll() {
    _tickets.clear();
    // Stopped workers stay in _workers until reapFinished() or joinAll() removes them.
    _stopRunning();
}

void EngineRequests::_stopRunning() {
    for (Running& running : _workers) {
        if (running.worker && running.worker->running() && running.stop) {
            running.stop();
        }
    }
}

bool EngineRequests::outstanding(std::uint64_t id, std::size_t ply) const {
    auto it = _tickets.find(id);
    return it != _tickets.end() && it->second.ply == ply;
}

bool EngineRequests::thinking() const {
    for (const Running& running : _workers) {
        if (running.worker && running.worker->running()) {
            return true;
        }
    }
    return false;
}

void EngineRequests::reapFinished() {
    std::erase_if(_workers, [](const Running& running) {
        return !running.worker || !running.worker->running();
    });
}

void EngineRequests::joinAll() {
    // Every stop goes out before the first join, so searches wind down together; one without a
    // stop is waited out in full.
    _stopRunning();
    for (Running& running : _workers) {
        if (running.worker) {
            running.worker->join();
        }
    }
    _workers.clear();
}

}  // namespace korvane::board
