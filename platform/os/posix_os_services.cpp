#include "platform/os/http_get.h"
#include "platform/os/os_services.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace korvane::os {

namespace {

// Observes a child started with posix_spawn; reaps it once it has exited so that it does
// not linger as a zombie.
class PosixProcess : public ProcessHandle {
public:
    explicit PosixProcess(pid_t pid) : _pid(pid) {}

    bool running() override {
        if (_exited) {
            return false;
        }
        int status    = 0;
        const pid_t r = ::waitpid(_pid, &status, WNOHANG);
        if (r == _pid || (r < 0 && errno == ECHILD)) {
            _exited = true;
        }
        return !_exited;
    }

    ~PosixProcess() override { running(); }

private:
    pid_t _pid;
    bool _exited = false;
};

// The program path made absolute against the caller's folder, so that changing the
// child's working folder does not change which program runs.
std::string absoluteFrom(const std::string& path) {
    if (path.empty() || path.front() == '/') {
        return path;
    }
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) == nullptr) {
        return path;
    }
    return std::string(cwd) + "/" + path;
}

}  // namespace

std::unique_ptr<ProcessHandle> PosixOsServices::startProgram(const std::string& program,
                                                             const std::string& workingFolder) {
    const std::string file = absoluteFrom(program);
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) {
        return nullptr;
    }
    // No console of its own: the program reads nothing from the caller's input.
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!workingFolder.empty()) {
        ::posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    }
    std::vector<char*> argv{const_cast<char*>(file.c_str()), nullptr};
    pid_t pid    = 0;
    const int rc = ::posix_spawn(&pid, file.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return nullptr;
    }
    return std::make_unique<PosixProcess>(pid);
}

bool PosixOsServices::fileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string PosixOsServices::programFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        return {};
    }
    const std::string program(path, static_cast<std::size_t>(n));
    const std::size_t last = program.rfind('/');
    return last == std::string::npos ? std::string() : program.substr(0, last + 1);
}

HttpResult PosixOsServices::httpGet(const HttpRequest& request) {
    return korvane::os::httpGet(request);
}

}  // namespace korvane::os
