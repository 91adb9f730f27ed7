// Prints the preference store's figures on this machine: the first menu frame (store
// opened, scene built, one frame) with a 1 MB file, a 50 MB file and a FIFO in place of
// the file; the frame thread's cost of one write to a 1 MB store; and a whole flush.

#include "menus/menu_scene.h"
#include "platform/engine.h"
#include "platform/headless.h"
#include "platform/prefs.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock  = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A valid store file of about `bytes` bytes: the menu's keys and one long string.
void writeStoreFile(const fs::path& file, std::size_t bytes) {
    platform::PreferenceMap values;
    values["ChessStr"] = 3;
    values["sidePref"] = 1;
    values["filler"]   = std::string(bytes, 'k');
    std::ofstream(file, std::ios::binary) << platform::encodePreferences(values);
}

double firstMenuFrameMs(const fs::path& file) {
    const auto start = Clock::now();
    platform::TestHarness harness(std::make_unique<platform::FilePreferenceStore>(file));
    korvane::menus::registerMenuScene(harness.engine());
    harness.load("Menu_Free");
    harness.step();
    return msSince(start);
}

}  // namespace

int main() {
    const fs::path dir =
        fs::temp_directory_path() / ("korvane-prefs-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.json";

    writeStoreFile(file, 1000 * 1000);
    std::printf("first menu frame, 1 MB file:           %8.1f ms\n", firstMenuFrameMs(file));
    fs::remove_all(dir);
    fs::create_directories(dir);
    writeStoreFile(file, 50 * 1000 * 1000);
    std::printf("first menu frame, 50 MB file (aside):  %8.1f ms\n", firstMenuFrameMs(file));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::mkfifo(file.c_str(), 0600);
    std::printf("first menu frame, FIFO (aside):        %8.1f ms\n", firstMenuFrameMs(file));
    fs::remove_all(dir);
    fs::create_directories(dir);

    writeStoreFile(file, 1000 * 1000);
    {
        platform::FilePreferenceStore store(file);
        double slowest   = 0;
        double total     = 0;
        const int writes = 200;
        for (int i = 0; i < writes; ++i) {
            const auto start = Clock::now();
            store.setInt("LoggedMoves", i);
            const double ms = msSince(start);
            slowest         = std::max(slowest, ms);
            total += ms;
        }
        std::printf("write on the frame thread, 1 MB store: %8.3f ms mean, %.3f ms slowest\n",
                    total / writes, slowest);
        const auto start = Clock::now();
        store.flush();
        std::printf("flush of the coalesced writes:         %8.1f ms\n", msSince(start));
    }
    fs::remove_all(dir);
    return 0;
}
