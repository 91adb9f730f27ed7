#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane::match {

// How long an engine may think: a fixed depth, a fixed time per move, or a clock with an
// increment. Times are in milliseconds.
struct TimeControl {
    enum class Kind {
        Depth,
        MoveTime,
        Clock
    };
    Kind kind       = Kind::MoveTime;
    int depth       = 1;
    int moveTimeMs  = 100;
    int baseMs      = 0;
    int incrementMs = 0;

    static TimeControl fixedDepth(int plies);
    static TimeControl perMove(int ms);
    // Reads a clock written as seconds and increment in seconds: "10+0.1", "60", "0.5+0".
    static std::optional<TimeControl> parseClock(std::string_view text);

    // "depth 3", "movetime 100 ms", "10+0.1"; `pgn()` is the PGN TimeControl value
    // ("10+0.1" for a clock, "-" otherwise).
    std::string describe() const;
    std::string pgn() const;

    friend bool operator==(const TimeControl&, const TimeControl&) = default;
};

}  // namespace korvane::match
