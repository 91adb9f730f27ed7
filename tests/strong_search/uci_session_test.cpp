#include "strong_search/uci_session.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

using namespace korvane::strong_search;

namespace {

// Runs a scripted session to its end and returns what it said.
std::vector<std::string> session(const std::vector<std::string>& input) {
    std::mutex mutex;
    std::vector<std::string> out;
    {
        UciSession s([&](const std::string& line) {
            std::lock_guard lock(mutex);
            out.push_back(line);
        });
        for (const std::string& line : input) {
            if (!s.handleLine(line)) {
                break;
            }
        }
        s.finish();
    }
    return out;
}

std::vector<std::string> starting(const std::vector<std::string>& lines, std::string_view head) {
    std::vector<std::string> found;
    for (const std::string& l : lines) {
        if (l.rfind(head, 0) == 0) {
            found.push_back(l);
        }
    }
    return found;
}

}  // namespace

TEST(StrongUci, IntroducesItselfAndAnswersADepthSearch) {
    const auto out = session({"uci", "isready", "position startpos moves e2e4", "go depth 4"});
    EXPECT_EQ(out.at(0), "id name Korvane strong search");
    EXPECT_EQ(starting(out, "uciok").size(), 1u);
    EXPECT_EQ(starting(out, "readyok").size(), 1u);
    const auto best = starting(out, "bestmove ");
    ASSERT_EQ(best.size(), 1u);
    std::optional<Position> p = Position();
    p->makeMove(*p->parseMove("e2e4"));
    EXPECT_TRUE(p->parseMove(best[0].substr(9, best[0].find(' ', 9) - 9))) << best[0];
    const auto infos = starting(out, "info depth ");
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos.back().rfind("info depth 4 ", 0), 0u) << infos.back();
}

// Whatever the input, the session answers every go with one bestmove and never crashes:
// huge, negative and missing times, movestogo 0, unknown words, a 1 MB line.
TEST(StrongUci, SurvivesOddLimitsAndLongLines) {
    std::string huge = "position startpos moves";
    while (huge.size() < 1024 * 1024) {
        huge += " g1f3 g8f6 f3g1 f6g8";
    }
    const std::vector<std::string> input = {
        "go wtime 99999999999999999999 btime 1 movestogo 0 depth 2",
        "go wtime -500 btime -500 winc -3 binc -3",
        "go movestogo 0 wtime 100",
        "go depth -4",
        "go nodes 0 depth 2",
        "go depth 2 frobnicate 7",
        "go movetime 0",
        "go searchmoves e2e4 zzzz depth 3",
        huge,
        "go depth 2",
        std::string(1024 * 1024, 'x'),
        "setoption name Hash value 99999999",
        "setoption name Threads value 2",
        "setoption name MultiPV value 3",
        "position fen 4k3/8/8/8/8/8/8/R3K3 w Q - 0 1",
        "go depth 3",
    };
    const auto out  = session(input);
    const auto best = starting(out, "bestmove ");
    EXPECT_EQ(best.size(), 10u);
    for (const std::string& b : best) {
        EXPECT_NE(b, "bestmove 0000") << "every position here has moves";
    }
    EXPECT_EQ(starting(out, "info string Hash").size(), 1u);
    EXPECT_EQ(best[7].substr(0, 13), "bestmove e2e4");
    EXPECT_GE(starting(out, "info depth 3 seldepth").size(), 3u) << "three lines of MultiPV";
}

// A FEN no game can reach, or a move that is not legal, is refused with an info string;
// a go then has no position and answers 0000. A mated side has no move either.
TEST(StrongUci, RefusesBadPositionsWithAnInfoString) {
    const auto out     = session({
            "position fen 8/8/8/8/8/8/8/8 w - - 0 1",
            "go depth 2",
            "position startpos moves e2e5",
            "go depth 2",
            "position fen R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1",
            "go depth 2",
            "position nonsense",
            "go depth 2",
    });
    const auto refused = starting(out, "info string refused: ");
    EXPECT_EQ(refused.size(), 3u);
    EXPECT_EQ(starting(out, "info string no legal move: checkmate").size(), 1u);
    EXPECT_EQ(starting(out, "bestmove 0000").size(), 4u);
}

// An infinite search answers only after stop; quit during a search ends the session.
TEST(StrongUci, AnswersInfiniteSearchesAtStop) {
    std::mutex mutex;
    std::vector<std::string> out;
    UciSession s([&](const std::string& line) {
        std::lock_guard lock(mutex);
        out.push_back(line);
    });
    s.handleLine("position startpos");
    s.handleLine("go infinite");
    s.handleLine("isready");
    s.handleLine("stop");
    s.handleLine("go ponder");
    s.handleLine("ponderhit");
    EXPECT_FALSE(s.handleLine("quit"));
    std::lock_guard lock(mutex);
    EXPECT_EQ(starting(out, "bestmove ").size(), 2u);
    EXPECT_EQ(starting(out, "readyok").size(), 1u);
}
