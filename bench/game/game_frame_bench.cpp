// Plays the game under Xvfb (1280x720, Mesa's software renderer) and prints its frame
// figures, each on a line of its own so that runs can be compared:
//   first_frame_ms       time from start to the first drawn menu frame
//   launch_to_board_ms   time from start to a board ready for the first move, through the
//                        menu as a player goes: the one-player button, then Play, each
//                        pressed once it stands still (three frames in the same place), and
//                        the board's view button pressable; the median of three runs
//   idle_cpu_first_10s   CPU time of the whole process over the first 10 s of the board
//                        (human to move, the turn mark showing), drawn on demand
//   peak_mb              the largest peak memory of the runs
//   idle_cpu_s           CPU time of the whole process over 10 s of an idle board (human to
//                        move, nothing moving), as the game draws on demand; beside it the
//                        same with every frame drawn, as a window did before
//   thinking_slowest_ms  slowest frame while the top level thinks, every frame drawn (the
//                        worst case: the player turns the board while the computer thinks);
//                        on all cores and pinned to two, with the medians beside them. The
//                        game starts from a middle-game position, out of the opening book,
//                        so that the computer really searches (about a second at the top
//                        level). thinking_search_slowest_ms counts only the frames drawn while
//                        the search runs (from --frame-trace), without the two moves' own
//                        animation around it.
//   shadows_fps          3D with real-time shadows, every frame drawn: mean rate and p99
//   plain_fps, flat_fps  3D without shadows and 2D, every frame drawn
//   thinking_on_demand_search_ms  the top level's search on a still board, drawn on demand
//                        as in the game: the frames drawn while it runs and the CPU it costs
// Frame rates are "possible" rates: 1000 / mean frame work, the loop's pacing left out.

#include "platform/prefs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path workDir = BENCH_WORK_DIR;

struct Run {
    std::string text;
    double firstFrameMs = -1;
    double peakMb       = -1;
};

// One stretch between two marks, as --stats prints it.
struct Stretch {
    double meanMs = 0, medianMs = 0, p99Ms = 0, slowestMs = 0, cpuS = 0;
    double atMs = 0;  // when the stretch ended, from the process's start
    long frames = 0;
};

Run run(const std::string& name,
        int shadows,
        int level,
        const std::string& script,
        const std::string& extra   = "",
        const std::string& wrapper = "") {
    const fs::path config = workDir / name;
    fs::remove_all(config);
    fs::create_directories(config);
    {
        platform::FilePreferenceStore prefs(config / "prefs.json");
        prefs.setInt("PolicyNotShowed", 0);
        prefs.setInt("RTS", shadows);
        prefs.setInt("ChessStr", level);
        prefs.setInt("sidePref", 0);
    }
    const fs::path scriptFile = workDir / (name + ".script");
    std::ofstream(scriptFile) << script;
    const fs::path out = workDir / (name + ".out");
    const std::string command =
        "KORVANE_CONFIG_DIR='" + config.string() + "' " + wrapper
        + " xvfb-run -a -s '-screen 0 1280x720x24' '" KORVANE_GAME "' --stats " + extra
        + " --script '" + scriptFile.string() + "' > '" + out.string() + "' 2>/dev/null";
    int status = std::system(command.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    if (status != 0) {
        std::cerr << name << ": the game ended with status " << status << "\n";
    }
    Run r;
    r.text = text.str();
    std::smatch m;
    if (std::regex_search(r.text, m, std::regex(R"(first frame drawn after ([0-9.]+) ms)"))) {
        r.firstFrameMs = std::stod(m[1]);
    }
    if (std::regex_search(r.text, m, std::regex(R"(peak memory ([0-9.]+) MB)"))) {
        r.peakMb = std::stod(m[1]);
    }
    return r;
}

std::optional<Stretch> stretch(const Run& r, const std::string& label) {
    Stretch s;
    std::smatch m;
    const std::regex frames("mark " + label
                            + R"(: frames ([0-9]+), mean frame work ([0-9.]+) ms \([0-9.]+ fps)"
                              R"( possible\), median ([0-9.]+) ms, p99 ([0-9.]+) ms, slowest)"
                              R"( ([0-9.]+) ms)");
    const std::regex cpu("mark " + label + R"(: skipped [0-9]+, cpu ([0-9.]+) s, at ([0-9.]+) ms)");
    if (std::regex_search(r.text, m, frames)) {
        s.frames    = std::stol(m[1]);
        s.meanMs    = std::stod(m[2]);
        s.medianMs  = std::stod(m[3]);
        s.p99Ms     = std::stod(m[4]);
        s.slowestMs = std::stod(m[5]);
    }
    if (!std::regex_search(r.text, m, cpu)) {
        return std::nullopt;
    }
    s.cpuS = std::stod(m[1]);
    s.atMs = std::stod(m[2]);
    return s;
}

// The frames drawn while a worker (the search) ran, from a --frame-trace file: how many,
// their median and the slowest, in ms.
struct SearchFrames {
    long frames     = 0;
    double medianMs = 0, slowestMs = 0;
};

SearchFrames searchFrames(const fs::path& trace) {
    std::ifstream in(trace);
    std::vector<double> ms;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        double begin = 0, frame = 0, phase = 0;
        int jobs = 0;
        fields >> begin >> frame;
        for (int i = 0; i < 5; ++i) {
            fields >> phase;  // the phases and the main thread's wait for a core
        }
        if (fields >> jobs && jobs > 0) {
            ms.push_back(frame);
        }
    }
    SearchFrames f;
    if (ms.empty()) {
        return f;
    }
    std::sort(ms.begin(), ms.end());
    f.frames    = static_cast<long>(ms.size());
    f.medianMs  = ms[ms.size() / 2];
    f.slowestMs = ms.back();
    return f;
}

double fps(const Stretch& s) {
    return s.meanMs > 0 ? 1000.0 / s.meanMs : 0.0;
}

const char* const intoGame =
    "wait-for pve 30\npress pve\nwait-for pb 30\npress pb\nwait-for ViewBut 60\n";

// The player's first move, then the computer's answer.
const char* const thinking = "mark before\nclick-square e2\nwait-frames 5\nclick-square e4\n"
                             "wait-engine\nmark thinking\nquit\n";

// A quiet middle game with White (the player) to move, which no opening book knows; the
// player's h2-h3, then the computer's search and answer.
const char* const middleGame =
    "--fen 'r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2PP1N2/PP3PPP/RNBQ1RK1 w - - 0 7'";
const char* const searching =
    "wait-for ViewBut 60\nwait-seconds 2\nmark warm-up\nwait-seconds 3\nmark before\n"
    "click-square h2\nwait-frames 5\nclick-square h3\nwait-engine\nmark thinking\nquit\n";

}  // namespace

int main() {
    fs::create_directories(workDir);
    std::cout << std::fixed << std::setprecision(2);
    double peak = 0;
    auto keep   = [&peak](const Run& r) {
        peak = std::max(peak, r.peakMb);
        return r;
    };

    const Run menu = keep(run("menu", 0, 5, "wait-seconds 3\nquit\n"));
    std::cout << "first_frame_ms " << menu.firstFrameMs << "\n";

    std::vector<double> launches;
    for (int i = 0; i < 3; ++i) {
        const Run r = keep(run("launch", 0, 5, std::string(intoGame) + "mark board\nquit\n"));
        if (auto s = stretch(r, "board")) {
            launches.push_back(s->atMs);
        }
    }
    std::sort(launches.begin(), launches.end());
    std::cout << "launch_to_board_ms " << (launches.empty() ? -1.0 : launches[launches.size() / 2])
              << "\n";

    const Run first =
        keep(run("idle-first", 0, 5,
                 std::string(intoGame) + "mark ready\nwait-seconds 10\nmark idle\nquit\n"));
    {
        auto a = stretch(first, "ready"), b = stretch(first, "idle");
        std::cout << "idle_cpu_first_10s " << (a && b ? b->cpuS - a->cpuS : -1.0) << " frames "
                  << (b ? b->frames : -1) << "\n";
    }

    // The turn indicator pulses for a few seconds after the turn passes; the idle stretch
    // starts once it has settled.
    const std::string idleScript =
        std::string(intoGame) + "wait-seconds 9\nmark settled\nwait-seconds 10\nmark idle\nquit\n";
    const Run idle      = keep(run("idle", 0, 5, idleScript));
    const Run idleEvery = keep(run("idle-every-frame", 0, 5, idleScript, "--every-frame"));
    for (const auto& [label, r] :
         {std::pair{"idle_cpu_s", &idle}, std::pair{"idle_cpu_s_every_frame", &idleEvery}}) {
        auto a = stretch(*r, "settled"), b = stretch(*r, "idle");
        std::cout << label << " " << (a && b ? b->cpuS - a->cpuS : -1.0) << "\n";
    }

    const Run plain = keep(run("plain", 0, 5,
                               std::string(intoGame)
                                   + "wait-seconds 2\nmark warm-up\nwait-seconds 5\nmark 3d\n"
                                     "press ViewBut\nwait-seconds 2\nmark switch\n"
                                     "wait-seconds 5\nmark 2d\nquit\n",
                               "--every-frame"));
    if (auto s = stretch(plain, "3d")) {
        std::cout << "plain_fps " << fps(*s) << " p99_ms " << s->p99Ms << "\n";
    }
    if (auto s = stretch(plain, "2d")) {
        std::cout << "flat_fps " << fps(*s) << " p99_ms " << s->p99Ms << "\n";
    }

    const Run shadows = keep(run("shadows", 1, 5,
                                 std::string(intoGame)
                                     + "wait-seconds 2\nmark warm-up\nwait-seconds 5\n"
                                       "mark still\n"
                                     + thinking,
                                 "--every-frame"));
    if (auto s = stretch(shadows, "still")) {
        std::cout << "shadows_fps " << fps(*s) << " p99_ms " << s->p99Ms << "\n";
    }
    if (auto s = stretch(shadows, "thinking")) {
        std::cout << "shadows_moving_fps " << fps(*s) << " p99_ms " << s->p99Ms << "\n";
    }

    // The top level (the second engine) and the most threaded one (level 5, four threads).
    for (int level : {7, 5}) {
        for (const auto& [suffix, wrapper] :
             {std::pair{"", ""}, std::pair{"_two_cores", "taskset -c 0,1"}}) {
            const std::string name = "thinking-" + std::to_string(level) + suffix;
            const fs::path trace   = workDir / (name + ".trace");
            const Run r            = keep(
                           run(name, 0, level, searching,
                               "--every-frame --frame-trace '" + trace.string() + "' " + middleGame, wrapper));
            if (auto s = stretch(r, "thinking")) {
                std::cout << "thinking_slowest_ms" << suffix << " " << s->slowestMs << " level "
                          << level << " median_ms " << s->medianMs << " frames " << s->frames
                          << "\n";
            }
            const SearchFrames f = searchFrames(trace);
            std::cout << "thinking_search_slowest_ms" << suffix << " " << f.slowestMs << " level "
                      << level << " median_ms " << f.medianMs << " frames " << f.frames << "\n";
            if (auto s = stretch(r, "before")) {
                std::cout << "before_thinking_median_ms" << suffix << " " << s->medianMs
                          << " level " << level << "\n";
            }
        }
    }
    // The same search on a still board, drawn on demand as the game does (frames that
    // change only the progress bar and the panels copy the kept scene): what thinking costs
    // a battery. cpu_s is the whole process's CPU over the stretch from the player's move to
    // the computer's answer.
    for (const auto& [suffix, wrapper] :
         {std::pair{"", ""}, std::pair{"_two_cores", "taskset -c 0,1"}}) {
        const std::string name = std::string("thinking-on-demand") + suffix;
        const fs::path trace   = workDir / (name + ".trace");
        const Run r            = keep(run(name, 0, 7, searching,
                                          "--frame-trace '" + trace.string() + "' " + middleGame, wrapper));
        const SearchFrames f   = searchFrames(trace);
        auto a = stretch(r, "before"), b = stretch(r, "thinking");
        std::cout << "thinking_on_demand_search_ms" << suffix << " median " << f.medianMs
                  << " slowest " << f.slowestMs << " frames " << f.frames << " cpu_s "
                  << (a && b ? b->cpuS - a->cpuS : -1.0) << "\n";
    }
    std::cout << "peak_mb " << peak << "\n";
    return 0;
}
