#include "opponent/level_play.h"

#include "notation/fen.h"
#include "opponent/repetition.h"
#include "rules/coordinate_move.h"
#include "rules/diagnostic_log.h"
#include "second_engine/chess_engine.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace ve = Vantor::Chess::Engine;

namespace {

// splitmix64: a small, well-mixed generator, so that one seed gives one choice everywhere.
std::uint64_t nextRandom(std::uint64_t& state) {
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
    if (ranked.size() <= 1 || level.engine != cgLevelEngine::First) {
        return 0;
    }
    std::uint64_t state = seed;
    if (gamePly <= 9) {
        if (!earlyVariety) {
            return 0;
        }
        const std::size_t near = movesNear(ranked, 24).size();
        return static_cast<std::size_t>(nextRandom(state) % near);
    }
    if (level.weakerMovePercent <= 0
        || nextRandom(state) % 100 >= static_cast<std::uint64_t>(level.weakerMovePercent)) {
        return 0;
    }
    const std::size_t others = ranked.size() - 1;
    const std::size_t span   = level.weakerMoveSpan > 0
                                   ? std::min(others, static_cast<std::size_t>(level.weakerMoveSpan))
                                   : others;
    return 1 + static_cast<std::size_t>(nextRandom(state) % span);
}

cgMoveList cgLevelPlayer::search(cgBoard board, bool asWhite, const cgProgressCallback& progress) {
    if (_strong && board.whiteTurnToMove() == asWhite) {
        return _strong->search(board, std::nullopt, std::nullopt, progress);
    }
    if (_level.engine == cgLevelEngine::Second) {
        return _searchSecond(std::move(board), asWhite, progress);
    }
    return _searchFirst(std::move(board), asWhite, _level.depths, progress);
}

cgMoveList cgLevelPlayer::_searchFirst(cgBoard board,
                                       bool asWhite,
                                       cgSearchDepths depths,
                                       const cgProgressCallback& progress) {
    cgEngine engine(depths.weak, depths.strong);
    engine.searchThreads   = searchThreads != 0 ? searchThreads : _level.searchThreads;
    engine.threadStartHook = threadStartHook;
    engine.pausePoint      = pausePoint;
    cgMoveList result;
    engine.makeMove(
        std::move(board), asWhite, [&](cgMoveList list) { result = std::move(list); }, progress);
    return result;
}

cgMoveList
cgLevelPlayer::_searchSecond(cgBoard board, bool asWhite, const cgProgressCallback& progress) {
    if (board.whiteTurnToMove() != asWhite || board.findStrictLegalMoves(asWhite).empty()) {
        // The second engine answers for the side to move only; no move, no answer.
        return board.whiteTurnToMove() != asWhite
                   ? _searchFirst(std::move(board), asWhite, _level.depths, progress)
                   : cgMoveList{};
    }
    // The first root move that returns to a position of the game: the engine scores it as a
    // draw.
    std::string repetition;
    {
        const cgPositionHistory history(board);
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
    engine->pausePoint          = pausePoint;
    const int depth             = std::max(1, _level.secondEngineDepth);
    if (progress) {
        engine->onIteration = [&](const ve::IterationReport& report) {
            progress(std::min(1.0f, static_cast<float>(report.depth) / static_cast<float>(depth)));
        };
    }
    {
        std::lock_guard lock(_runningMutex);
        _running = engine.get();
        if (_stopped) {
            engine->Stop();  // the stop stays set, so the search ends at its first node
        }
    }
    const std::string answer = engine->GetNextMove(writeFen(board), repetition, depth);
    {
        std::lock_guard lock(_runningMutex);
        _running = nullptr;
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
    return _searchFirst(std::move(board), asWhite, _level.depths, {});
}

void cgLevelPlayer::stop() {
    if (_strong) {
        _strong->stop();
    }
    std::lock_guard lock(_runningMutex);
    _stopped = true;
    if (_running != nullptr) {
        _running->Stop();
    }
}
