/*
 * Checks the clock's text forms, with time controls parsed, times displayed and a saved pair
 * restored, and that a fallen flag holds.
 */
#include "game/clock.h"

#include <gtest/gtest.h>

#include <utility>

namespace korvane::game {
namespace {

TEST(GameClockText, TimeControlsAndDisplays) {
    EXPECT_EQ(TimeControl::parse("900+10")->incrementMs, 10000);
    EXPECT_EQ(TimeControl::parse("300")->baseMs, 300000);
    for (const char* bad : {"", "-", "0+0", "x+1", "300+", "+5", "99999999+0", "-5+0"}) {
        EXPECT_FALSE(TimeControl::parse(bad)) << bad;
    }
    // Tens of seconds round up, so 299001 ms shows 5:00; under ten, tenths are cut, so 9950 shows
    // 0:09.9.
    const std::pair<long long, const char*> shown[] = {
        {300000, "5:00"}, {299001, "5:00"}, {61000, "1:01"}, {10000, "0:10"},
        {9950, "0:09.9"}, {400, "0:00.4"},  {0, "0:00.0"},   {3600000, "1:00:00"},
    };
    for (auto [ms, text] : shown) {
        EXPECT_EQ(GameClock::display(ms), text) << ms;
    }
    GameClock clock(*TimeControl::parse("60+2"));
    // White spends 70000 ms of 60000, and the rest is held at 0, not -10000.
    clock.run(true, 70000);
    EXPECT_TRUE(clock.flagged(true));
    clock.moved(true);  // no increment after the flag
    EXPECT_EQ(clock.remainingMs(true), 0);
    EXPECT_FALSE(clock.restore("12 x"));
    EXPECT_TRUE(clock.restore("1500 2500"));
    EXPECT_EQ(clock.remainingMs(false), 2500);
}

}  // namespace
}  // namespace korvane::game
