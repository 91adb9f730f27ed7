/*
 * Keeps two countdowns in milliseconds and converts time controls and remaining times to and from
 * text. A control given in seconds sets both sides' starting time; elapsed time is then subtracted
 * from one side, and the increment added once its move is made. Without a control the clock is
 * disabled, and running, incrementing and restoring change nothing.
 */
#include "game/clock.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace korvane::game {

namespace {

// A day is far beyond any time control a game offers; longer times are refused.
constexpr std::int64_t MAX_MS = 24LL * 3600 * 1000;

bool readCount(std::string_view s, std::int64_t& out) {
    // At most twelve characters keep the value below 10^12, so parse can multiply it by 1000
    // without overflowing 64 bits.
    if (s.empty() || s.size() > 12) {
        return false;
    }
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be one count: "30x" stops early and "-5" reads as negative, so both are
    // refused.
    return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

}  // namespace

std::optional<TimeControl> TimeControl::parse(std::string_view text) {
    const std::size_t plus = text.find('+');
    std::int64_t base = 0, increment = 0;
    // Without a plus the increment stays 0, so "300" reads as "300+0"; "300+" is refused for its
    // empty second count.
    if (plus == std::string_view::npos) {
        if (!readCount(text, base)) {
            return std::nullopt;
        }
    } else if (!readCount(text.substr(0, plus), base)
               || !readCount(text.substr(plus + 1), increment)) {
        return std::nullopt;
    }
    if (base <= 0 || base * 1000 > MAX_MS || increment * 1000 > MAX_MS) {
        return std::nullopt;
    }
    return TimeControl{base * 1000, increment * 1000};
}

std::string TimeControl::text() const {
    return std::to_string(baseMs / 1000) + "+" + std::to_string(incrementMs / 1000);
}

GameClock::GameClock(TimeControl control)
    : _control(control), _enabled(true), _whiteMs(control.baseMs), _blackMs(control.baseMs) {}

void GameClock::run(bool whiteToMove, std::int64_t ms) {
    if (!_enabled || ms <= 0) {
        return;
    }
    std::int64_t& left = whiteToMove ? _whiteMs : _blackMs;
    left               = std::max<std::int64_t>(0, left - ms);
}

void GameClock::moved(bool whiteMoved) {
    // A side at 0 gets no increment, which would lift it off 0 and undo its flag.
    if (!_enabled || flagged(whiteMoved)) {
        return;
    }
    std::int64_t& left = whiteMoved ? _whiteMs : _blackMs;
    left               = std::min(MAX_MS, left + _control.incrementMs);
}

std::string GameClock::display(std::int64_t ms) {
    ms = std::max<std::int64_t>(0, ms);
    char text[32];
    // Tenths are cut, not rounded: 9450 gives "0:09.4". From 10000 up, seconds round up, so 59001
    // gives "1:00".
    if (ms < 10000) {
        std::snprintf(text, sizeof text, "0:%02lld.%lld", static_cast<long long>(ms / 1000),
                      static_cast<long long>(ms % 1000 / 100));
    } else {
        const long long seconds = (ms + 999) / 1000;  // a started second shows as whole
        if (seconds >= 3600) {
            std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600,
                          seconds / 60 % 60, seconds % 60);
        } else {
            std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
        }
    }
    return text;
}

std::string GameClock::saveText() const {
    return std::to_string(_whiteMs) + " " + std::to_string(_blackMs);
}

bool GameClock::restore(std::string_view text) {
    const std::size_t space = text.find(' ');
    std::int64_t white = 0, black = 0;
    // Both counts are read into locals first, so a refusal leaves the clock's times untouched.
    if (!_enabled || space == std::string_view::npos || !readCount(text.substr(0, space), white)
        || !readCount(text.substr(space + 1), black) || white > MAX_MS || black > MAX_MS) {
        return false;
    }
    _whiteMs = white;
    _blackMs = black;
    return true;
}

}  // namespace korvane::game
