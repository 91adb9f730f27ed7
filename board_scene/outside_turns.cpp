// The computer's turns when an outside UCI engine plays them (EngineTurns, engine_turns.h).
#include "board_scene/board_presentation.h"
#include "board_scene/chess_board_script.h"
#include "board_scene/engine_turns.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/thread_priority.h"
#include "platform/ui.h"
#include "rules/coordinate_move.h"
#include "rules/diagnostic_log.h"
#include "scene_kit/translation.h"

#include <atomic>

namespace korvane::board {

void EngineTurns::useOutside(std::optional<OutsideOpponent::Choice> choice) {
    _outside.reset();
    _outsideNotice.clear();
    if (choice) {
        _outside           = std::make_shared<OutsideOpponent>(std::move(*choice));
        _outside->moveTime = _outsideTimes.first;
        _outside->grace    = _outsideTimes.second;
    }
}

void EngineTurns::continueEngineGame() {
    const game::Game& game = _board.game();
    if (game.over()) {
        return;
    }
    _requestMove();
}

void EngineTurns::_requestOutsideMove(bool white) {
    if (platform::GameObject* bar = _board.views().engineProgressBar) {
        const platform::Vec3 scale = bar->localScale();
        bar->setLocalScale({0, scale.y, scale.z});
    }
    // The worker gets copies of the game and the clock; the answer travels back beside the
    // (empty) move list under the request's ticket, so a stale one is dropped like any other.
    auto result            = std::make_shared<OutsideOpponent::Result>();
    auto cancel            = std::make_shared<std::atomic<bool>>(false);
    const game::Game& game = _board.game();
    auto search            = [outside = _outside, game, gameClock = game.clock(), result,
                   cancel](const EngineRequests::Reports& reports) {
        platform::lowerThisThreadPriority();
        *result = outside->think(game, gameClock, *cancel);
        reports.answer({});
    };
    auto callback = [this, result, white](cgMoveList) {
        const game::Game& now = _board.game();
        if (result->cancelled || now.over() || now.whiteToMove() != white) {
            return;
        }
        _outsideAnswer(*result);
    };
    _engineRequests.startOnWorker(_board.workers(), game.plies(), std::move(callback),
                                  std::move(search), [cancel] { cancel->store(true); });
}

void EngineTurns::_outsideAnswer(const OutsideOpponent::Result& result) {
    const game::Game& game = _board.game();
    const char* notice     = result.notice;
    std::string detail     = result.failure;
    if (notice == nullptr) {
        cgBoard position                 = game.board().duplicate();
        std::optional<cgSimpleMove> move = findCoordinateMove(position, result.move);
        if (move) {
            move = game.legalMove(*move);
        }
        if (move) {
            _board._makeMove(*move);
            return;
        }
        notice = OutsideOpponent::illegalMoveNotice();
        detail = "illegal move: " + (result.move.empty() ? std::string("none") : result.move);
    }
    // The engine that fails loses the game, as a player who cannot go on does; the banner
    // names it and says why.
    const bool engineWhite  = game.whiteToMove();
    const std::string shown = result.move.empty() ? std::string("—") : result.move;
    _outsideNotice          = fill(tr(notice), {_outside->name(), shown});
    writeDiagnostic("outside engine " + _outside->choice().command + ": " + detail);
    _board.endGame({game::GameEndReason::Resignation,
                    engineWhite ? game::GameOutcome::BlackWins : game::GameOutcome::WhiteWins});
    if (platform::Text* banner = _board.views().gameOverDetail) {
        banner->text = _outsideNotice;
    }
}

}  // namespace korvane::board
