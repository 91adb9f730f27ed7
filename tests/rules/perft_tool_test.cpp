/*
 * Runs the korvane-perft program as a separate process and checks what a script would see of it:
 * standard output, standard error and exit status. Most cases go through runTool, which uses a
 * shell, and loop over tables of arguments. The interrupt case spawns the program directly
 * instead, because it needs the process id to signal it while it is still counting.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef KORVANE_PERFT_PATH
#error "KORVANE_PERFT_PATH must name the korvane-perft program"
#endif

namespace {

struct ToolRun {
    // -1 when the shell could not be started or did not exit normally, so it never equals a status
    // a test expects.
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the tool with a shell argument string; stderr is captured through a temp file.
ToolRun runTool(const std::string& arguments) {
    // One file per process: the cases of this program run side by side.
    std::string errFile =
        testing::TempDir() + "perft_stderr_" + std::to_string(::getpid()) + ".txt";
    // The two paths are quoted but the arguments are not: the shell splits them into words, which
    // is why a FEN in the tables carries its own single quotes.
    std::string command =
        std::string("'") + KORVANE_PERFT_PATH + "' " + arguments + " 2>'" + errFile + "'";
    ToolRun run{};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {-1, "", "popen failed"};
    }
    char buffer[4096];
    std::size_t n;
    // Reads to the end of the output before pclose, so a tool that prints more than the pipe holds
    // is not left blocked on a write.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, n);
    }
    int status   = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after pclose has waited for the command, when the error file is complete.
    if (FILE* err = std::fopen(errFile.c_str(), "r")) {
        while ((n = fread(buffer, 1, sizeof buffer, err)) > 0) {
            run.err.append(buffer, n);
        }
        std::fclose(err);
    }
    return run;
}

std::string lastLine(const std::string& text) {
    std::string trimmed = text;
    // Trailing newlines go first; otherwise the search for the last newline would find the final
    // one and return an empty line.
    while (!trimmed.empty() && trimmed.back() == '\n') {
        trimmed.pop_back();
    }
    std::size_t cut = trimmed.rfind('\n');
    return cut == std::string::npos ? trimmed : trimmed.substr(cut + 1);
}

TEST(PerftTool, PrintsTheLeafCountAsItsLastLine) {
    struct Case {
        const char* arguments;
        const char* count;
    } cases[] = {
        {"", "20"},
        {"--depth 3", "8902"},
        {"--depth 0", "1"},
        {"e2e4 e7e5", "29"},
        {"--depth 2 e2e4 e7e5 g1f3", "779"},
        // White may promote on a8 and b8: the search's tree has the queens alone, the
        // standard one every piece.
        {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6", "27"},
        {"--all-promotions a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6", "33"},
        {"--depth 2 --all-promotions a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6", "890"},
        {"--depth 2 a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6", "743"},
        {"--all-promotions --depth 3", "8902"},
        {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8n", "21"},
        // Published positions: Kiwipete and position 4, whose pawns promote at once.
        {"--depth 2 --all-promotions --fen "
         "'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R "
         "w KQkq - 0 1'",
         "2039"},
        {"--depth 3 --all-promotions --fen 'r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 "
         "w kq - 0 1'",
         "9467"},
        {"--fen '4k3/1P6/8/8/8/8/8/4K3 w - - 0 1' b7b8n", "4"},
    };
    for (const Case& c : cases) {
        ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.err;
        // Compares the whole output, not just its last line: without --divide the count and one
        // newline are the only things printed.
        EXPECT_EQ(run.out, std::string(c.count) + "\n") << c.arguments;
    }
}

TEST(PerftTool, DivideListsEveryRootMoveBeforeTheTotal) {
    ToolRun run = runTool("--divide --depth 2");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(lastLine(run.out), "400");
    int lines         = 0;
    std::size_t start = 0;
    while (start < run.out.size()) {
        std::size_t end  = run.out.find('\n', start);
        std::string line = run.out.substr(start, end - start);
        // Only the lines for root moves contain a colon and a space; the total does not, so it is
        // left out of the count.
        if (line.find(": ") != std::string::npos) {
            ++lines;
            // A move here takes four characters, so "e2e4: 20" leaves ": 20". Each of the 20 first
            // moves has 20 replies, which makes the total of 400.
            EXPECT_EQ(line.substr(4), ": 20") << line;
        }
        start = end + 1;
    }
    EXPECT_EQ(lines, 20);
}

TEST(PerftTool, HelpDescribesTheCommand) {
    ToolRun run = runTool("--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("usage: korvane-perft"), std::string::npos);
}

TEST(PerftTool, RefusesBadInputWithExitTwo) {
    struct Case {
        const char* arguments;
        const char* mention;
    } cases[] = {
        {"e2e5", "e2e5"},
        {"e2e4 e2e4", "e2e4"},
        {"zz", "zz"},
        {"e2e4q", "e2e4q"},
        {"--depth", "--depth"},
        {"--depth -1", "-1"},
        {"--depth 3x", "3x"},
        {"--frobnicate", "--frobnicate"},
        {"--depth 8", "from 0 to 7"},
        {"--fen '8/8 w - -'", "FEN piece placement"},
    };
    for (const Case& c : cases) {
        ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        // Nothing may reach standard output on refusal, so a caller cannot mistake a partial
        // result for a count.
        EXPECT_TRUE(run.out.empty()) << c.arguments;
        EXPECT_NE(run.err.find(c.mention), std::string::npos) << c.arguments << ": " << run.err;
    }
}

// A count at the deepest depth runs for minutes: Ctrl-C ends it at once, with a note
// and exit status 130 rather than a half-printed count.
TEST(PerftTool, InterruptEndsADeepCountAtOnce) {
    const std::string errFile =
        testing::TempDir() + "perft_interrupt_stderr_" + std::to_string(::getpid()) + ".txt";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Descriptor 2 goes to the file read back below, and descriptor 1 is thrown away, as only the
    // note on standard error matters here.
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {KORVANE_PERFT_PATH, "--depth", "7", nullptr};
    pid_t pid          = 0;
    ASSERT_EQ(
        posix_spawn(&pid, KORVANE_PERFT_PATH, &files, nullptr, const_cast<char**>(argv), environ),
        0);
    posix_spawn_file_actions_destroy(&files);
    // Gives the program time to start and get into the count. A signal that came before it was
    // ready to handle SIGINT would end it by the signal, and WIFEXITED would fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // 130 is the shell's convention for an interrupted command: 128 plus 2, the number of SIGINT.
    EXPECT_EQ(WEXITSTATUS(status), 130);
    std::string err;
    if (FILE* in = std::fopen(errFile.c_str(), "r")) {
        char buffer[256];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, in)) > 0;) {
            err.append(buffer, n);
        }
        std::fclose(in);
    }
    // Equality rather than a search, so any other message on standard error fails the test too.
    EXPECT_EQ(err, "korvane-perft: interrupted\n");
}

}  // namespace
