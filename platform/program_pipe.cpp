#include "platform/program_pipe.h"

#include <mutex>

namespace platform {

namespace {

class NoPrograms : public ProgramStarter {
public:
    std::unique_ptr<ProgramPipe> start(const std::string&, std::string& error) override {
        error = "starting programs is not available here";
        return nullptr;
    }
    std::vector<std::string> programsOnPath(bool (*)(const std::string&)) override { return {}; }
    bool isExecutableFile(const std::string&) override { return false; }
};

std::mutex& starterLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<ProgramStarter>& installed() {
    static std::shared_ptr<ProgramStarter> starter = std::make_shared<NoPrograms>();
    return starter;
}

}  // namespace

std::shared_ptr<ProgramStarter> programStarter() {
    std::lock_guard<std::mutex> hold(starterLock());
    return installed();
}

void setProgramStarter(std::shared_ptr<ProgramStarter> starter) {
    std::lock_guard<std::mutex> hold(starterLock());
    installed() = starter ? std::move(starter) : std::make_shared<NoPrograms>();
}

}  // namespace platform
