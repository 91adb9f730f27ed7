#include "opponent/level_play.h"

#include "opponent/level_position.h"
#include "opponent/repetition.h"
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

// Whether the king of a side still stands unmoved on `kingSquare` with an unmoved rook of
// its start list on `rookSquare`: the castling right the second engine is told about.
bool castlingRight(const cgBoard& b, bool white, int kingSquare, int rookSquare) {
    const int sign                    = white ? 1 : -1;
    const cgBoard::Counter kingMoves  = white ? b._whiteKingMoves : b._blackKingMoves;
    const auto& rooksStart            = white ? b._whiteRooksStart : b._blackRooksStart;
    const cgBoard::Counter leftMoves  = white ? b._whiteLeftRookMoves : b._blackLeftRookMoves;
    const cgBoard::Counter rightMoves = white ? b._whiteRightRookMoves : b._blackRightRookMoves;
    if (kingMoves != 0 || b.squares[static_cast<std::size_t>(kingSquare)] != 6 * sign
        || b.squares[static_cast<std::size_t>(rookSquare)] != 2 * sign) {
        return false;
    }
    for (std::size_t i = 0; i < rooksStart.size() && i < 2; ++i) {
        if (rooksStart[i] == rookSquare) {
            return (i == 0 ? leftMoves : rightMoves) == 0;
        }
    }
    return false;
}

// Half-moves since the last capture or pawn move, read back through the history.
int quietHalfMoves(const cgBoard& board) {
    cgBoard walk = board.duplicate();
    int quiet    = 0;
    while (!walk.moves.empty() && quiet < 100) {
        const cgSimpleMove last = walk.moves.back();
        walk.revert();
        const bool pawn = last.from < walk.squares.size() && std::abs(walk.squares[last.from]) == 1;
        if (pawn || last.capturedType != 0) {
            break;
        }
        ++quiet;
    }
    return quiet;
}

// The board's position as FEN text for the second engine. The full-move number counts the
// game's history, which starts at the standard position.
std::string fenOf(const cgBoard& board) {
    ve::MailboxBoard m;
    for (std::size_t s = 0; s < 64; ++s) {
        const int code = board.squares[s];
        if (code == 0) {
            m.color[s] = ve::EMPTY;
            m.piece[s] = ve::EMPTY;
            continue;
        }
        static constexpr int kinds[7] = {ve::EMPTY,  ve::PAWN,  ve::ROOK, ve::KNIGHT,
                                         ve::BISHOP, ve::QUEEN, ve::KING};
        m.color[s]                    = code > 0 ? ve::LIGHT : ve::DARK;
        m.piece[s]                    = kinds[std::abs(code)];
    }
    const bool white = board.whiteTurnToMove();
    m.side           = white ? ve::LIGHT : ve::DARK;
    m.xside          = white ? ve::DARK : ve::LIGHT;
    m.castle =
        (castlingRight(board, true, 60, 63) ? 1 : 0) | (castlingRight(board, true, 60, 56) ? 2 : 0)
        | (castlingRight(board, false, 4, 7) ? 4 : 0) | (castlingRight(board, false, 4, 0) ? 8 : 0);
    m.ep = -1;
    if (!board.moves.empty()) {
        const cgSimpleMove& last = board.moves.back();
        if (last.to < 64 && std::abs(board.squares[last.to]) == 1
            && std::abs(int{last.from} - int{last.to}) == 16) {
            m.ep = (int{last.from} + int{last.to}) / 2;
        }
    }
    m.fifty = quietHalfMoves(board);
    m.moves = 1 + static_cast<int>(board.moves.size() / 2);
    m.refreshOccupancy();
    return m.ToFEN();
}

}  // namespace

std::optional<cgSimpleMove> boardMoveOf(cgBoard& board, std::string_view text) {
    if (text.size() != 4 && text.size() != 5) {
        return std::nullopt;
    }
    for (const cgSimpleMove& m : board.findStrictLegalMoves(board.whiteTurnToMove())) {
        if (m.from >= board.SquareNames.size() || m.to >= board.SquareNames.size()) {
            continue;
        }
        const std::string own = levelMoveText(board, m);
        // The board promotes to a queen only: "e7e8q" and "e7e8" name its promotion.
        if (text == own || (own.size() == 5 && text == own.substr(0, 4))) {
            return m;
        }
    }
    return std::nullopt;
}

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
    engine.searchThreads = searchThreads != 0 ? searchThreads : _level.searchThreads;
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
                repetition = levelMoveText(board, m);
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
    const int depth             = std::max(1, _level.secondEngineDepth);
    if (progress) {
        engine->onIteration = [&](const ve::IterationReport& report) {
            progress(std::min(1.0f, static_cast<float>(report.depth) / static_cast<float>(depth)));
        };
    }
    {
        std::lock_guard lock(_runningMutex);
        _running = engine.get();
    }
    const std::string answer = engine->GetNextMove(fenOf(board), repetition, depth);
    {
        std::lock_guard lock(_runningMutex);
        _running = nullptr;
    }
    if (progress) {
        progress(1.0f);
    }
    if (std::optional<cgSimpleMove> m = boardMoveOf(board, answer)) {
        return cgMoveList{*m};
    }
    if (log) {
        log("second engine answered '" + answer
            + "', which the board cannot play: playing the first engine's best move");
    }
    return _searchFirst(std::move(board), asWhite, _level.depths, {});
}

void cgLevelPlayer::stop() {
    std::lock_guard lock(_runningMutex);
    if (_running != nullptr) {
        _running->Stop();
    }
}
