// Plays the game under Xvfb (1280x720, Mesa's software renderer) and prints its frame
// figures: time to the first menu frame, frame work in 3D with shadows off and on and in
// 2D, the slowest frame while the computer thinks at strength 5, and peak memory.

#include "platform/prefs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path workDir = BENCH_WORK_DIR;

std::string run(const std::string& name, int shadows, const std::string& script) {
    const fs::path config = workDir / name;
    fs::remove_all(config);
    fs::create_directories(config);
    {
        platform::FilePreferenceStore prefs(config / "prefs.json");
        prefs.setInt("PolicyNotShowed", 0);
        prefs.setInt("RTS", shadows);
        prefs.setInt("ChessStr", 5);
        prefs.setInt("sidePref", 0);
    }
    const fs::path scriptFile = workDir / (name + ".script");
    std::ofstream(scriptFile) << script;
    const fs::path out        = workDir / (name + ".out");
    const std::string command = "KORVANE_CONFIG_DIR='" + config.string()
                                + "' xvfb-run -a -s '-screen 0 1280x720x24' '" KORVANE_GAME
                                  "' --stats --script '"
                                + scriptFile.string() + "' > '" + out.string() + "' 2>/dev/null";
    int status = std::system(command.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    if (status != 0) {
        std::cerr << name << ": the game ended with status " << status << "\n";
    }
    return text.str();
}

const char* const intoGame =
    "wait-for pve 30\npress pve\nwait-for pb 30\npress pb\nwait-for ViewBut 60\nwait-seconds 2\n";

}  // namespace

int main() {
    fs::create_directories(workDir);
    std::cout << "== start, menu only\n" << run("menu", 0, "wait-seconds 3\nquit\n");
    std::cout << "== 3D, shadows off; 2D; the computer thinking at strength 5\n"
              << run("plain", 0,
                     std::string(intoGame)
                         + "mark warm-up\nwait-seconds 5\nmark 3d-shadows-off\n"
                           "press ViewBut\nwait-seconds 2\nmark switch\nwait-seconds 5\nmark 2d\n"
                           "press ViewBut\nwait-seconds 2\nmark switch-back\n"
                           "click-square e2\nwait-frames 5\nclick-square e4\nwait-engine\n"
                           "mark engine-thinking\nquit\n");
    std::cout << "== 3D, shadows on\n"
              << run("shadows", 1,
                     std::string(intoGame)
                         + "mark warm-up\nwait-seconds 5\nmark 3d-shadows-on\nquit\n");
    return 0;
}
