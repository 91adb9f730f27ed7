/*
 * Builds time controls and converts between seconds as text and whole milliseconds. parseClock
 * reads what pgn() writes for a clock, and both go through the two helpers for seconds.
 */
#include "match/time_control.h"

#include <charconv>
#include <cmath>

namespace korvane::match {

namespace {

// Seconds as text ("10", "0.1", "2.5") to whole milliseconds; nullopt for anything else
// or for more than a day.
std::optional<int> readSeconds(std::string_view text) {
    if (text.empty() || text.size() > 12) {
        return std::nullopt;
    }
    double seconds          = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Written as a negated comparison so that "nan", which from_chars accepts, is refused as well.
    // The cap of a day keeps the result at 86400000 ms, within an int.
    if (error != std::errc{} || end != text.data() + text.size() || !(seconds >= 0)
        || seconds > 86400) {
        return std::nullopt;
    }
    return static_cast<int>(std::lround(seconds * 1000));
}

std::string secondsText(int ms) {
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        // Adding 1000 keeps the leading zeros: 2050 ms leaves 50, then "1050", "050" and, trimmed,
        // "05", which makes "2.05". The remainder isn't zero, so the trimming stops at a digit.
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        while (fraction.back() == '0') {
            fraction.pop_back();
        }
        text += '.' + fraction;
    }
    return text;
}

}  // namespace

TimeControl TimeControl::fixedDepth(int plies) {
    TimeControl control;
    control.kind  = Kind::Depth;
    control.depth = plies;
    return control;
}

TimeControl TimeControl::perMove(int ms) {
    TimeControl control;
    control.kind       = Kind::MoveTime;
    control.moveTimeMs = ms;
    return control;
}

std::optional<TimeControl> TimeControl::parseClock(std::string_view text) {
    const auto plus = text.find('+');
    // Without a plus sign the position is npos and substr takes the whole text.
    const auto base = readSeconds(text.substr(0, plus));
    const auto increment =
        plus == std::string_view::npos ? std::optional<int>(0) : readSeconds(text.substr(plus + 1));
    // Either part may be zero but not both: "0+0.1" passes, "0" fails. "10+" fails because its
    // increment is empty.
    if (!base || !increment || *base + *increment <= 0) {
        return std::nullopt;
    }
    TimeControl control;
    control.kind        = Kind::Clock;
    control.baseMs      = *base;
    control.incrementMs = *increment;
    return control;
}

std::string TimeControl::describe() const {
    switch (kind) {
    case Kind::Depth:
        return "depth " + std::to_string(depth);
    case Kind::MoveTime:
        return "movetime " + std::to_string(moveTimeMs) + " ms";
    case Kind::Clock:
        break;
    }
    return pgn();
}

std::string TimeControl::pgn() const {
    if (kind != Kind::Clock) {
        return "-";
    }
    return secondsText(baseMs) + "+" + secondsText(incrementMs);
}

}  // namespace korvane::match
