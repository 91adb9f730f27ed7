#pragma once

#include "board_scene/engine_requests.h"
#include "board_scene/outside_opponent.h"
#include "opponent/engine.h"
#include "opponent/strength.h"
#include "rules/board.h"
#include "rules/move.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace korvane::board {

class cgChessBoardScript;

// The computer's turns and the hints: what the engine is asked and how its answer is
// played. Each request searches a copy of the game's board at the game's level, on a worker
// thread or stepped on the frame, and carries a ticket with its game and ply (see
// EngineRequests): replacing the game cancels the requests outstanding, and an answer for a
// position since changed is dropped. A listed move is played only as the game's own legal
// move, so a stale or malformed list can never put an impossible move on the board.
class EngineTurns {
public:
    using MoveCallback = std::function<void(cgMoveList)>;

    explicit EngineTurns(cgChessBoardScript& board) : _board(board) {}

    // Choices made before the game starts (tests and benches set them in the scene's first
    // frame): the engine's early variety, searching on worker threads or stepped on the
    // frame, and the threads inside each search (0: all hardware threads but one).
    void setEarlyVariety(bool on) { randomizeEarlyEngineMoves = on; }
    void setSearchOnThreads(bool on) { useMultiThreading = on; }
    void setEngineSearchThreads(unsigned threads) { engineSearchThreads = threads; }
    // The level that plays (the stored strength) and a fresh engine object at its depths.
    void setLevel(const cgLevel& level);
    void newEngine();

    const cgLevel& level() const { return _level; }
    cgSearchDepths searchDepths() const { return {searchDepthWeak, searchDepthStrong}; }
    cgEngine* getEngine() const { return _engine.get(); }

    // Asks for a search of `board` for the side named; `callback` gets its ranked moves on
    // the main thread unless the request is dropped first. Returns the request's id.
    std::uint64_t MakeEngineMove(cgBoard board, bool moveAsWhiteP, MoveCallback callback);
    // The computer's reply once the human's move is shown.
    void makeAImove();
    // Asks for the computer's move when it is to move now.
    void requestReplyIfDue();
    void _engineCallback(cgMoveList moves);
    static cgMoveList _findAllMovesNear(const cgMoveList& moves, int spill);
    void _startCoroutine(std::unique_ptr<cgSteppedRoutine> routine);

    // The hint control: a search for the human's side; its answer marks the move's squares.
    void SuggestMove();
    void _engineSuggestion(cgMoveList moves);

    // Once a frame: at most one answer and one progress value are handed over.
    void handOver();
    // Drops every answer still on its way (the game was replaced).
    void cancelAll() { _engineRequests.cancelAll(); }
    // Leaving the scene: drops the answers and waits for the searches.
    void stopAll();

    // An outside engine the menu chose plays the computer's moves instead of the level (see
    // outside_turns.cpp); hints stay with the level. Nothing: the level plays.
    void useOutside(std::optional<OutsideOpponent::Choice> choice);
    const OutsideOpponent* outside() const { return _outside.get(); }
    // Why the outside engine lost the game, once it has ("Fake sent an illegal move ...").
    const std::string& outsideNotice() const { return _outsideNotice; }
    // Shortens the outside engine's time a move and its grace (tests); before the start.
    void setOutsideTimes(std::chrono::milliseconds moveTime, std::chrono::milliseconds grace) {
        _outsideTimes = {moveTime, grace};
    }
    // The next move of an engine-against-engine game.
    void continueEngineGame();

    // Searches started and not yet answered or dropped (for tests and the frame bench).
    int pendingEngineRequests() const { return _engineRequests.pending(); }
    // A search is running on a worker thread.
    bool engineThinking() const { return _engineRequests.thinking(); }

private:
    cgChessBoardScript& _board;
    EngineRequests _engineRequests;
    // For the first engine the level's depths are searchDepthWeak and searchDepthStrong,
    // which a scene may set on their own.
    cgLevel _level                 = levelFor(defaultLevel);
    std::uint8_t searchDepthWeak   = 4;
    std::uint8_t searchDepthStrong = 4;
    std::unique_ptr<cgEngine> _engine;
    bool randomizeEarlyEngineMoves = true;
    bool useMultiThreading         = true;
    unsigned engineSearchThreads   = 0;
    std::uint64_t _hintRequest     = 0;  // the latest hint search

    void _requestOutsideMove(bool white);
    // Asks the outside engine, or else the game's level, for the side to move's move.
    void _requestMove();
    void _outsideAnswer(const OutsideOpponent::Result& result);
    std::shared_ptr<OutsideOpponent> _outside;
    std::string _outsideNotice;
    std::pair<std::chrono::milliseconds, std::chrono::milliseconds> _outsideTimes{
        OutsideOpponent::MOVE_TIME, OutsideOpponent::GRACE};
};

}  // namespace korvane::board
