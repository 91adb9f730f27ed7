// korvane-relay-bridge as a program: its command line, a taken port, the relay's goodbye,
// and its end when the program that started it ends.

#include "platform/os/http_get.h"
#include "tests/relay/test_bridge.h"
#include "tests/relay_bridge/fics_test_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// POSIX leaves the declaration of this variable to the program. It is passed on so that the bridge
// runs with the test's own environment.
extern char** environ;

namespace korvane::relaybridgetest {
namespace {

using Clock = std::chrono::steady_clock;

// A pid of -1 means that nothing was started. The read end of the pipe belongs to whoever holds
// this, and finish() closes it.
struct Started {
    pid_t pid    = -1;
    int stderrFd = -1;
};

// Starts the bridge with `args`, its standard error on a pipe.
Started startBridge(const std::vector<std::string>& args) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the started program, apart from the copy made on
    // its standard error, which does not inherit the flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    // argv points into these strings, so the vector must be complete before the pointers are taken
    // and must outlive the spawn.
    std::vector<std::string> all = {BRIDGE_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    Started started;
    // posix_spawn returns an error number instead of setting errno, and after a failure the pid it
    // was given has no defined value, hence the reset.
    if (::posix_spawn(&started.pid, BRIDGE_PATH, &actions, nullptr, argv.data(), environ) != 0) {
        started.pid = -1;
    }
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The write end is closed on our side by now. If it stayed open, the read loop in finish()
    // would never see the end of the output.
    started.stderrFd = fds[0];
    return started;
}

// Waits up to `limit` for the bridge to end; its exit status (or -1) and what it wrote on
// standard error.
std::pair<int, std::string> finish(const Started& started, std::chrono::milliseconds limit) {
    int status       = 0;
    const auto until = Clock::now() + limit;
    pid_t done       = 0;
    // With WNOHANG, waitpid returns 0 while the bridge is still running, so the loop can stop at
    // the limit instead of blocking.
    while ((done = ::waitpid(started.pid, &status, WNOHANG)) == 0 && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Out of time: the bridge is killed and then waited for, so that it neither holds its port for
    // later tests nor stays behind as a zombie.
    if (done == 0) {
        ::kill(started.pid, SIGKILL);
        ::waitpid(started.pid, &status, 0);
        ::close(started.stderrFd);
        return {-1, "did not end"};
    }
    std::string text;
    char chunk[4096];
    // Reading begins after the bridge has ended, so its output has to fit into the pipe until
    // then; the short messages expected here do.
    for (ssize_t n; (n = ::read(started.stderrFd, chunk, sizeof chunk)) > 0;) {
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(started.stderrFd);
    // A bridge ended by a signal has no exit status and is reported as -1, which no test expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// Exit status 2 stands for a bad command line and 3 for a port that cannot be had. Values are
// tried in both forms, "--port 70000" and "--server-port=x"; 70000 is beyond the highest port,
// 65535.
TEST(BridgeProgram, BadArgumentsAndATakenPortAreRefusedClearly) {
    const struct {
        std::vector<std::string> args;
        int exit;
        std::string message;
    } cases[] = {
        {{"--port"}, 2, "korvane-relay-bridge: "},
        {{"--port", "70000"}, 2, "bad value '70000' for --port"},
        {{"--server-port=x"}, 2, "bad value 'x' for --server-port"},
        {{"--colour", "red"}, 2, "korvane-relay-bridge: "},
    };
    for (const auto& c : cases) {
        const auto [exit, text] = finish(startBridge(c.args), std::chrono::seconds(5));
        EXPECT_EQ(exit, c.exit) << c.args[0];
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
    // A port another program holds.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the system picks a free one at bind; getsockname then tells which it
    // was.
    sockaddr_in address{};
    address.sin_family      = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length        = sizeof address;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string port = std::to_string(ntohs(address.sin_port));
    const auto [exit, text] =
        finish(startBridge({"--port", port, "--server", "127.0.0.1"}), std::chrono::seconds(5));
    ::close(fd);
    EXPECT_EQ(exit, 3);
    // The whole output is compared, so nothing else may be written to standard error in this case.
    EXPECT_EQ(text, "korvane-relay-bridge: cannot listen on 127.0.0.1:" + port
                        + ": the port is already in use\n");
}

TEST(BridgeProgram, EndsWithTheRelaysGoodbyeAfterSayingItToTheServer) {
    FicsTestServer server;
    // The port must be known before the start, because the bridge's output is not read until it
    // has ended.
    const int port       = relaytest::closedPort();
    const Started bridge = startBridge({"--port", std::to_string(port), "--server", "127.0.0.1",
                                        "--server-port", std::to_string(server.port())});
    os::HttpRequest request;
    request.port             = port;
    request.connectTimeoutMs = 1000;
    request.readTimeoutMs    = 2000;
    request.target           = "/IN_BUFFER.txt";
    std::string text;
    const auto until = Clock::now() + std::chrono::seconds(10);
    // The first requests may come before the bridge listens, and the greeting may arrive over
    // several reads, so the bodies are collected until the prompt appears.
    while (text.find("login: ") == std::string::npos && Clock::now() < until) {
        text += os::httpGet(request).body;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_NE(text.find("[PUTTY-FICS-IN-BUFFER-OK]\n"), std::string::npos);
    EXPECT_NE(text.find("Welcome to the loopback test chess server."), std::string::npos);
    request.target              = "/OUT_BUFFER.txt?OUT_BUFFER=guest%0A";
    const os::HttpResult answer = os::httpGet(request);
    EXPECT_EQ(answer.body, "[PUTTY-FICS-OUT-BUFFER-OK]\n");
    request.target = "/OUT_BUFFER.txt?OUT_BUFFER=EXIT_FICSCALL%0A";
    EXPECT_TRUE(os::httpGet(request).ok);
    const auto [exit, log] = finish(bridge, std::chrono::seconds(5));
    EXPECT_EQ(exit, 0) << log;
    // The relay's goodbye is meant for the bridge: the chess server must see "quit" and not
    // EXIT_FICSCALL.
    EXPECT_EQ(server.received(), (std::vector<std::string>{"guest", "quit"}));
}

// The bridge started by a shell that ends soon after: it sees its parent gone and ends
// too. (The shell waits a moment, so that the bridge knows its parent before it goes.)
TEST(BridgeProgram, EndsWhenTheProgramThatStartedItEnds) {
    FicsTestServer server;
    // The shell puts the bridge in the background, prints its process number with "echo $!" and
    // ends after the sleep. Port 0 avoids a clash, since this test never connects to the bridge.
    const std::string command = std::string("\"") + BRIDGE_PATH + "\" --port 0 --server 127.0.0.1"
                                + " --server-port " + std::to_string(server.port())
                                + " 2>/dev/null & echo $!; sleep 0.3";
    std::FILE* shell = ::popen(command.c_str(), "r");
    ASSERT_NE(shell, nullptr);
    int pid = 0;
    ASSERT_EQ(std::fscanf(shell, "%d", &pid), 1);
    ::pclose(shell);
    // Ended, or a zombie waiting for whoever adopted it.
    const auto gone = [pid] {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string field;
        // The third field of the stat file is the process state, after the number and the name in
        // brackets. Counting by blanks works as long as the program's name contains none.
        for (int i = 0; i < 3 && stat >> field; ++i) {
        }
        // If the file cannot be opened or read, the process no longer exists.
        return !stat || field == "Z";
    };
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (!gone() && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(gone());
    // A bridge that failed the test is killed, so that it does not go on running after it.
    if (!gone()) {
        ::kill(pid, SIGKILL);
    }
}

}  // namespace
}  // namespace korvane::relaybridgetest
