/*
 * Holds one program-wide background priority and lowers the calling thread's priority through the
 * platform's own call. The Linux branch alone reads the setting, once per call, so a later change
 * leaves threads already lowered as they are.
 */
#include "platform/thread_priority.h"

#include <atomic>

#if defined(__linux__)
#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#elif defined(__APPLE__)
#include <pthread.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace platform {

namespace {
std::atomic<BackgroundPriority> chosen{BackgroundPriority::Lowered};
}  // namespace

void setBackgroundPriority(BackgroundPriority priority) {
    chosen.store(priority);
}

void lowerThisThreadPriority() {
#if defined(__linux__)
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    // getpriority can rightly return -1, so errno, cleared first, tells a failure.
    errno          = 0;
    const int nice = getpriority(PRIO_PROCESS, tid);
    if (errno == 0) {
        const int lowered =
            chosen.load() == BackgroundPriority::Lowest ? 19 : std::min(nice + 10, 19);
        setpriority(PRIO_PROCESS, tid, lowered);
    }
#elif defined(__APPLE__)
    pthread_set_qos_class_self_np(QOS_CLASS_UTILITY, 0);
#elif defined(_WIN32)
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#endif
}

}  // namespace platform
