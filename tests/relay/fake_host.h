#pragma once

#include "platform/os/os_services.h"
#include "relay/relay_host.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace korvane::relaytest {

// OS services for relay tests: files and program starts are faked and recorded; HTTP goes
// to `http`, which by default is this machine's real client (so a TestBridge answers).
class FakeOs : public os::OsServices {
public:
    struct FakeProcess : os::ProcessHandle {
        explicit FakeProcess(const bool& runs) : _runs(runs) {}
        bool running() override { return _runs; }

    private:
        const bool& _runs;
    };

    // Whether the programs it started are still running.
    bool processesRun = true;

    std::set<std::string> files;
    bool canStart = true;
    std::vector<std::pair<std::string, std::string>> started;  // program, working folder
    std::vector<std::string> requestTargets;
    std::string programDir;  // the running program's folder
    std::function<os::HttpResult(const os::HttpRequest&)> http = [this](const os::HttpRequest& r) {
        return _real.httpGet(r);
    };

    std::unique_ptr<os::ProcessHandle> startProgram(const std::string& program,
                                                    const std::string& folder) override {
        started.emplace_back(program, folder);
        return canStart ? std::make_unique<FakeProcess>(processesRun) : nullptr;
    }
    bool fileExists(const std::string& path) override { return files.count(path) != 0; }
    std::string programFolder() override { return programDir; }
    os::HttpResult httpGet(const os::HttpRequest& request) override {
        requestTargets.push_back(request.target);
        return http(request);
    }

private:
    os::PosixOsServices _real;
};

// A relay host with a clock the test moves, a platform name it chooses, and a record of
// the messages sent to the front-end.
class FakeHost : public relay::RelayHost {
public:
    struct Message {
        std::string name;
        std::string argument;
        bool operator==(const Message&) const = default;
    };

    double clock         = 0;
    std::string platform = "WindowsPlayer";
    std::string data     = "C:\\Games\\Korvane\\Korvane_Data";
    FakeOs fakeOs;
    std::vector<Message> messages;

    double now() override { return clock; }
    std::string platformName() override { return platform; }
    std::string dataPath() override { return data; }
    os::OsServices& os() override { return fakeOs; }
    void sendToFrontEnd(const std::string& message, const std::string& argument) override {
        messages.push_back({message, argument});
    }

    // The arguments of every message of this name, in order.
    std::vector<std::string> sent(const std::string& name) const {
        std::vector<std::string> out;
        for (const Message& m : messages) {
            if (m.name == name) {
                out.push_back(m.argument);
            }
        }
        return out;
    }
};

}  // namespace korvane::relaytest
