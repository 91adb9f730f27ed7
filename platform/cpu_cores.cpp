/*
 * Counts the cores the process may run on, with at least 1 as the answer.
 */
#include "platform/cpu_cores.h"

#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace platform {

unsigned usableCores() {
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        if (count > 0) {
            return static_cast<unsigned>(count);
        }
    }
#endif
    // Also reached when the affinity mask cannot be read; the standard lets this call return 0 for
    // an unknown count.
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? hardware : 1;
}

}  // namespace platform
