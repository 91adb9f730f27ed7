/*
 * Plays a match over a pool of workers and counts the results from the first engine's side.
 * Workers draw game numbers from one shared counter, and the number settles colours and opening,
 * so games may end out of order. One mutex covers the totals and both callbacks.
 */
#include "match/match_runner.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace korvane::match {

double MatchGame::firstScore() const {
    if (record.result == "1/2-1/2") {
        return 0.5;
    }
    // With a draw ruled out, the first engine won when both flags agree: for "0-1" with it playing
    // Black, both are false and the score is 1.0.
    const bool whiteWon = record.result == "1-0";
    return whiteWon == firstIsWhite ? 1.0 : 0.0;
}

std::string checkEngine(EngineSpec& engineSpec, const ArbiterSettings& limits) {
    UciEngine engine(engineSpec);
    if (!engine.startUp(limits.startupLimit)) {
        return engine.failure();
    }
    if (engineSpec.name.empty()) {
        engineSpec.name = engine.name();
    }
    engine.stop();
    return {};
}

MatchTotals runMatch(const MatchConfig& config,
                     const std::function<void(const MatchGame&)>& onGame,
                     const std::function<bool()>& keepGoing) {
    MatchTotals totals;
    std::mutex lock;
    std::atomic<int> next{0};
    const auto worker = [&] {
        UciEngine first(config.first);
        UciEngine second(config.second);
        for (int game = next++; game < config.games; game = next++) {
            if (keepGoing) {
                std::lock_guard<std::mutex> guard(lock);
                if (!keepGoing()) {
                    break;
                }
            }
            const Opening none;
            // With three openings, games 4 and 5 use index 2, and games 6 and 7 wrap to 0. The
            // empty list is handled first because the modulus would divide by zero.
            const auto& opening = config.openings.empty()
                                      ? none
                                      : config.openings[(game / 2) % config.openings.size()];
            MatchGame played;
            played.firstIsWhite = game % 2 == 0;
            played.record = played.firstIsWhite ? playGame(first, second, opening, config.arbiter)
                                                : playGame(second, first, opening, config.arbiter);
            played.record.round = game + 1;
            const double score  = played.firstScore();
            std::lock_guard<std::mutex> guard(lock);
            (score == 1.0 ? totals.wins : score == 0.0 ? totals.losses : totals.draws)++;
            onGame(played);
        }
        first.stop();
        second.stop();
    };
    // Eight workers for two games become two. The inner max keeps the upper bound at 1 for zero
    // games, since clamp needs low <= high.
    const int threads = std::clamp(config.concurrency, 1, std::max(1, config.games));
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) {
        pool.emplace_back(worker);
    }
    // The calling thread is a worker too, hence the loop from 1. The others must be joined before
    // returning, as they refer to locals here.
    worker();
    for (auto& thread : pool) {
        thread.join();
    }
    return totals;
}

}  // namespace korvane::match
