/*
 * Runs the search program through the shell and judges it by its standard output and exit code
 * alone. search() collects both, and the two line checkers tell move lines from the closing
 * summary.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

// "e2e4 -123": a coordinate move (with an optional promotion letter) and a score.
bool isMoveLine(const std::string& line, long& val) {
    // A space at 4 or 5 also proves that the four square characters exist, so the indexing below
    // stays in range; a line without a space fails here too.
    const std::size_t space = line.find(' ');
    if (space != 4 && space != 5) {
        return false;
    }
    for (std::size_t i : {0u, 2u}) {
        if (line[i] < 'a' || line[i] > 'h' || line[i + 1] < '1' || line[i + 1] > '8') {
            return false;
        }
    }
    if (space == 5 && line[4] != 'q') {
        return false;
    }
    std::size_t used = 0;
    try {
        val = std::stol(line.substr(space + 1), &used);
    } catch (...) {
        return false;
    }
    // The number must reach the end of the line: for "12x" stol uses two of three characters, and
    // the line is refused.
    return used == line.size() - space - 1;
}

// Exactly two conversions means that nothing follows the node count; a trailing character would
// make it three.
bool isSummaryLine(const std::string& line) {
    unsigned long long ms = 0, nodes = 0;
    char tail = 0;
    return std::sscanf(line.c_str(), "time_ms %llu nodes %llu%c", &ms, &nodes, &tail) == 2;
}

struct ToolRun {
    std::string out;
    int status = -1;
};

// Runs korvane-search with the given arguments, standard error folded away.
ToolRun search(const std::string& args) {
    ToolRun r;
    const std::string command = std::string(KORVANE_SEARCH_PATH) + " " + args + " 2>/dev/null";
    FILE* pipe                = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        r.out.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code. A run that didn't exit normally becomes -1,
    // which matches neither 0 nor 2.
    r.status         = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(SearchTool, PrintsEveryRootMoveBestFirstThenTimeAndNodes) {
    const ToolRun r = search("--strength 2 e2e4 e7e5 g1f3");
    ASSERT_EQ(r.status, 0);
    std::size_t start = 0, moves = 0;
    long previous = 0;
    std::string last;
    while (start < r.out.size()) {
        const std::size_t end   = r.out.find('\n', start);
        const std::string entry = r.out.substr(start, end - start);
        start                   = end + 1;
        long val                = 0;
        // The summary line has its first space at index 7, so it isn't counted as a move.
        if (isMoveLine(entry, val)) {
            // Black to move: the lowest score first.
            if (moves > 0) {
                EXPECT_GE(val, previous);
            }
            previous = val;
            ++moves;
        }
        last = entry;
    }
    EXPECT_EQ(moves, 29u);  // black's legal replies after 1. e4 e5 2. Nf3
    EXPECT_TRUE(isSummaryLine(last)) << last;
}

// After fool's mate White has no move: that is a valid result with exit code 0, and "none" stands
// without a summary. Bad input, such as an illegal move, an option without its value or zero
// threads, must exit with 2 and print nothing to standard output.
TEST(SearchTool, ReportsNoMoveAndBadInput) {
    const ToolRun mate = search("f2f3 e7e5 g2g4 d8h4");
    EXPECT_EQ(mate.status, 0);
    EXPECT_EQ(mate.out, "none\n");
    for (const char* bad : {"e2e5", "e2", "zz99", "--strength 6", "--strength", "--threads 0",
                            "--bogus", "e2e4 e2e4"}) {
        const ToolRun r = search(bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(r.out, "") << bad;
    }
}

}  // namespace
