#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace korvane::os {

// A program started by OsServices::startProgram. The handle only observes the process:
// dropping it neither stops nor waits for the program, which ends on its own terms.
class ProcessHandle {
public:
    virtual ~ProcessHandle() = default;
    // True while the program has not exited.
    virtual bool running() = 0;
};

// One synchronous HTTP GET (libcurl on this machine). The timeouts keep a peer that hangs from blocking the caller
// for long: connectTimeoutMs bounds the connection, readTimeoutMs the whole answer after it.
struct HttpRequest {
    std::string host         = "127.0.0.1";  // numeric IPv4 address
    int port                 = 80;
    std::string target       = "/";  // request target, already percent-encoded where needed
    int connectTimeoutMs     = 250;
    int readTimeoutMs        = 500;
    std::size_t maxBodyBytes = 4u << 20;
    // When set, the request ends early (as failed) soon after this becomes true, so an
    // owner shutting down does not wait out the timeouts.
    const std::atomic<bool>* cancel = nullptr;
};

// The answer of a GET. `ok` is false when no usable answer came: no connection, no status
// line in time, a malformed head, or a status outside 2xx. A failure while reading the
// body after a good head leaves `ok` true with an empty body (bodyError tells it apart).
struct HttpResult {
    bool ok    = false;
    int status = 0;
    std::string body;
    bool bodyError = false;
    std::string error;  // why the request failed, for diagnostics
};

// The operating-system services a component may need: start a program, look for a file,
// fetch a text over HTTP. Components reach them through this interface so that tests can
// hand in fakes.
class OsServices {
public:
    virtual ~OsServices() = default;

    // Starts `program` with no arguments, no shell and no window, with `workingFolder` as
    // its current folder ("" keeps the caller's). Returns nullptr when it cannot be started.
    virtual std::unique_ptr<ProcessHandle> startProgram(const std::string& program,
                                                        const std::string& workingFolder) = 0;
    // True when `path` names an existing regular file.
    virtual bool fileExists(const std::string& path)       = 0;
    virtual HttpResult httpGet(const HttpRequest& request) = 0;
    // The folder of the running program, ending with its separator; "" when unknown.
    virtual std::string programFolder() { return {}; }
};

// The services of this machine: POSIX processes, the file system and sockets.
class PosixOsServices : public OsServices {
public:
    std::unique_ptr<ProcessHandle> startProgram(const std::string& program,
                                                const std::string& workingFolder) override;
    bool fileExists(const std::string& path) override;
    HttpResult httpGet(const HttpRequest& request) override;
    std::string programFolder() override;
};

}  // namespace korvane::os
