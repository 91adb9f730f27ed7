/*
 * Starts the game in a virtual X display with a script of player actions, then turns what the run
 * left behind into values a test can check. A run yields its exit code and the text of its two
 * output streams; the parsers pick positions and shown texts out of that text, line by line. The
 * picture helpers take points in canvas units and go through the same canvas-to-pixel mapping, so
 * a position parsed from the output can be looked up directly in a screenshot.
 */
#include "game_run.h"

#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace e2e {

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Blocks until the game ends. The script and both output files are named after the run, so runs
// going at the same time in one folder need different names.
GameRun runGame(const fs::path& workDir,
                const fs::path& config,
                const std::string& name,
                const std::string& script,
                const std::string& size,
                const RunOptions& options) {
    fs::create_directories(workDir);
    const fs::path scriptFile = workDir / (name + ".script");
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the game reads it.
    std::ofstream(scriptFile) << script;
    const fs::path out = workDir / (name + ".out"), err = workDir / (name + ".err");
    const std::string display =
        options.firstDisplay > 0 ? " -n " + std::to_string(options.firstDisplay) : "";
    // The extra arguments reach the shell as they are, so the caller quotes values with spaces,
    // such as a FEN. The virtual screen and the window get the same size.
    const std::string command =
        // The game speaks English here, whatever language the machine is set to.
        "LANGUAGE=en KORVANE_CONFIG_DIR='" + config.string() + "' xvfb-run -a" + display
        + " -s '-screen 0 " + size + "x24' '" KORVANE_GAME "' --size " + size + " --script '"
        + scriptFile.string() + "' --stats " + options.arguments + " > '" + out.string() + "' 2> '"
        + err.string() + "'";
    GameRun run;
    const int status = std::system(command.c_str());
    // A shell that did not exit normally gives -1, which no real exit code equals.
    run.exitCode     = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output       = readFile(out);
    run.errors       = readFile(err);
    return run;
}

// Wipes the folder first, so nothing from an earlier run survives. Both strings go into the JSON
// unescaped; the extra values are whole members without a leading comma.
void writeSettings(const fs::path& config,
                   const std::string& savedGame,
                   const std::string& moreValues) {
    fs::remove_all(config);
    fs::create_directories(config);
    std::ofstream(config / "prefs.json")
        << "{\"format\": \"korvane-preferences\", \"version\": 1, \"values\": {"
           "\"PolicyNotShowed\": 0, \"Sounds\": 0, \"TwoPlayers\": 0, \"GameState\": 0, "
           "\"SavedGameList\": \""
        << savedGame << "\"" << (moreValues.empty() ? "" : ", " + moreValues) << "}}\n";
}

// A later line for the same name replaces the earlier one, but a "hidden" line removes nothing.
// The text starts after the first ": ", so it may contain more colons.
std::map<std::string, std::string> shownTexts(const std::string& output) {
    std::map<std::string, std::string> texts;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        std::istringstream l(line);
        std::string word, name, at;
        if (l >> word >> name >> at && word == "text" && at == "at") {
            const std::size_t colon = line.find(": ");
            if (colon != std::string::npos) {
                texts[name] = line.substr(colon + 2);
            }
        }
    }
    return texts;
}

std::map<std::string, std::pair<float, float>> squarePoints(const std::string& output) {
    std::map<std::string, std::pair<float, float>> points;
    std::istringstream in(output);
    std::string word, name, at;
    float x = 0, y = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream l(line);
        if (l >> word >> name >> at >> x >> y && word == "square" && at == "at") {
            points[name] = {x, y};
        }
    }
    return points;
}

std::map<std::string, platform::Rect> textRects(const std::string& output) {
    std::map<std::string, platform::Rect> rects;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        std::istringstream l(line);
        std::string word, name, at;
        platform::Rect r;
        if (l >> word >> name >> at >> r.x >> r.y >> r.w >> r.h && word == "text" && at == "at") {
            rects[name] = r;
        }
    }
    return rects;
}

// The smaller ratio makes the whole canvas fit, and the spare room is halved: a 960x720 canvas in
// a 1280x720 picture would get scale 1 and offsets 160 and 0.
Canvas Canvas::of(const PngPicture& pic) {
    Canvas c;
    const platform::Vec2 canvas = platform::canvasForWindow(pic.width, pic.height);
    c.width                     = canvas.x;
    c.height                    = canvas.y;
    c.scale                     = std::min(pic.width / c.width, pic.height / c.height);
    c.offsetX                   = (pic.width - c.width * c.scale) / 2;
    c.offsetY                   = (pic.height - c.height * c.scale) / 2;
    return c;
}

Rgb patch(const PngPicture& pic, float cx, float cy) {
    const Canvas c = Canvas::of(pic);
    Rgb sum;
    int n        = 0;
    const int px = static_cast<int>(std::lround(c.offsetX + cx * c.scale));
    // Canvas y grows upward while picture rows run downward: at scale 1 without offset, y 4 in a
    // 720-pixel picture is row 715.
    const int py = pic.height - 1 - static_cast<int>(std::lround(c.offsetY + cy * c.scale));
    // Averages up to 49 pixels; those outside the picture are left out of both sum and count.
    for (int y = py - 3; y <= py + 3; ++y) {
        for (int x = px - 3; x <= px + 3; ++x) {
            if (x < 0 || y < 0 || x >= pic.width || y >= pic.height) {
                continue;
            }
            const std::uint8_t* p = &pic.rgba[static_cast<std::size_t>((y * pic.width + x) * 4)];
            sum.r += p[0], sum.g += p[1], sum.b += p[2];
            ++n;
        }
    }
    if (n > 0) {
        sum.r /= n, sum.g /= n, sum.b /= n;
    }
    return sum;
}

double distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

double barsSpread(const PngPicture& pic) {
    const Canvas c            = Canvas::of(pic);
    // One pixel of margin keeps the canvas's blended edge out: offset 160 in a width of 1280
    // compares columns 0 to 158 and 1121 to 1279. Offset 0 gives -1, so that axis has no bars.
    const int left            = static_cast<int>(std::floor(c.offsetX)) - 1;
    const int right           = pic.width - left;
    const int top             = static_cast<int>(std::floor(c.offsetY)) - 1;
    const int bottom          = pic.height - top;
    // The top left pixel lies in a bar whenever there is one, so it serves as the reference
    // colour.
    const std::uint8_t* first = pic.rgba.data();
    double spread             = 0;
    for (int y = 0; y < pic.height; ++y) {
        for (int x = 0; x < pic.width; ++x) {
            if (x >= left && x < right && y >= top && y < bottom) {
                continue;
            }
            const std::uint8_t* p = &pic.rgba[static_cast<std::size_t>((y * pic.width + x) * 4)];
            spread                = std::max(spread, static_cast<double>(std::abs(p[0] - first[0])
                                                          + std::abs(p[1] - first[1])
                                                          + std::abs(p[2] - first[2])));
        }
    }
    return spread;
}

}  // namespace e2e
