/*
 * Lets the strong search answer for the board. search() rebuilds the game as a strong-search
 * position, turns the request and the level's settings into limits, borrows a searcher from a
 * shared pool, and translates the best move and its score back into the board's terms. While the
 * search runs, _running points at the borrowed searcher so that stop(), called from another
 * thread, can reach it; _mutex guards that pointer and _stopped. The searcher is unregistered
 * before it goes back to the pool, where another player may pick it up.
 */
#include "opponent/strong_level.h"

#include "notation/fen.h"
#include "rules/coordinate_move.h"
#include "strong_search/search.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ss = korvane::strong_search;

namespace {

// The strong levels play on from an even position rather than settle for a draw.
constexpr int STRONG_LEVEL_CONTEMPT = 20;

}  // namespace

std::optional<ss::Position> strongPositionOf(const cgBoard& board, int startHalfMoveClock) {
    // The game is replayed on a copy: the FEN is written at the first position, then board and
    // position take each move in step, since a move's text is read against the board it is played
    // on. One move that cannot be parsed voids the whole position.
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

    // Matched by level because table size and thread count are set when the searcher is built.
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
        // Built after the lock is released, so allocating the table keeps no other caller waiting.
        auto s = std::make_unique<ss::Searcher>(strongLevelSettings(level).hashMegabytes);
        s->setThreads(strongLevelSettings(level).threads);
        return s;
    }
    void give(int level, std::unique_ptr<ss::Searcher> s) {
        std::lock_guard lock(mutex);
        // The limit of four is shared by the levels; a searcher beyond it is destroyed when this
        // returns.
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

void cgStrongLevelPlayer::prepare(int level) {
    if (levelFromStored(level) != level || levelFor(level).engine != cgLevelEngine::Strong) {
        return;
    }
    // An idle searcher is simply taken and put back, so repeated calls build no second one.
    pool().give(level, pool().take(level));
}

void cgStrongLevelPlayer::stop() {
    std::lock_guard lock(_mutex);
    // Remembered for a search that has not yet registered its searcher; it would otherwise miss
    // this call.
    _stopped = true;
    if (_running != nullptr) {
        _running->stop();
    }
}

cgStrongLevelPlayer::Answer cgStrongLevelPlayer::search(const cgBoard& board,
                                                        const Request& request,
                                                        const cgProgressCallback& progress) {
    Answer answer;
    const std::optional<ss::Position> position =
        strongPositionOf(board, request.startHalfMoveClock);
    if (!position) {
        return answer;
    }
    const cgStrongLevelSettings settings = strongLevelSettings(_level);
    ss::SearchLimits limits;
    limits.depth = settings.maxDepth;
    if (request.depth > 0) {
        limits.depth = limits.depth > 0 ? std::min(limits.depth, request.depth) : request.depth;
    }
    limits.nodes = settings.maxNodes;
    // Zero means no cap, so a plain minimum would let it win: with 1000000 nodes requested, level
    // 8 keeps its 150000 and level 9, which has none, takes the request.
    if (request.nodes > 0) {
        limits.nodes = limits.nodes > 0 ? std::min(limits.nodes, request.nodes) : request.nodes;
    }
    limits.mate     = request.mateIn;
    limits.contempt = STRONG_LEVEL_CONTEMPT;
    for (const cgSimpleMove& m : request.searchMoves) {
        cgBoard probe = board.duplicate();
        if (const std::optional<ss::Move> move = position->parseMove(coordinateText(probe, m))) {
            limits.searchMoves.push_back(*move);
        }
    }
    limits.stopWhen    = request.stopWhen;
    long long expected = settings.budgetMs;
    if (request.untilStopped) {
        limits.infinite             = true;
        limits.infiniteEndsBySearch = true;
    } else if (request.deadline) {
        const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   *request.deadline - std::chrono::steady_clock::now())
                                   .count();
        // A deadline already past still gives 1 ms, as 0 reads as no move time below. With 3000 ms
        // left, new iterations stop being started after 2000.
        limits.moveTime     = std::max(1LL, left);
        limits.softMoveTime = limits.moveTime * 2 / 3;
        expected            = limits.moveTime;
    } else if (request.timeLeftMs) {
        limits.clock     = true;
        limits.timeLeft  = *request.timeLeftMs;
        limits.increment = request.incrementMs;
        limits.movesToGo = request.movesToGo;
        expected         = std::max(1LL, *request.timeLeftMs / 30 + request.incrementMs);
    } else if (request.depth <= 0 && request.nodes == 0 && request.mateIn == 0) {
        limits.moveTime = settings.budgetMs;
    }
    // For level 8's cap of 1000 ms, a deadline 5 s off becomes 1000 ms, while a clock of 300000 ms
    // is presented as 10000, a tenth of which is the cap.
    if (settings.maxMoveMs > 0 && !request.untilStopped) {
        limits.moveTime = limits.moveTime > 0 ? std::min(limits.moveTime, settings.maxMoveMs)
                                              : (limits.clock ? 0 : settings.maxMoveMs);
        if (limits.clock) {
            limits.timeLeft = std::min(limits.timeLeft, settings.maxMoveMs * 10);
        }
    }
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
        // Cleared before the reset and the return, so a late stop() can neither leave its mark on
        // an idle searcher nor end another player's search.
        std::lock_guard lock(_mutex);
        _running = nullptr;
    }
    searcher->resetStop();
    pool().give(_level, std::move(searcher));
    if (progress) {
        progress(1.0f);
    }
    answer.depth = result.depth;
    answer.nodes = result.nodes;
    if (result.best.isNone()) {
        return answer;
    }
    const int own = result.lines.front().score;
    // A centipawn score of 35 becomes 350 on the scale of 1000 to a pawn; a mate in 2 becomes
    // KingCaptureScore - 5.
    std::int64_t scaled =
        ss::isMateScore(own) ? (own > 0 ? cgEngine::KingCaptureScore - 1 - 2 * ss::mateInMoves(own)
                                        : 2 - 2 * ss::mateInMoves(own) - cgEngine::KingCaptureScore)
                             : 10LL * own;
    answer.whiteScore      = static_cast<std::int32_t>(board.whiteTurnToMove() ? scaled : -scaled);
    cgBoard probe          = board.duplicate();
    const std::string text = ss::moveText(result.best);
    std::optional<cgSimpleMove> played = findCoordinateMove(probe, text);
    if (played) {
        answer.moves.push_back(*played);
    }
    return answer;
}
