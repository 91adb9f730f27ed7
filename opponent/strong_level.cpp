#include "opponent/strong_level.h"

#include "notation/fen.h"
#include "rules/coordinate_move.h"
#include "strong_search/search.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ss = korvane::strong_search;

std::optional<ss::Position> strongPositionOf(const cgBoard& board, int startHalfMoveClock) {
    cgBoard replay = board.duplicate();
    replay.revertToStart();
    std::optional<ss::Position> position =
        ss::Position::fromFen(writeFen(replay, startHalfMoveClock));
    if (!position) {
        return std::nullopt;
    }
    for (const cgSimpleMove& record : board.moves) {
        cgSimpleMove m                     = record;
        const std::string text             = coordinateText(replay, m);
        const std::optional<ss::Move> move = position->parseMove(text);
        if (!move) {
            return std::nullopt;
        }
        position->makeMove(*move);
        replay.move(m);
    }
    return position;
}

namespace {

// Idle searchers by level: taken for a search and given back after it.
struct SearcherPool {
    std::mutex mutex;
    std::vector<std::pair<int, std::unique_ptr<ss::Searcher>>> idle;

    std::unique_ptr<ss::Searcher> take(int level) {
        {
            std::lock_guard lock(mutex);
            for (auto it = idle.begin(); it != idle.end(); ++it) {
                if (it->first == level) {
                    std::unique_ptr<ss::Searcher> s = std::move(it->second);
                    idle.erase(it);
                    return s;
                }
            }
        }
        auto s = std::make_unique<ss::Searcher>(strongLevelSettings(level).hashMegabytes);
        s->setThreads(strongLevelSettings(level).threads);
        return s;
    }
    void give(int level, std::unique_ptr<ss::Searcher> s) {
        std::lock_guard lock(mutex);
        if (idle.size() < 4) {
            idle.emplace_back(level, std::move(s));
        }
    }
};

SearcherPool& pool() {
    static SearcherPool shared;
    return shared;
}

}  // namespace

int levelIndexOf(const cgLevel& level) {
    for (std::size_t i = 0; i < levelTable.size(); ++i) {
        if (levelTable[i].figure == level.figure && levelTable[i].engine == level.engine) {
            return minLevel + static_cast<int>(i);
        }
    }
    return maxLevel;
}

cgStrongLevelPlayer::cgStrongLevelPlayer(int level) : _level(levelFromStored(level)) {}

cgStrongLevelPlayer::~cgStrongLevelPlayer() = default;

void cgStrongLevelPlayer::stop() {
    std::lock_guard lock(_mutex);
    _stopped = true;
    if (_running != nullptr) {
        _running->stop();
    }
}

cgMoveList
cgStrongLevelPlayer::search(const cgBoard& board,
                            const std::optional<Clock>& clock,
                            const std::optional<std::chrono::steady_clock::time_point>& deadline,
                            const cgProgressCallback& progress) {
    const std::optional<ss::Position> position = strongPositionOf(board);
    if (!position) {
        return {};
    }
    const cgStrongLevelSettings settings = strongLevelSettings(_level);
    ss::SearchLimits limits;
    limits.depth     = settings.maxDepth;
    limits.nodes     = settings.maxNodes;
    long long budget = settings.budgetMs;
    if (clock) {
        limits.clock     = true;
        limits.timeLeft  = clock->timeLeftMs;
        limits.increment = clock->incrementMs;
        limits.movesToGo = clock->movesToGo;
        budget           = 0;
    }
    if (settings.maxMoveMs > 0) {
        budget = budget > 0 ? std::min(budget, settings.maxMoveMs) : 0;
        if (clock) {
            limits.timeLeft = std::min(limits.timeLeft, settings.maxMoveMs * 10);
        }
    }
    if (deadline) {
        const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   *deadline - std::chrono::steady_clock::now())
                                   .count();
        budget = std::max(1LL, budget > 0 ? std::min(budget, left) : left);
    }
    limits.moveTime = budget;
    const long long expected =
        budget > 0 ? budget : std::max(1LL, limits.timeLeft / 30 + limits.increment);
    std::unique_ptr<ss::Searcher> searcher = pool().take(_level);
    {
        std::lock_guard lock(_mutex);
        _running = searcher.get();
        if (_stopped) {
            searcher->stop();  // kept by the searcher: its search answers at once
        }
    }
    const ss::SearchResult result =
        searcher->search(*position, limits, [&](const ss::SearchProgress& p) {
            if (progress) {
                progress(std::clamp(static_cast<float>(p.timeMs) / static_cast<float>(expected),
                                    0.01f, 0.99f));
            }
        });
    {
        std::lock_guard lock(_mutex);
        _running = nullptr;
    }
    searcher->resetStop();
    pool().give(_level, std::move(searcher));
    if (progress) {
        progress(1.0f);
    }
    if (result.best.isNone()) {
        return {};
    }
    cgBoard probe                      = board.duplicate();
    std::string text                   = ss::moveText(result.best);
    std::optional<cgSimpleMove> played = findCoordinateMove(probe, text);
    if (!played && text.size() == 5) {
        // A board that promotes to a queen only takes the queen for any promotion.
        played = findCoordinateMove(probe, text.substr(0, 4) + "q");
    }
    if (!played) {
        return {};
    }
    return cgMoveList{*played};
}
