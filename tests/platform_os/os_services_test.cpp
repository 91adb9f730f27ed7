// The OS services on this machine: percent-encoding, the HTTP GET client against canned
// answers from a socket on 127.0.0.1, starting programs and checking files.

#include "platform/os/http_get.h"
#include "platform/os/os_services.h"
#include "platform/os/url_encoding.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace korvane::os {
namespace {

namespace fs = std::filesystem;

TEST(UrlEncoding, EveryByteRoundTrips) {
    std::string all;
    for (int c = 0; c < 256; ++c) {
        all += static_cast<char>(c);
    }
    const std::string encoded = percentEncode(all);
    EXPECT_EQ(encoded.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
              std::string::npos);
    EXPECT_EQ(percentDecode(encoded), all);
    EXPECT_EQ(percentEncode("play 12&x=#1\n"), "play%2012%26x%3D%231%0A");
}

TEST(UrlEncoding, DecodesFormBlanksAndRefusesBrokenEscapes) {
    // The decoder takes a plus as a blank although the encoder writes %20, so a real plus has to
    // arrive as %2B.
    EXPECT_EQ(percentDecode("a+b%2Bc"), "a b+c");
    // A percent sign without two hex digits after it fails the whole decode, even when good text
    // stands before it, as in abc%zz.
    for (const char* bad : {"%", "%4", "abc%zz", "%G0"}) {
        EXPECT_EQ(percentDecode(bad), std::nullopt) << bad;
    }
}

// Serves one connection on 127.0.0.1: records the request head, sends `answer`, then
// holds the connection for `holdMs` (or until the client closes) and closes it.
class CannedServer {
public:
    // Port 0 in the zeroed address lets the system pick a free port, which getsockname reads back
    // for port(). The socket already listens when the thread starts, so a client may connect as
    // soon as the constructor returns.
    explicit CannedServer(std::string answer, int holdMs = 0)
        : _answer(std::move(answer)), _holdMs(holdMs) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family      = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length        = sizeof address;
        ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_fd, 4);
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port   = ntohs(address.sin_port);
        _thread = std::thread([this] { serve(); });
    }
    // The thread uses the listening socket until it ends, so the join must come before the close.
    // Setting _stop first ends the waits in serve() that check it.
    ~CannedServer() {
        _stop = true;
        _thread.join();
        ::close(_fd);
    }
    int port() const { return _port; }
    std::string request() {
        std::lock_guard lock(_mutex);
        return _request;
    }

private:
    void serve() {
        pollfd p{_fd, POLLIN, 0};
        // Polling in 20 ms steps lets the thread notice _stop when no client ever connects; a
        // plain accept would block and the destructor's join would not return.
        while (!_stop && ::poll(&p, 1, 20) == 0) {
        }
        if (_stop) {
            return;
        }
        const int client = ::accept(_fd, nullptr, nullptr);
        std::string head;
        char chunk[1024];
        while (head.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
            if (n <= 0) {
                break;
            }
            head.append(chunk, static_cast<std::size_t>(n));
        }
        {
            // Stored before the answer is sent, so a test that has its answer can rely on
            // request().
            std::lock_guard lock(_mutex);
            _request = head;
        }
        ::send(client, _answer.data(), _answer.size(), MSG_NOSIGNAL);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(_holdMs);
        while (!_stop && std::chrono::steady_clock::now() < until) {
            pollfd c{client, POLLIN, 0};
            // Whatever the client sends during the hold is thrown away. A recv of 0 or less once
            // poll reports the socket ready means the client is gone, which ends the hold early.
            if (::poll(&c, 1, 10) > 0 && ::recv(client, chunk, sizeof chunk, 0) <= 0) {
                break;
            }
        }
        ::close(client);
    }

    std::string _answer;
    int _holdMs;
    int _fd   = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::mutex _mutex;
    std::string _request;
    std::thread _thread;
};

HttpRequest requestTo(int port, std::string target = "/IN_BUFFER.txt") {
    HttpRequest r;
    r.port          = port;
    r.target        = std::move(target);
    r.readTimeoutMs = 3000;  // generous for a loaded machine; the silent-peer test sets its own
    return r;
}

// A status of 0 means the test leaves the status unchecked. bodyError goes with ok being true: the
// head was fine but the body could not be used.
struct AnswerCase {
    const char* name;
    std::string answer;
    bool ok;
    int status;
    std::string body;
    bool bodyError;
};

TEST(HttpGet, ReadsEveryKindOfAnswer) {
    // The length row must stop after 5 bytes and leave +extra out. The chunked row joins 5 and 6
    // bytes into hello world, skipping the ;x=1 extension. Rows with a damaged body expect it
    // empty, not partly filled, so the abc of the cut body is dropped.
    const AnswerCase cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello+extra", true, 200, "hello",
         false},
        {"to the end", "HTTP/1.0 200 OK\r\nServer: x\r\n\r\nline 1\nline 2", true, 200,
         "line 1\nline 2", false},
        {"bare line feeds", "HTTP/1.0 200 OK\n\nhi", true, 200, "hi", false},
        {"chunked",
         "HTTP/1.1 200 OK\r\ntransfer-encoding: chunked\r\n\r\n5\r\nhello\r\n6;x=1\r\n world\r\n0"
         "\r\n\r\n",
         true, 200, "hello world", false},
        {"empty", "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n", true, 204, "", false},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno\n", false, 404, "",
         false},
        {"server error", "HTTP/1.1 500 Oops\r\n\r\n", false, 500, "", false},
        {"no status line", "hello there\r\n\r\n", false, 0, "", false},
        {"bad length", "HTTP/1.1 200 OK\r\nContent-Length: ten\r\n\r\n", false, 0, "", false},
        {"cut body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true, 200, "", true},
        {"broken chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc", true,
         200, "", true},
        {"too long", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(100, 'x'), true,
         200, "", true},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        CannedServer server(c.answer);
        HttpRequest request     = requestTo(server.port());
        // Small enough that the 100-byte body of the last row goes over it, while the good bodies,
        // at most 13 bytes long, fit.
        request.maxBodyBytes    = 64;
        const HttpResult result = httpGet(request);
        EXPECT_EQ(result.ok, c.ok) << result.error;
        if (c.status != 0) {
            EXPECT_EQ(result.status, c.status);
        }
        EXPECT_EQ(result.body, c.body);
        EXPECT_EQ(result.bodyError, c.bodyError);
    }
}

TEST(HttpGet, SendsOneWellFormedRequest) {
    CannedServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    // The encoded value is a%20b%0D%0AHost%3A%20x%0A, so its line breaks cannot end the request
    // line or add a second Host header.
    const std::string target = "/OUT_BUFFER.txt?OUT_BUFFER=" + percentEncode("a b\r\nHost: x\n");
    ASSERT_TRUE(httpGet(requestTo(server.port(), target)).ok);
    EXPECT_EQ(server.request(),
              "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port())
                  + "\r\nConnection: close\r\n\r\n");
}

TEST(HttpGet, RefusesWhatItCannotSendSafely) {
    // These targets are empty, lack the leading slash, or hold a blank or line break that would
    // split the request line.
    for (const char* target : {"", "no-slash", "/a b", "/a\r\nX: y"}) {
        EXPECT_FALSE(httpGet(requestTo(5050, target)).ok) << target;
    }
    HttpRequest named = requestTo(5050);
    named.host        = "localhost";
    EXPECT_FALSE(httpGet(named).ok) << "numeric addresses only";
    // Above 65535, the largest TCP port; cut to 16 bits it would become 4464.
    HttpRequest badPort = requestTo(70000);
    EXPECT_FALSE(httpGet(badPort).ok);
}

TEST(HttpGet, GivesUpOnAPeerThatNeverAnswers) {
    // The empty answer sends no bytes and the connection stays open for up to 3 s. The 2 s limit
    // below is shorter, so a client that merely waited for the peer to close would fail.
    CannedServer silent("", 3000);
    HttpRequest request     = requestTo(silent.port());
    request.readTimeoutMs   = 150;
    const auto started      = std::chrono::steady_clock::now();
    const HttpResult result = httpGet(request);
    EXPECT_FALSE(result.ok);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST(HttpGet, FailsWhereNothingListens) {
    int port = 0;
    {
        CannedServer gone("");
        port = gone.port();
        // Connect once so the canned server finishes, then its socket closes.
        httpGet(requestTo(port));
    }
    EXPECT_FALSE(httpGet(requestTo(port)).ok);
}

class ProgramTest : public ::testing::Test {
protected:
    fs::path folder;
    PosixOsServices os;

    void SetUp() override {
        // Process id and test name keep parallel runs and other tests out of the folder; the
        // remove clears what an earlier run may have left.
        folder = fs::temp_directory_path()
                 / ("korvane-os-test-" + std::to_string(::getpid()) + "-"
                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "work");
    }
    void TearDown() override { fs::remove_all(folder); }

    // The temporary stream is closed at the end of its statement, so the script is complete before
    // it is made executable and started.
    fs::path script(const std::string& body) {
        const fs::path path = folder / "program.sh";
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    // Waits up to 500 times 10 ms, about 5 s, and then asks once more, so a program that hangs
    // fails the test instead of blocking it.
    static bool waitFor(ProcessHandle& process) {
        for (int i = 0; i < 500 && process.running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !process.running();
    }
};

TEST_F(ProgramTest, StartsInItsWorkingFolderWithoutArgumentsOrInput) {
    const fs::path program = script("pwd > out.txt; echo \"$#\" >> out.txt; cat >> out.txt\n");
    auto process           = os.startProgram(program.string(), (folder / "work").string());
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(waitFor(*process));
    std::ifstream in(folder / "work" / "out.txt");
    std::string cwd, count, rest;
    std::getline(in, cwd);
    std::getline(in, count);
    // The temporary folder may be reached through a symbolic link, so the expected path is
    // resolved before comparing.
    EXPECT_EQ(fs::path(cwd), fs::canonical(folder / "work"));
    EXPECT_EQ(count, "0");
    EXPECT_FALSE(std::getline(in, rest)) << "input is empty";
}

TEST_F(ProgramTest, RelativeProgramIsFoundFromTheCallersFolder) {
    script("touch started\n");
    const fs::path before = fs::current_path();
    // The current folder belongs to the whole process, so it is put back before the assertions,
    // which may leave the test early. program.sh lies beside work, not in it, so looking it up
    // after the switch to work would miss it.
    fs::current_path(folder);
    auto process = os.startProgram("program.sh", "work");
    fs::current_path(before);
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(waitFor(*process));
    EXPECT_TRUE(fs::exists(folder / "work" / "started"));
}

TEST_F(ProgramTest, MissingProgramOrFolderCannotStart) {
    EXPECT_EQ(os.startProgram((folder / "none").string(), ""), nullptr);
    const fs::path program = script("exit 0\n");
    EXPECT_EQ(os.startProgram(program.string(), (folder / "no-folder").string()), nullptr);
}

TEST_F(ProgramTest, FileExistsOnlyForFiles) {
    const fs::path program = script("exit 0\n");
    EXPECT_TRUE(os.fileExists(program.string()));
    // A folder exists as a path but does not count as a file.
    EXPECT_FALSE(os.fileExists(folder.string()));
    EXPECT_FALSE(os.fileExists((folder / "none").string()));
    EXPECT_FALSE(os.fileExists(""));
}

}  // namespace
}  // namespace korvane::os
