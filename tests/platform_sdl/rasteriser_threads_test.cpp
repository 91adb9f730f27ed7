/*
 * Checks that a thread count is suggested for 2 or 3 cores and not for the other counts tried, and
 * that a count already in the environment stays.
 */
#include "platform/sdl/rasteriser_threads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using korvane::sdl::softwareRasteriserThreads;

TEST(SoftwareRasteriserThreads, OnlyTwoOrThreeCoresAreShared) {
    EXPECT_FALSE(softwareRasteriserThreads(0));
    EXPECT_FALSE(softwareRasteriserThreads(1));
    EXPECT_EQ(softwareRasteriserThreads(2), 6u);
    EXPECT_EQ(softwareRasteriserThreads(3), 6u);
    EXPECT_FALSE(softwareRasteriserThreads(4));
    EXPECT_FALSE(softwareRasteriserThreads(64));
}

TEST(SoftwareRasteriserThreads, ACountTheUserSetIsKept) {
    setenv("LP_NUM_THREADS", "1", 1);
    korvane::sdl::shareOutSoftwareRasteriser();
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "1");
    // Removed again because the environment is shared by the whole process.
    unsetenv("LP_NUM_THREADS");
}

}  // namespace
