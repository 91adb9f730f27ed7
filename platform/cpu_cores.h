#pragma once
// How many cores the program may run on: the process's CPU affinity where the system has
// one (a phone's little cores, `taskset`, a container's CPU set), otherwise every hardware
// thread. std::thread::hardware_concurrency counts the machine's threads, not the ones the
// program is allowed, and a search sized by it on two allowed cores fights the renderer.

namespace platform {

// At least 1.
unsigned usableCores();

}  // namespace platform
