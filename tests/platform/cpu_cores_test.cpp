#include "platform/cpu_cores.h"

#include <gtest/gtest.h>

#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

TEST(UsableCores, AtLeastOneAndNoMoreThanTheMachineHas) {
    const unsigned cores = platform::usableCores();
    EXPECT_GE(cores, 1u);
    if (std::thread::hardware_concurrency() > 0) {
        EXPECT_LE(cores, std::thread::hardware_concurrency());
    }
}

#if defined(__linux__)
// A program pinned to one core (taskset, a phone's scheduler) counts one core, whatever
// the machine has.
TEST(UsableCores, FollowTheAffinity) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    int first = 0;
    while (!CPU_ISSET(first, &before)) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const unsigned pinned = platform::usableCores();
    sched_setaffinity(0, sizeof before, &before);
    EXPECT_EQ(pinned, 1u);
}
#endif

}  // namespace
