/*
 * Checks that lines sent through writeDiagnostic reach the relay while a scope is alive, come back
 * in first-seen order with repeats folded into a count, and are capped with a closing note. The
 * second test shares one relay between four writing threads and the taking main thread, and
 * balances the counts it gets back.
 */
#include "apps/korvane/diagnostic_relay.h"
#include "rules/diagnostic_log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using korvane::app::DiagnosticRelay;
using korvane::app::DiagnosticSinkScope;

TEST(DiagnosticRelay, FoldsRepeatsKeepsOrderAndCapsWhatWaits) {
    DiagnosticRelay relay;
    {
        DiagnosticSinkScope scope(relay);
        writeDiagnostic("engine making move");
        for (int i = 0; i < 500; ++i) {
            writeDiagnostic("White_Pawn_Queened");
        }
        writeDiagnostic("Black_Pawn_Queened-1");
        writeDiagnostic("White_Pawn_Queened");
    }
    writeDiagnostic("after the scope");  // no sink: dropped
    // Repeats need not be adjacent: the White_Pawn_Queened written after the Black line joins the
    // earlier entry, 500 + 1 = 501, which keeps its place.
    EXPECT_EQ(relay.take(),
              (std::vector<std::string>{"engine making move", "White_Pawn_Queened (501 times)",
                                        "Black_Pawn_Queened-1"}));
    EXPECT_TRUE(relay.take().empty());

    // Each number differs, so nothing folds and the cap alone decides what stays.
    for (std::size_t i = 0; i < DiagnosticRelay::maxPendingLines + 10; ++i) {
        relay.push(std::to_string(i));
    }
    std::vector<std::string> lines = relay.take();
    ASSERT_EQ(lines.size(), DiagnosticRelay::maxPendingLines + 1);
    EXPECT_EQ(lines.back(), "(10 more diagnostic lines dropped)");
}

// Search threads write while the main thread takes the lines each frame; nothing is lost
// below the cap and nothing races.
TEST(DiagnosticRelay, SearchThreadsWriteWhileTheMainThreadTakes) {
    DiagnosticRelay relay;
    DiagnosticSinkScope scope(relay);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                writeDiagnostic("White_Pawn_Queened");
            }
        });
    }
    std::size_t seen = 0;
    auto count       = [&] {
        for (const std::string& line : relay.take()) {
            auto open = line.find(" (");
            // stoul stops at the space after the digits, so " (12 times)" adds 12; a line without
            // a suffix adds one.
            seen += open == std::string::npos ? 1 : std::stoul(line.substr(open + 2));
        }
    };
    for (int frame = 0; frame < 50; ++frame) {
        count();
        std::this_thread::yield();
    }
    for (auto& t : threads) {
        t.join();
    }
    // Collects what was written after the last frame; with all writers joined, the total is
    // settled at 4 x 2000.
    count();
    EXPECT_EQ(seen, 8000u);
}
