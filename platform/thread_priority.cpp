#include "platform/thread_priority.h"

#include <atomic>

#if defined(__linux__)
#include <algorithm>
#include <cerrno>
#include <pthread.h>
#include <sched.h>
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
    // A raised nice value only weighs the shares, so a search may keep a core for its
    // whole slice while the renderer waits; the idle class gives it back at once.
    if (chosen.load() == BackgroundPriority::Idle) {
        sched_param param{};
        if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) == 0) {
            return;
        }
    }
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    errno          = 0;
    const int nice = getpriority(PRIO_PROCESS, tid);
    if (errno == 0) {
        setpriority(PRIO_PROCESS, tid, std::min(nice + 10, 19));
    }
#elif defined(__APPLE__)
    pthread_set_qos_class_self_np(QOS_CLASS_UTILITY, 0);
#elif defined(_WIN32)
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#endif
}

}  // namespace platform
