/*
 * Synthesizes each named clip and checks its raw samples for length, loudness and a quiet ending;
 * an unknown name must give no samples.
 */
#include "content/sound_clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

TEST(SoundClips, EachClipIsShortAudibleAndUnclipped) {
    struct Case {
        const char* name;
        double maxSeconds;
    };
    for (const Case& c : {Case{"move", 0.3}, Case{"click", 0.1}, Case{"check", 0.8},
                          Case{"win", 1.6}, Case{"lose", 1.8}}) {
        SCOPED_TRACE(c.name);
        auto samples = korvane::content::synthesizeClip(c.name);
        // Must stop the test here, since back() below is undefined on an empty vector.
        ASSERT_FALSE(samples.empty());
        EXPECT_LE(static_cast<double>(samples.size()) / korvane::content::clipSampleRate,
                  c.maxSeconds);
        int peak = 0;
        for (std::int16_t s : samples) {
            // Widened to int, a sample of -32768 counts as 32768 and fails the upper bound.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32000);
        // Ends in silence, so stopping it makes no click.
        EXPECT_LT(std::abs(static_cast<int>(samples.back())), 400);
    }
    EXPECT_TRUE(korvane::content::synthesizeClip("fanfare").empty());
}
