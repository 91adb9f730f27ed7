#pragma once
// Running the real game under Xvfb for the end-to-end tests, and reading what it drew.

#include "platform/math.h"
#include "png_reader.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace e2e {

struct GameRun {
    int exitCode = -1;
    std::string output;
    std::string errors;
};

std::string readFile(const std::filesystem::path& p);

// What else a run is started with.
struct RunOptions {
    std::string arguments;  // more command-line arguments, quoted as a shell reads them
    // Runs started at once need a virtual screen each: their search for a free display
    // begins here (0: the usual place).
    int firstDisplay = 0;
};

// Runs the game with `script` in a window of `size` ("WxH") on a virtual screen of that
// size, with its settings in `config`; the script, its output and its errors are kept in
// `workDir` under `name`.
GameRun runGame(const std::filesystem::path& workDir,
                const std::filesystem::path& config,
                const std::string& name,
                const std::string& script,
                const std::string& size   = "1280x720",
                const RunOptions& options = {});

// Writes a settings file: the consent given, sound off, and `savedGame` as the game to
// continue; `moreValues` ("\"Key\": value, ...") are added to them.
void writeSettings(const std::filesystem::path& config,
                   const std::string& savedGame,
                   const std::string& moreValues = "");

// "text NAME at X Y W H: TEXT" lines printed by the script's print-text: the text shown on
// an object, or nothing when it was hidden.
std::map<std::string, std::string> shownTexts(const std::string& output);
// Where those texts stood (canvas pixels, bottom-left corner first).
std::map<std::string, platform::Rect> textRects(const std::string& output);

// "square d3 at X Y" lines printed by the script's locate-square (canvas points, y up).
std::map<std::string, std::pair<float, float>> squarePoints(const std::string& output);

struct Rgb {
    double r = 0, g = 0, b = 0;
    double luminance() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
};

// Where the canvas (shaped like the window, platform/canvas.h) sits in a picture of the
// window: one scale, centred.
struct Canvas {
    double width = 1280, height = 720;
    double scale = 1, offsetX = 0, offsetY = 0;
    static Canvas of(const PngPicture& pic);
};

// Mean colour of a 7x7 patch around a canvas point.
Rgb patch(const PngPicture& pic, float cx, float cy);
double distance(const Rgb& a, const Rgb& b);

// The largest colour distance from the window's top-left pixel over the bars beside the
// canvas (0 when the canvas fills the window): anything drawn there shows up.
double barsSpread(const PngPicture& pic);

}  // namespace e2e
