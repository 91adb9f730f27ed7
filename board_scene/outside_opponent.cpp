/*
 * Plays the computer's side through a separate UCI program, turning the game so far into one
 * answer. A request first repeats any earlier failure, then starts the program if none is running,
 * and last sends the position and go lines and waits for the move. The running client, the
 * remembered failure and the engine's own name share one lock, held for the whole request. Each
 * request describes the whole game, so a freshly started engine can take over at any move.
 */
#include "board_scene/outside_opponent.h"

#include "notation/fen.h"
#include "platform/prefs.h"
#include "platform/program_pipe.h"
#include "rules/coordinate_move.h"
#include "scene_kit/outside_engine_keys.h"

#include <algorithm>

namespace korvane::board {

namespace {

using Clock = std::chrono::steady_clock;

std::string fileName(const std::string& command) {
    const auto slash = command.find_last_of('/');
    return slash == std::string::npos ? command : command.substr(slash + 1);
}

// Marks a notice for the catalogues; the board translates it when it shows it.
constexpr const char* N_(const char* english) {
    return english;
}

}  // namespace

const char* OutsideOpponent::illegalMoveNotice() {
    return N_("%1 sent an illegal move (%2) and loses the game");
}

std::optional<OutsideOpponent::Choice>
OutsideOpponent::stored(const platform::PreferenceStore& store) {
    Choice choice;
    choice.command = store.getString(pref::OUTSIDE_ENGINE);
    if (choice.command.empty()) {
        return std::nullopt;
    }
    choice.name     = uci::printable(store.getString(pref::OUTSIDE_ENGINE_NAME), uci::NAME_LIMIT);
    choice.strength = store.getInt(pref::OUTSIDE_ENGINE_STRENGTH, -1);
    return choice;
}

// Takes the lock that think() holds through a search, since think() writes the engine's own name;
// a call made meanwhile waits for that request to end.
std::string OutsideOpponent::name() const {
    std::lock_guard<std::mutex> hold(_lock);
    if (!_ownName.empty()) {
        return _ownName;
    }
    return _choice.name.empty() ? uci::printable(fileName(_choice.command), uci::NAME_LIMIT)
                                : _choice.name;
}

std::string OutsideOpponent::positionLine(const game::Game& game) {
    std::string line = "position ";
    if (game.startsFromStandardPosition()) {
        line += "startpos";
    } else {
        line += "fen "
                + writeFen(game.startPosition(), game.startHalfMoveClock(), game.startFullMove());
    }
    if (game.plies() > 0) {
        line += " moves";
        // Coordinate text is made from the board as it stands before the move, so a scratch board
        // is played along. After e4 and e5 from the standard position the line is "position
        // startpos moves e2e4 e7e5".
        cgBoard board = game.positionAt(0);
        for (const cgSimpleMove& move : game.moves()) {
            line += ' ';
            line += coordinateText(board, move);
            cgSimpleMove played = move;
            board.move(played);
        }
    }
    return line;
}

// Times are raised to at least 1 ms and the increment to at least 0, so a side whose time has run
// out is still sent a positive number. White at 0, black at 60000 and an increment of 2000 give
// "go wtime 1 btime 60000 winc 2000 binc 2000".
std::string OutsideOpponent::goLine(const game::GameClock& clock,
                                    std::chrono::milliseconds moveTime) {
    if (!clock.enabled()) {
        return "go movetime " + std::to_string(moveTime.count());
    }
    const auto inc = std::to_string(std::max<std::int64_t>(0, clock.control().incrementMs));
    return "go wtime " + std::to_string(std::max<std::int64_t>(1, clock.remainingMs(true)))
           + " btime " + std::to_string(std::max<std::int64_t>(1, clock.remainingMs(false)))
           + " winc " + inc + " binc " + inc;
}

OutsideOpponent::Result OutsideOpponent::think(const game::Game& gameSoFar,
                                               const game::GameClock& clock,
                                               const std::atomic<bool>& cancel) {
    std::lock_guard<std::mutex> hold(_lock);
    Result result;
    if (_failed.notice != nullptr) {
        return _failed;
    }
    // Records the failure as well as returning it, so the check above answers later requests with
    // it and no program is started again.
    auto fail = [this](const char* notice, std::string detail) {
        _failed.notice  = notice;
        _failed.failure = std::move(detail);
        _client.reset();
        return _failed;
    };
    if (!_client) {
        std::string error;
        auto pipe = platform::programStarter()->start(_choice.command, error);
        if (!pipe) {
            return fail(N_("%1 could not be started and loses the game"),
                        "could not be started: " + uci::printable(error, 120));
        }
        auto client         = std::make_unique<uci::Client>(std::move(pipe));
        // One deadline covers the hand-shake and the new game together. The client stays local
        // until both succeed, so _client never holds a half-started engine.
        const auto deadline = Clock::now() + START_LIMIT;
        bool ready          = client->handshake(deadline, &cancel);
        if (ready) {
            _ownName = client->identity().name;
            for (const auto& [option, value] :
                 uci::strengthOptions(uci::strengthRange(client->identity()), _choice.strength)) {
                client->setOption(option, value);
            }
            ready = client->newGame(deadline, &cancel);
        }
        if (!ready) {
            // A cancelled start also ends up not ready, so the cancel flag is looked at first;
            // otherwise a request given up would be recorded as the engine's lasting failure.
            if (cancel.load()) {
                result.cancelled = true;
                return result;  // asked again later, from the start
            }
            return fail(N_("%1 did not start as a UCI engine and loses the game"),
                        "no UCI hand-shake: " + client->failure());
        }
        _client = std::move(client);
    }
    // With a clock the wait is the mover's remaining time plus the grace; without one the defaults
    // give 1000 + 3000 = 4000 ms before the engine counts as hung.
    const auto limit                 = clock.enabled()
                                           ? std::chrono::milliseconds(clock.remainingMs(gameSoFar.whiteToMove()))
                                           : moveTime;
    const uci::Client::Answer answer = _client->bestMove(
        positionLine(gameSoFar), goLine(clock, moveTime), Clock::now() + limit + grace, &cancel);
    switch (answer.status) {
    case uci::Client::Answer::Status::Move:
        result.move = answer.move;
        break;
    case uci::Client::Answer::Status::Cancelled:
        // A search no longer wanted: its late `bestmove` must not answer the next request,
        // so the engine is started afresh for it.
        _client.reset();
        result.cancelled = true;
        break;
    case uci::Client::Answer::Status::Closed:
        return fail(N_("%1 stopped running and loses the game"), "ended: " + answer.detail);
    case uci::Client::Answer::Status::TimedOut:
        return fail(N_("%1 did not answer in time and loses the game"), "no bestmove in time");
    }
    return result;
}

}  // namespace korvane::board
