#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::game {

// A time control: each side's starting time and the Fischer increment added after each of
// its moves, in the PGN TimeControl form "300+0" (seconds + seconds).
struct TimeControl {
    std::int64_t baseMs      = 0;
    std::int64_t incrementMs = 0;

    // "300+0", "900+10"; nothing for "-", empty or malformed text.
    static std::optional<TimeControl> parse(std::string_view text);
    std::string text() const;
};

// The two sides' remaining times of one game. The side to move's time runs while the game
// runs; a side's increment is added once its move is made. A side whose time reaches 0 has
// lost on time (the caller decides whether that is a loss or a draw).
class GameClock {
public:
    GameClock() = default;
    explicit GameClock(TimeControl control);

    bool enabled() const { return _enabled; }
    const TimeControl& control() const { return _control; }
    std::int64_t remainingMs(bool white) const { return white ? _whiteMs : _blackMs; }
    bool flagged(bool white) const { return remainingMs(white) <= 0; }

    // Runs the clock of the side to move by `ms` (never below 0).
    void run(bool whiteToMove, std::int64_t ms);
    // The side that moved gets its increment (not after its time has run out).
    void moved(bool whiteMoved);
    // Both sides' times as another clock keeps them (a server's), never below 0.
    void setRemaining(std::int64_t whiteMs, std::int64_t blackMs) {
        _whiteMs = whiteMs < 0 ? 0 : whiteMs;
        _blackMs = blackMs < 0 ? 0 : blackMs;
    }

    // "4:59" from a minute up, "0:09.4" under ten seconds, for a player's panel.
    static std::string display(std::int64_t ms);

    // "whiteMs blackMs" for the saved game; restore takes it back, refusing anything that
    // is not two counts within the control's reach (then the clock keeps its times).
    std::string saveText() const;
    bool restore(std::string_view text);

private:
    TimeControl _control;
    bool _enabled         = false;
    std::int64_t _whiteMs = 0;
    std::int64_t _blackMs = 0;
};

}  // namespace korvane::game
