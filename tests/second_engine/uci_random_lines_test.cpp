#include "tests/second_engine/uci_fuzz_input.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Random and mutated UCI lines in batches through fresh sessions, a stop after every go:
// each search is answered once and nothing fails (run under the sanitizers).
TEST(UciRandomLines, EverySearchIsAnsweredOnceAndNothingFails) {
    std::mt19937 rng(20261225);
    for (int batch = 0; batch < 40; ++batch) {
        std::vector<std::string> lines;
        for (int i = 0; i < 15; ++i) {
            lines.push_back(uci_fuzz::randomUciLine(rng));
        }
        uci_fuzz::runUciLines({lines.begin(), lines.end()});
    }
}

}  // namespace
