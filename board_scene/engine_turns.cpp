#include "board_scene/engine_turns.h"

#include "board_scene/board_presentation.h"
#include "board_scene/chess_board_script.h"
#include "board_scene/piece_handling.h"
#include "opponent/level_guard.h"
#include "opponent/level_play.h"
#include "opponent/stepped_level.h"
#include "platform/app.h"
#include "platform/cpu_cores.h"
#include "platform/engine.h"
#include "platform/frame_gate.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/thread_priority.h"
#include "rules/diagnostic_log.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace korvane::board {

namespace {

// Runs a search routine handed over by the engine one step per frame.
class SteppedSearch : public platform::Routine {
public:
    explicit SteppedSearch(std::unique_ptr<cgSteppedRoutine> routine)
        : _routine(std::move(routine)) {}
    bool advance() override { return _routine->advance(); }

private:
    std::unique_ptr<cgSteppedRoutine> _routine;
};

// Runs a whole search in one step.
class OneStepSearch : public platform::Routine {
public:
    explicit OneStepSearch(std::function<void()> run) : _run(std::move(run)) {}
    bool advance() override {
        if (_run) {
            auto run = std::move(_run);
            _run     = nullptr;
            run();
        }
        return false;
    }

private:
    std::function<void()> _run;
};

// Threads a search uses when the scene does not say: every core the program may use but
// one, so the frame loop (and a software renderer) keeps a core while the computer thinks.
unsigned searchThreadsBesideTheFrame() {
    const unsigned cores = platform::usableCores();
    return cores > 1 ? cores - 1 : 1;
}

}  // namespace

void EngineTurns::setLevel(const cgLevel& level) {
    _level            = level;
    searchDepthWeak   = level.depths.weak;
    searchDepthStrong = level.depths.strong;
}

void EngineTurns::newEngine() {
    _engine = std::make_unique<cgEngine>(searchDepthWeak, searchDepthStrong);
    _engineRequests.cancelAll();
}

std::uint64_t EngineTurns::MakeEngineMove(cgBoard board, bool moveAsWhiteP, MoveCallback callback) {
    if (platform::GameObject* bar = _board.views().engineProgressBar) {
        // The bar starts empty for every search and fills as its root moves are done.
        const platform::Vec3 scale = bar->localScale();
        bar->setLocalScale({0, scale.y, scale.z});
    }
    const game::Game& game = _board.game();
    const std::size_t ply  = game.plies();

    // Every request searches on an engine object of its own with the game's level, so two
    // outstanding requests (a hint and a reply) never share the fields of one search.
    cgLevel playing = _level;
    playing.depths  = {_engine ? _engine->searchDepthWeak : searchDepthWeak,
                      _engine ? _engine->searchDepthStrong : searchDepthStrong};

    if (!useMultiThreading && playing.engine == cgLevelEngine::First) {
        // With a clock the stepped search deepens ply by ply and answers with the deepest
        // ranking it finished within the computer's share of its time, as on a worker.
        std::optional<std::chrono::steady_clock::time_point> deadline;
        if (const game::GameClock& c = game.clock(); c.enabled()) {
            deadline = std::chrono::steady_clock::now()
                       + clockShare(c.remainingMs(moveAsWhiteP), c.control().incrementMs, 0);
        }
        return _engineRequests.startHere(
            ply, std::move(callback),
            [this, &playing, &board, &game, moveAsWhiteP,
             deadline](const EngineRequests::Reports& reports) {
                // The level's guard (mate at once, no won game drawn) as on a worker.
                auto guarded = [answer = reports.answer, level = playing,
                                position = board.duplicate(), moveAsWhiteP,
                                clock    = game.startHalfMoveClock()](cgMoveList moves) mutable {
                    answer(guardLevelMoves(level, position, moveAsWhiteP, std::move(moves), clock));
                };
                _board.startRoutine(std::make_unique<SteppedSearch>(
                    cgSteppedLevelSearch(playing.depths, 4, std::move(board), moveAsWhiteP,
                                         deadline, std::move(guarded), reports.progress)));
            });
    }

    auto player           = std::make_shared<cgLevelPlayer>(playing);
    player->searchThreads = engineSearchThreads != 0
                                ? engineSearchThreads
                                : std::min(playing.searchThreads, searchThreadsBesideTheFrame());
    player->seed          = static_cast<std::uint64_t>(_board.random().range(0, 1 << 30));
    player->limits.startHalfMoveClock = game.startHalfMoveClock();
    // With a clock, the search answers within its share of the computer's time.
    if (const game::GameClock& c = game.clock(); c.enabled()) {
        player->limits.deadline =
            std::chrono::steady_clock::now()
            + clockShare(c.remainingMs(moveAsWhiteP), c.control().incrementMs, 0);
    }
    player->log = [](const std::string& line) { writeDiagnostic(line); };
    // Searches run below the frame loop, so a thinking computer never makes it stutter.
    player->threadStartHook = platform::lowerThisThreadPriority;
    // On few cores the search also steps aside while a frame is drawn (see frame_gate.h);
    // with more, it has cores of its own and would only lose time.
    if (platform::usableCores() <= 3) {
        player->pausePoint = platform::waitWhileDrawing;
    }
    auto search = [player, board = std::move(board),
                   moveAsWhiteP](const EngineRequests::Reports& reports) mutable {
        cgMoveList moves = player->search(std::move(board), moveAsWhiteP, reports.progress);
        // No legal move, no answer: the game's end was decided after the last move.
        if (!moves.empty()) {
            reports.answer(std::move(moves));
        }
    };
    if (useMultiThreading) {
        return _engineRequests.startOnWorker(
            _board.workers(), ply, std::move(callback),
            [search = std::move(search)](const EngineRequests::Reports& reports) mutable {
                platform::lowerThisThreadPriority();
                search(reports);
            },
            [player] { player->stop(); });
    }
    // The second engine searches inside one frame when threads are off.
    return _engineRequests.startHere(
        ply, std::move(callback), [this, &search](const EngineRequests::Reports& reports) {
            _board.startRoutine(std::make_unique<OneStepSearch>(
                [search = std::move(search), reports]() mutable { search(reports); }));
        });
}

void EngineTurns::requestReplyIfDue() {
    const game::Game& game = _board.game();
    if (game.over() || _board.playerCanMove() || _board.online()) {
        return;
    }
    _requestMove();
}

void EngineTurns::_requestMove() {
    const game::Game& game = _board.game();
    if (_outside) {
        _requestOutsideMove(game.whiteToMove());
        return;
    }
    MakeEngineMove(game.board().duplicate(), game.whiteToMove(),
                   [this](cgMoveList m) { _engineCallback(std::move(m)); });
}

void EngineTurns::_startCoroutine(std::unique_ptr<cgSteppedRoutine> routine) {
    _board.startRoutine(std::make_unique<SteppedSearch>(std::move(routine)));
}

void EngineTurns::makeAImove() {
    PieceHandling& pieces = _board.pieces();
    if (!pieces.moveAnimating()) {
        return;  // the second completion of a castling move
    }
    pieces.setMoveAnimating(false);
    const game::Game& game = _board.game();
    if (game.over() || _board.online()) {
        return;  // the game ended, or the server plays the other side
    }
    const bool oneEngine =
        _board.mode() == BoardMode::EngineVsPlayer || _board.mode() == BoardMode::PlayerVsEngine;
    if (_outside && oneEngine) {
        _requestOutsideMove(_board.mode() == BoardMode::EngineVsPlayer);
    } else if (_board.mode() == BoardMode::EngineVsPlayer) {
        MakeEngineMove(game.board().duplicate(), true,
                       [this](cgMoveList m) { _engineCallback(std::move(m)); });
    } else if (_board.mode() == BoardMode::PlayerVsEngine) {
        MakeEngineMove(game.board().duplicate(), false,
                       [this](cgMoveList m) { _engineCallback(std::move(m)); });
    }
}

cgMoveList EngineTurns::_findAllMovesNear(const cgMoveList& moves, int spill) {
    return movesNear(moves, spill);
}

void EngineTurns::_engineCallback(cgMoveList moves) {
    const game::Game& game = _board.game();
    if (_board.playerCanMove() || game.over()) {
        return;
    }
    while (!moves.empty()) {
        // The level's choice among its ranked moves, as korvane-uci makes it. A listed move is
        // played only as the game's own legal move with the same squares, so a stale or
        // malformed list can never put an impossible move on the board.
        const auto seed = static_cast<std::uint64_t>(_board.random().range(0, 1 << 30));
        const std::size_t index =
            chooseLevelMove(_level, moves, game.plies(), seed, randomizeEarlyEngineMoves);
        if (auto m = game.legalMove(moves[index])) {
            _board._makeMove(*m);
            return;
        }
        moves.erase(moves.begin() + static_cast<std::ptrdiff_t>(index));
    }
    _board._checkGameOver();
}

void EngineTurns::SuggestMove() {
    const game::Game& game = _board.game();
    if (!_board.playerCanMove() || game.over() || _board.online()) {
        return;
    }
    // One hint search per position: pressing the control again while it runs adds none.
    if (_engineRequests.outstanding(_hintRequest, game.plies())) {
        return;
    }
    _hintRequest =
        MakeEngineMove(game.board().duplicate(), game.whiteToMove(),
                       [this](cgMoveList moves) { _engineSuggestion(std::move(moves)); });
}

void EngineTurns::_engineSuggestion(cgMoveList moves) {
    if (!_board.playerCanMove()) {
        return;
    }
    while (!moves.empty()) {
        if (auto m = _board.game().legalMove(moves.front())) {
            _board._suggestMove(*m);
            return;
        }
        moves.erase(moves.begin());
    }
}

void EngineTurns::handOver() {
    _engineRequests.deliverAnswer(_board.game().plies());
    platform::GameObject* bar = _board.views().engineProgressBar;
    if (!bar) {
        return;
    }
    if (std::optional<float> value = _engineRequests.takeProgress()) {
        const platform::Vec3 scale = bar->localScale();
        bar->setLocalScale({*value, scale.y, scale.z});
    }
    _engineRequests.reapFinished();
}

void EngineTurns::stopAll() {
    // Leaving the scene drops every answer still on its way and waits for the searches.
    _engineRequests.cancelAll();
    _engineRequests.joinAll();
}

}  // namespace korvane::board
