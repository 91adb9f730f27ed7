#pragma once

#include "game/clock.h"
#include "game/game.h"
#include "uci_client/uci_client.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {
class PreferenceStore;
}

namespace korvane::board {

// An outside UCI engine playing as the computer. The program is started on the first move
// asked of it (on a worker, never on the frame loop) and kept for the game; one move is
// asked at a time. An engine that cannot be started, ends, stays silent past its time or
// answers with no legal move has failed for good: every later request fails at once.
class OutsideOpponent {
public:
    // Time an engine has for a move on a game without a clock, and how much later than
    // its time a missing answer counts as a hang.
    static constexpr std::chrono::milliseconds MOVE_TIME{1000};
    static constexpr std::chrono::milliseconds GRACE{3000};
    static constexpr std::chrono::milliseconds START_LIMIT{3000};

    struct Choice {
        std::string command;
        std::string name;
        int strength = -1;
    };
    // The engine the menu chose, if any.
    static std::optional<Choice> stored(const platform::PreferenceStore& store);

    explicit OutsideOpponent(Choice choice) : _choice(std::move(choice)) {}

    // The time a move without a clock, and the wait past an engine's time before a missing
    // answer counts as a hang (tests shorten them). Set before the first request.
    std::chrono::milliseconds moveTime = MOVE_TIME;
    std::chrono::milliseconds grace    = GRACE;

    struct Result {
        std::string move;  // coordinate text, when the engine answered
        // When it did not: the notice's English pattern (%1 the engine's name), and the
        // technical detail for the diagnostic log.
        const char* notice = nullptr;
        std::string failure;
        bool cancelled = false;
    };
    // What the worker runs: the whole game so far and the clock (disabled: a fixed time a
    // move), up to the engine's answer. Safe from any thread; requests run one at a time.
    Result think(const game::Game& gameSoFar,
                 const game::GameClock& clock,
                 const std::atomic<bool>& cancel);

    // The name shown for the engine: its own, once it has said it, else the stored one, else
    // the program's file name.
    std::string name() const;
    const Choice& choice() const { return _choice; }

    // The `position` line of a game: `startpos` or its starting FEN, then its moves.
    static std::string positionLine(const game::Game& game);
    // The `go` line: the clock's times, or a fixed time a move without one.
    static std::string goLine(const game::GameClock& clock,
                              std::chrono::milliseconds moveTime = MOVE_TIME);
    // The notice for an engine whose answer is no legal move (%1 its name, %2 the answer).
    static const char* illegalMoveNotice();

private:
    Choice _choice;
    mutable std::mutex _lock;
    std::unique_ptr<uci::Client> _client;
    Result _failed;  // a failure that stands for the rest of the game
    std::string _ownName;
};

}  // namespace korvane::board
