/*
 * Finds a level's move in two steps: a search that ranks one side's moves, then a seeded draw of
 * an index into that ranking. The search goes to the strong player, the first engine or the
 * second, with the first engine standing in when the second one's answer cannot be used. Except
 * for the strong player's answer, the list is cut to the root moves asked for before
 * guardLevelMoves sees it. Stops, deadlines and node caps meet in atomics polled while a search
 * runs, and a mutex guards the pointer to the running second engine.
 */
#include "opponent/level_play.h"

#include "notation/fen.h"
#include "opponent/fast_search.h"
#include "opponent/level_guard.h"
#include "opponent/repetition.h"
#include "rules/coordinate_move.h"
#include "rules/diagnostic_log.h"
#include "second_engine/chess_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace ve = Vantor::Chess::Engine;

namespace {

// splitmix64: a small, well-mixed generator, so that one seed gives one choice everywhere.
std::uint64_t nextRandom(std::uint64_t& state) {
    // The caller's state moves on at each call, so the two draws chooseLevelMove may make from one
    // seed are different numbers.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z               = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z               = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

cgMoveList movesNear(const cgMoveList& ranked, int spill) {
    cgMoveList near;
    if (ranked.empty()) {
        return near;
    }
    // Scores are from white's side, so black's best is the lowest: the distance is taken without
    // sign, in 64 bits so that it cannot overflow. With best -120 and spill 24, -97 stays and -96
    // goes. A spill below 1 would drop even the first entry.
    const std::int64_t best = ranked.front().val;
    for (const cgSimpleMove& m : ranked) {
        if (std::llabs(static_cast<std::int64_t>(m.val) - best) < spill) {
            near.push_back(m);
        }
    }
    return near;
}

std::size_t chooseLevelMove(const cgLevel& level,
                            const cgMoveList& ranked,
                            std::size_t gamePly,
                            std::uint64_t seed,
                            bool earlyVariety) {
    // An empty list gives 0 too, so a caller has to test for that before indexing.
    if (ranked.size() <= 1 || level.engine != cgLevelEngine::First) {
        return 0;
    }
    std::uint64_t state = seed;
    if (gamePly <= 9 && !earlyVariety) {
        return 0;
    }
    // A level with a temperature never reaches the near-best or weaker-move choices below, since
    // this block returns on every path.
    if (level.strayTemperature > 0) {
        // A move d below the best weighs exp(-d / T); the weights are summed in doubles
        // and one uniform draw picks a move, so the same seed gives the same move.
        const double t    = static_cast<double>(level.strayTemperature);
        const double best = static_cast<double>(ranked.front().val);
        std::vector<double> weights(ranked.size());
        double total = 0;
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            // The cap of 50 T keeps the weight of a hopeless move, such as one that loses to a
            // mate, tiny but above zero.
            const double d = std::min(std::fabs(best - static_cast<double>(ranked[i].val)), 50 * t);
            weights[i]     = std::exp(-d / t);
            total += weights[i];
        }
        // The top 53 bits scaled by 2^-53 give a fraction in [0, 1). With T = 100 and moves 0 and
        // 100 below the best, the weights are 1 and 0.368; a fraction of 0.8 makes the draw 1.094,
        // which is 0.094 after the first move and negative after the second, so index 1 is played.
        double draw = static_cast<double>(nextRandom(state) >> 11) * 0x1.0p-53 * total;
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            draw -= weights[i];
            if (draw < 0) {
                return i;
            }
        }
        // Rounding in the subtractions can leave the draw at or just above zero after the last
        // move; the best move is then played.
        return 0;
    }
    if (gamePly <= 9) {
        // The best move is at distance 0, so the count is at least 1 and the modulo is valid.
        const std::size_t near = movesNear(ranked, 24).size();
        return static_cast<std::size_t>(nextRandom(state) % near);
    }
    // At 15 percent, remainders 0 to 14 go on to a weaker move and 15 to 99 keep the best.
    if (level.weakerMovePercent <= 0
        || nextRandom(state) % 100 >= static_cast<std::uint64_t>(level.weakerMovePercent)) {
        return 0;
    }
    const std::size_t others = ranked.size() - 1;
    // At least two moves are left here, so the span is at least 1. With 30 moves and a span of 5
    // the index runs from 1 to 5; with a span of 0 it runs from 1 to 29.
    const std::size_t span   = level.weakerMoveSpan > 0
                                   ? std::min(others, static_cast<std::size_t>(level.weakerMoveSpan))
                                   : others;
    return 1 + static_cast<std::size_t>(nextRandom(state) % span);
}

namespace {

bool sameRootMove(const cgSimpleMove& a, const cgSimpleMove& b) {
    // The score is left out, so a move named by the caller matches the same move scored by a
    // search.
    return a.from == b.from && a.to == b.to && a.kind == b.kind
           && a.promotionKind() == b.promotionKind();
}

// The entries of `ranked` that `allowed` names, in ranked order (all when it names none).
cgMoveList restrictTo(cgMoveList ranked, const std::vector<cgSimpleMove>& allowed) {
    if (allowed.empty()) {
        return ranked;
    }
    std::erase_if(ranked, [&](const cgSimpleMove& m) {
        return std::none_of(allowed.begin(), allowed.end(),
                            [&](const cgSimpleMove& a) { return sameRootMove(a, m); });
    });
    return ranked;
}

}  // namespace

std::chrono::milliseconds clockShare(long long left, long long increment, long long movesToGo) {
    // A negative clock counts as 0, and the upper bound keeps the sums below from overflowing.
    left                 = std::clamp(left, 0LL, 1000000000LL);
    increment            = std::clamp(increment, 0LL, 1000000000LL);
    const long long togo = movesToGo > 0 ? std::min(movesToGo, 1000LL) : 25;
    long long share      = left / (togo + 1) + increment * 3 / 4;
    // With 60000 ms left, 1000 ms increment and no move count, the share is 2307 + 750 = 3057 ms,
    // well under the cap of 19990. With 1000 ms left and 2000 ms increment, 1538 is cut to 323.
    share                = std::min(share, std::max(0LL, left - 30) / 3);
    return std::chrono::milliseconds(std::max(1LL, share));
}

void cgLevelPlayer::_pauseAndCheck() {
    if (pausePoint) {
        pausePoint();
    }
    // fetch_add returns the count before this step, so the interval is added once more to include
    // it.
    const std::uint64_t nodes =
        _pausedNodes.fetch_add(cgFastSearch::pauseInterval, std::memory_order_relaxed)
        + cgFastSearch::pauseInterval;
    const auto deadline = _deadlineTicks.load(std::memory_order_relaxed);
    if ((limits.nodes > 0 && nodes >= limits.nodes)
        || (deadline != std::chrono::steady_clock::duration::max().count()
            && std::chrono::steady_clock::now().time_since_epoch().count() >= deadline)) {
        // This runs on a searching thread and stop() locks _runningMutex, so that mutex must not
        // be held while an engine searches.
        stop();
    }
}

void cgLevelPlayer::setDeadline(std::chrono::steady_clock::time_point deadline) {
    _deadlineTicks.store(deadline.time_since_epoch().count(), std::memory_order_relaxed);
}

cgMoveList cgLevelPlayer::search(cgBoard board, bool asWhite, const cgProgressCallback& progress) {
    _report = {};
    _pausedNodes.store(0, std::memory_order_relaxed);
    // Without a deadline in the limits, one already given through setDeadline stays in force.
    if (limits.deadline) {
        setDeadline(*limits.deadline);
    }
    cgMoveList ranked;
    // The strong player gets the root moves and limits in its request. When the other side is to
    // move, a strong level falls through to the first engine.
    if (_strong && board.whiteTurnToMove() == asWhite) {
        return _searchStrong(board, progress);
    }
    if (limits.mateIn > 0) {
        // A mate in 2 is searched 4 plies deep; a mate in 5 would need 10 and is held to 6.
        const int plies = std::clamp(2 * limits.mateIn, 1, mateSearchMaxPlies);
        const auto d    = static_cast<std::uint8_t>(plies);
        ranked          = _searchFirst(board, asWhite, {d, d}, plies, progress);
    } else if (_level.engine == cgLevelEngine::Second) {
        ranked = _searchSecond(board.duplicate(), asWhite, progress);
    } else {
        ranked = _searchFirst(board, asWhite, _level.depths, 4, progress);
    }
    ranked = restrictTo(std::move(ranked), limits.searchMoves);
    if (ranked.empty() && !limits.searchMoves.empty()) {
        // The second engine's answer is not among the moves asked for: the first engine's
        // ranking of them.
        ranked = restrictTo(_searchFirst(board, asWhite, _level.depths, 4, {}), limits.searchMoves);
        if (ranked.empty()) {
            // Only under-promotions, which the searches do not rank: the moves as named.
            ranked = limits.searchMoves;
        }
    }
    if (ranked.empty()) {
        return ranked;
    }
    // The guard keeps a list whole when every move in it draws, so a lone drawing move would pass;
    // alternatives have to be fetched before it runs.
    if (ranked.size() == 1 && _level.engine == cgLevelEngine::Second && limits.mateIn <= 0
        && throwsAwayWin(board, asWhite, ranked.front(), limits.startHalfMoveClock)) {
        // A single answer that draws a won game: the first engine's ranking instead, for the
        // guard to choose from.
        if (log) {
            log("second engine answered " + coordinateText(board, ranked.front())
                + ", a draw while clearly ahead: choosing from the first engine's ranking");
        }
        ranked = restrictTo(_searchFirst(board, asWhite, _level.depths, 4, {}), limits.searchMoves);
    }
    cgMoveList guarded =
        guardLevelMoves(_level, board, asWhite, std::move(ranked), limits.startHalfMoveClock);
    if (guarded.size() == 1
        && std::llabs(guarded.front().val) >= cgEngine::KingCaptureScore - 1000) {
        _report.whiteScore = guarded.front().val;
    }
    return guarded;
}

cgMoveList cgLevelPlayer::_rankFirst(const cgBoard& board,
                                     bool asWhite,
                                     cgSearchDepths depths,
                                     int endgameDepth,
                                     bool stoppable,
                                     const cgProgressCallback& progress) {
    cgEngine engine(depths.weak, depths.strong);
    engine.searchDepthEndGame = static_cast<std::uint8_t>(endgameDepth);
    engine.searchThreads      = searchThreads != 0 ? searchThreads : _level.searchThreads;
    engine.threadStartHook    = threadStartHook;
    // The unstoppable run gets only the caller's pause point, so no stop, deadline or node cap can
    // leave it without a ranking.
    if (stoppable) {
        engine.pausePoint = [this] { _pauseAndCheck(); };
        engine.stop       = &_stopFlag;
    } else {
        engine.pausePoint = pausePoint;
    }
    cgMoveList result;
    // The list is read right after this call, which relies on makeMove running the callback before
    // it returns.
    engine.makeMove(
        board.duplicate(), asWhite, [&](cgMoveList list) { result = std::move(list); }, progress);
    _report.nodes += engine.nodesSearched;
    // A ranking cut short is dropped, though its nodes are already counted in the report.
    if (engine.stopped) {
        _report.stopped = true;
        return {};
    }
    return result;
}

cgMoveList cgLevelPlayer::_searchFirst(const cgBoard& board,
                                       bool asWhite,
                                       cgSearchDepths depths,
                                       int endgameDepth,
                                       const cgProgressCallback& progress) {
    if (limits.depth > 0) {
        // Clamping comes before the narrowing cast; otherwise a depth of 300 would wrap to 44.
        const auto cap = static_cast<std::uint8_t>(std::clamp(limits.depth, 1, 255));
        depths         = {std::min(depths.weak, cap), std::min(depths.strong, cap)};
        endgameDepth   = std::min<int>(endgameDepth, cap);
    }
    // A depth-1 ranking first, cheap and never cut short, so that a stop always has an
    // answer; then the level's own search, deepened ply by ply when limits are set.
    const auto shallow = [](std::uint8_t d) { return std::min<std::uint8_t>(d, 1); };
    cgMoveList best    = _rankFirst(
           board, asWhite, {shallow(depths.weak), shallow(depths.strong)}, std::min(endgameDepth, 1),
           false, depths.strong <= 1 && endgameDepth <= 1 ? progress : cgProgressCallback{});
    _report.depth     = 1;
    const int deepest = std::max({int{depths.weak}, int{depths.strong}, endgameDepth});
    // With a deepest ply of 4, a search without limits makes one pass at 4 and a limited one
    // passes at 2, 3 and 4. With a deepest ply of 1 the loop does not run, as the ranking above is
    // already the answer.
    for (int d = limits.any() ? 2 : std::max(2, deepest);
         d <= deepest && !best.empty() && !_stopRaised(); ++d) {
        const auto cap = static_cast<std::uint8_t>(d);
        cgMoveList ranked =
            _rankFirst(board, asWhite, {std::min(depths.weak, cap), std::min(depths.strong, cap)},
                       std::min(endgameDepth, d), true, progress);
        // An empty list means the pass was cut short, so the previous pass's ranking stands.
        if (ranked.empty()) {
            break;
        }
        best          = std::move(ranked);
        _report.depth = std::min<int>(d, depths.strong);
    }
    if (!best.empty()) {
        _report.whiteScore = best.front().val;
    }
    return best;
}

cgMoveList
cgLevelPlayer::_searchSecond(cgBoard board, bool asWhite, const cgProgressCallback& progress) {
    if (board.whiteTurnToMove() != asWhite || board.findStrictLegalMoves(asWhite).empty()) {
        // The second engine answers for the side to move only; no move, no answer.
        return board.whiteTurnToMove() != asWhite
                   ? _searchFirst(board, asWhite, _level.depths, 4, progress)
                   : cgMoveList{};
    }
    // The first root move that returns to a position of the game: the engine scores it as a
    // draw.
    std::string repetition;
    {
        const cgPositionHistory history(board);
        // revisits() plays and takes back each move on this board, so the board ends the loop as
        // it began.
        for (const cgSimpleMove& m : board.findStrictLegalMoves(asWhite)) {
            if (history.revisits(board, m)) {
                repetition = coordinateText(board, m);
                break;
            }
        }
    }
    writeDiagnostic("engine making move");
    auto engine = std::make_unique<ve::ChessEngine>(true);
    engine->random.seed(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
    engine->builtInBook.ob_random.seed(static_cast<std::uint32_t>((seed >> 16) ^ 0x5bd1e995u));
    engine->queenPromotionsOnly = true;
    engine->nodeLimit           = _level.secondEngineNodes;
    if (limits.nodes > 0) {
        // The bound keeps a huge unsigned cap positive once it is signed. A level limit of 0 or
        // less counts as none, so the caller's cap then applies alone.
        const auto cap = static_cast<long long>(std::min<std::uint64_t>(limits.nodes, 1ull << 62));
        engine->nodeLimit = engine->nodeLimit > 0 ? std::min(engine->nodeLimit, cap) : cap;
    }
    if (limits.deadline) {
        engine->deadline = *limits.deadline;
    }
    engine->pausePoint = [this] { _pauseAndCheck(); };
    int depth          = std::max(1, _level.secondEngineDepth);
    if (limits.depth > 0) {
        depth = std::min(depth, limits.depth);
    }
    engine->onIteration = [&](const ve::IterationReport& report) {
        _report.depth = report.depth;
        _report.nodes = static_cast<std::uint64_t>(std::max(0LL, report.nodes));
        // Centipawns for the side to move, as white's score with a pawn worth 1000.
        const std::int32_t own =
            static_cast<std::int32_t>(std::clamp(report.score, -100000, 100000)) * 10;
        _report.whiteScore = asWhite ? own : -own;
        if (progress) {
            progress(std::min(1.0f, static_cast<float>(report.depth) / static_cast<float>(depth)));
        }
    };
    {
        // Setting the pointer and reading _stopped under one lock means a stop is either seen here
        // or finds the engine in _running; none falls in between.
        std::lock_guard lock(_runningMutex);
        _running = engine.get();
        if (_stopped) {
            engine->Stop();  // the stop stays set, so the search ends at its first node
        }
    }
    const std::string answer = engine->GetNextMove(writeFen(board), repetition, depth);
    _report.nodes            = static_cast<std::uint64_t>(std::max(0LL, engine->nodes));
    {
        std::lock_guard lock(_runningMutex);
        // Cleared under the lock before the engine is destroyed on return, so stop() cannot call
        // into a dead object.
        _running        = nullptr;
        _report.stopped = _stopped || _report.stopped;
    }
    if (progress) {
        progress(1.0f);
    }
    if (std::optional<cgSimpleMove> m = findCoordinateMove(board, answer)) {
        return cgMoveList{*m};
    }
    if (log) {
        log("second engine answered '" + answer
            + "', which the board cannot play: playing the first engine's best move");
    }
    // Progress has already reached 1, so the replacement search reports none.
    return _searchFirst(board, asWhite, _level.depths, 4, {});
}

cgMoveList cgLevelPlayer::_searchStrong(const cgBoard& board, const cgProgressCallback& progress) {
    cgStrongLevelPlayer::Request request;
    request.deadline           = limits.deadline;
    request.nodes              = limits.nodes;
    request.depth              = limits.depth;
    request.mateIn             = limits.mateIn;
    request.searchMoves        = limits.searchMoves;
    // Deepening without a deadline goes on until stopWhen says so, which lets a ponder search wait
    // for its clock.
    request.untilStopped       = limits.deepen && !limits.deadline;
    request.startHalfMoveClock = limits.startHalfMoveClock;
    // A deadline set while the search runs (a ponder hit) ends it there.
    request.stopWhen = [this] {
        const auto deadline = _deadlineTicks.load(std::memory_order_relaxed);
        return _stopRaised()
               || (deadline != std::chrono::steady_clock::duration::max().count()
                   && std::chrono::steady_clock::now().time_since_epoch().count() >= deadline);
    };
    cgStrongLevelPlayer::Answer answer = _strong->search(board, request, progress);
    _report.depth                      = answer.depth;
    _report.nodes                      = answer.nodes;
    _report.whiteScore                 = answer.whiteScore;
    _report.stopped                    = _stopRaised();
    return answer.moves;
}

void cgLevelPlayer::stop() {
    if (_strong) {
        _strong->stop();
    }
    // The atomic is for searches that poll without a lock, _stopped for the handover in
    // _searchSecond. Neither is lowered again, so later searches on this player are cut short too.
    _stopFlag.store(true, std::memory_order_relaxed);
    std::lock_guard lock(_runningMutex);
    _stopped = true;
    if (_running != nullptr) {
        _running->Stop();
    }
}
