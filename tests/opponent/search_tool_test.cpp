#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>
#include <sys/wait.h>

namespace {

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
    r.status         = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(SearchTool, PrintsEveryRootMoveBestFirstThenTimeAndNodes) {
    const ToolRun r = search("--strength 2 e2e4 e7e5 g1f3");
    ASSERT_EQ(r.status, 0);
    const std::regex line("([a-h][1-8][a-h][1-8]q?) (-?[0-9]+)");
    std::size_t start = 0, moves = 0;
    long previous     = 0;
    std::string last;
    while (start < r.out.size()) {
        const std::size_t end   = r.out.find('\n', start);
        const std::string entry = r.out.substr(start, end - start);
        start                   = end + 1;
        std::smatch m;
        if (std::regex_match(entry, m, line)) {
            const long val = std::stol(m[2]);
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
    EXPECT_TRUE(std::regex_match(last, std::regex("time_ms [0-9]+ nodes [0-9]+"))) << last;
}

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
