#include "board_scene/chess_board_script.h"
#include "opponent/level_guard.h"
#include "opponent/level_play.h"
#include "platform/app.h"
#include "platform/cpu_cores.h"
#include "platform/engine.h"
#include "platform/frame_gate.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/thread_priority.h"
#include "platform/ui.h"
#include "rules/coordinate_move.h"
#include "rules/diagnostic_log.h"
#include "scene_kit/translation.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace korvane::board {

namespace {

// Runs a search routine handed over by the engine one step per frame.
class SteppedSearch : public platform::Routine {
public:
    SteppedSearch(std::shared_ptr<cgEngine> engine, std::unique_ptr<cgSteppedRoutine> routine)
        : _engine(std::move(engine)), _routine(std::move(routine)) {}
    bool advance() override { return _routine->advance(); }

private:
    std::shared_ptr<cgEngine> _engine;  // the routine works on this engine's fields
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

std::uint64_t
cgChessBoardScript::MakeEngineMove(cgBoard board, bool moveAsWhiteP, MoveCallback callback) {
    if (_views.engineProgressBar) {
        // The bar starts empty for every search and fills as its root moves are done.
        const platform::Vec3 scale = _views.engineProgressBar->localScale();
        _views.engineProgressBar->setLocalScale({0, scale.y, scale.z});
    }
    const std::size_t ply = _game.plies();

    // Every request searches on an engine object of its own with the game's level, so two
    // outstanding requests (a hint and a reply) never share the fields of one search.
    cgLevel playing = _level;
    playing.depths  = {_engine ? _engine->searchDepthWeak : searchDepthWeak,
                      _engine ? _engine->searchDepthStrong : searchDepthStrong};

    if (!useMultiThreading && playing.engine == cgLevelEngine::First) {
        return _engineRequests.startHere(
            ply, std::move(callback),
            [this, &playing, &board, moveAsWhiteP](const EngineRequests::Reports& reports) {
                auto engine =
                    std::make_shared<cgEngine>(playing.depths.weak, playing.depths.strong);
                // The level's guard (mate at once, no won game drawn) as on a worker.
                auto guarded = [answer = reports.answer, level = playing,
                                position = board.duplicate(), moveAsWhiteP,
                                clock    = _game.startHalfMoveClock()](cgMoveList moves) mutable {
                    answer(guardLevelMoves(level, position, moveAsWhiteP, std::move(moves), clock));
                };
                engine->makeMoveMono(
                    [this, engine](std::unique_ptr<cgSteppedRoutine> routine) {
                        startRoutine(std::make_unique<SteppedSearch>(engine, std::move(routine)));
                    },
                    std::move(board), moveAsWhiteP, std::move(guarded), reports.progress);
            });
    }

    auto player                       = std::make_shared<cgLevelPlayer>(playing);
    player->searchThreads             = engineSearchThreads != 0
                                            ? engineSearchThreads
                                            : std::min(playing.searchThreads, searchThreadsBesideTheFrame());
    player->seed                      = static_cast<std::uint64_t>(random().range(0, 1 << 30));
    player->limits.startHalfMoveClock = _game.startHalfMoveClock();
    // With a clock, the search answers within its share of the computer's time.
    if (const game::GameClock& c = clock(); c.enabled()) {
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
            workers(), ply, std::move(callback),
            [search = std::move(search)](const EngineRequests::Reports& reports) mutable {
                platform::lowerThisThreadPriority();
                search(reports);
            },
            [player] { player->stop(); });
    }
    // The second engine searches inside one frame when threads are off.
    return _engineRequests.startHere(
        ply, std::move(callback), [this, &search](const EngineRequests::Reports& reports) {
            startRoutine(std::make_unique<OneStepSearch>(
                [search = std::move(search), reports]() mutable { search(reports); }));
        });
}

void cgChessBoardScript::_requestEngineReplyIfDue() {
    if (_game.over() || playerCanMove()) {
        return;
    }
    if (_outside) {
        _requestOutsideMove(_game.whiteToMove());
        return;
    }
    MakeEngineMove(_game.board().duplicate(), _game.whiteToMove(),
                   [this](cgMoveList m) { _engineCallback(std::move(m)); });
}

void cgChessBoardScript::_requestOutsideMove(bool white) {
    if (_views.engineProgressBar) {
        const platform::Vec3 scale = _views.engineProgressBar->localScale();
        _views.engineProgressBar->setLocalScale({0, scale.y, scale.z});
    }
    // The worker gets copies of the game and the clock, and the answer travels back beside
    // the (empty) move list under the same ticket, so a stale one is dropped like any other.
    auto result = std::make_shared<OutsideOpponent::Result>();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    auto search = [outside = _outside, game = _game, gameClock = clock(), result,
                   cancel](const EngineRequests::Reports& reports) {
        platform::lowerThisThreadPriority();
        *result = outside->think(game, gameClock, *cancel);
        reports.answer({});
    };
    auto callback = [this, result, white](cgMoveList) {
        if (result->cancelled || _game.over() || _game.whiteToMove() != white) {
            return;
        }
        _outsideAnswer(*result);
    };
    _engineRequests.startOnWorker(workers(), _game.plies(), std::move(callback), std::move(search),
                                  [cancel] { cancel->store(true); });
}

void cgChessBoardScript::_outsideAnswer(const OutsideOpponent::Result& result) {
    const char* notice = result.notice;
    std::string detail = result.failure;
    if (notice == nullptr) {
        cgBoard position                 = _game.board().duplicate();
        std::optional<cgSimpleMove> move = findCoordinateMove(position, result.move);
        if (move) {
            move = _game.legalMove(*move);
        }
        if (move) {
            _makeMove(*move);
            return;
        }
        notice = OutsideOpponent::illegalMoveNotice();
        detail = "illegal move: " + (result.move.empty() ? std::string("none") : result.move);
    }
    // The engine that fails loses the game, as a player who cannot go on does; the banner
    // names it and says why.
    const bool engineWhite  = _game.whiteToMove();
    const std::string shown = result.move.empty() ? std::string("—") : result.move;
    _outsideNotice          = fill(tr(notice), {_outside->name(), shown});
    writeDiagnostic("outside engine " + _outside->choice().command + ": " + detail);
    endGame({game::GameEndReason::Resignation,
             engineWhite ? game::GameOutcome::BlackWins : game::GameOutcome::WhiteWins});
    if (_views.gameOverDetail) {
        _views.gameOverDetail->text = _outsideNotice;
    }
}

void cgChessBoardScript::_startCoroutine(std::unique_ptr<cgSteppedRoutine> routine) {
    startRoutine(std::make_unique<SteppedSearch>(nullptr, std::move(routine)));
}

void cgChessBoardScript::makeAImove() {
    if (!animStart) {
        return;  // the second completion of a castling move
    }
    animStart = false;
    if (_game.over()) {
        return;  // the human's move ended the game: the engine does not play on
    }
    if (_outside && (Mode == BoardMode::EngineVsPlayer || Mode == BoardMode::PlayerVsEngine)) {
        _requestOutsideMove(Mode == BoardMode::EngineVsPlayer);
    } else if (Mode == BoardMode::EngineVsPlayer) {
        MakeEngineMove(_game.board().duplicate(), true,
                       [this](cgMoveList m) { _engineCallback(std::move(m)); });
    } else if (Mode == BoardMode::PlayerVsEngine) {
        MakeEngineMove(_game.board().duplicate(), false,
                       [this](cgMoveList m) { _engineCallback(std::move(m)); });
    }
}

cgMoveList cgChessBoardScript::_findAllMovesNear(const cgMoveList& moves, int spill) {
    return movesNear(moves, spill);
}

void cgChessBoardScript::_engineCallback(cgMoveList moves) {
    if (playerCanMove() || _game.over()) {
        return;
    }
    while (!moves.empty()) {
        // The level's choice among its ranked moves, as korvane-uci makes it. A listed move is
        // played only as the game's own legal move with the same squares, so a stale or
        // malformed list can never put an impossible move on the board.
        const auto seed = static_cast<std::uint64_t>(random().range(0, 1 << 30));
        const std::size_t index =
            chooseLevelMove(_level, moves, _game.plies(), seed, randomizeEarlyEngineMoves);
        if (auto m = _game.legalMove(moves[index])) {
            _makeMove(*m);
            return;
        }
        moves.erase(moves.begin() + static_cast<std::ptrdiff_t>(index));
    }
    _checkGameOver();
}

void cgChessBoardScript::_handOverEngineResult() {
    _engineRequests.deliverAnswer(_game.plies());
}

void cgChessBoardScript::_handOverEngineProgress() {
    if (!_views.engineProgressBar) {
        return;
    }
    if (std::optional<float> value = _engineRequests.takeProgress()) {
        const platform::Vec3 scale = _views.engineProgressBar->localScale();
        _views.engineProgressBar->setLocalScale({*value, scale.y, scale.z});
    }
}

void cgChessBoardScript::onDestroy() {
    // Leaving the scene drops every answer still on its way and waits for the searches.
    _engineRequests.cancelAll();
    _engineRequests.joinAll();
}

}  // namespace korvane::board
