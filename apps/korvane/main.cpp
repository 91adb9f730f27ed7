// The game: the menu scene first, then the board; in a window, or without one for
// scripted runs. Only wiring lives here.

#include "apps/korvane/board_options.h"
#include "apps/korvane/command_line.h"
#include "apps/korvane/content_wiring.h"
#include "apps/korvane/diagnostic_relay.h"
#include "apps/korvane/frame_stats.h"
#include "apps/korvane/frame_trace.h"
#include "apps/korvane/headless_script_input.h"
#include "apps/korvane/script_runner.h"
#include "apps/korvane/starting_game.h"
#include "board_scene/chess_scene.h"
#include "menus/game_list_panel.h"
#include "menus/menu_scene.h"
#include "online/online_session.h"
#include "platform/engine.h"
#include "platform/game_files.h"
#include "platform/headless.h"
#include "platform/os/pipe_process.h"
#include "platform/prefs.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/thread_priority.h"
#include "scene_kit/translation.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using korvane::app::CommandLine;
using korvane::app::ScriptRunner;

std::atomic<bool> stopSignal{false};

void onSignal(int) {
    stopSignal = true;
}

constexpr std::size_t maxScriptBytes = 1 << 20;
// A window at rest still looks for changes that scene code made without saying so.
constexpr double restingCheckSeconds = 0.25;
// The longest single wait for input; the loop then steps once and waits again.
constexpr double longestWait = 1.0;

class WindowInput : public korvane::app::ScriptInput {
public:
    explicit WindowInput(korvane::sdl::SdlBackend& b) : backend_(b) {}
    void movePointer(platform::Vec2 p) override { backend_.injectPointer(p.x, p.y); }
    void setButton(bool down) override { backend_.injectButton(down); }
    void setKey(platform::Key k, bool down) override { backend_.injectKey(k, down); }
    void typeText(const std::string& utf8) override { backend_.injectText(utf8); }
    bool requestScreenshot(const std::string& path) override {
        backend_.requestScreenshot(path);
        return true;
    }

private:
    korvane::sdl::SdlBackend& backend_;
};

// Where the frames go and where scripted input comes in: a window, or nothing drawn.
struct Frontend {
    std::unique_ptr<platform::Backend> backend;
    std::unique_ptr<korvane::app::ScriptInput> scriptInput;
    korvane::sdl::SdlBackend* window = nullptr;
};

// The script named on the command line, parsed; an error text when it cannot be used.
std::optional<korvane::app::ParsedScript> loadScript(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read script " + path;
        return std::nullopt;
    }
    std::ostringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    if (text.size() > maxScriptBytes) {
        error = "script " + path + " is larger than 1 MB";
        return std::nullopt;
    }
    korvane::app::ParsedScript script = korvane::app::parseScript(text);
    if (!script.error.empty()) {
        error = path + ", " + script.error;
        return std::nullopt;
    }
    return script;
}

// The catalogues of the game's texts: beside the installed program (PREFIX/share/locale
// next to PREFIX/bin or PREFIX/games), else those of the build.
std::string catalogueFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto installed = program.parent_path().parent_path() / "share" / "locale";
        if (std::filesystem::exists(installed / "de" / "LC_MESSAGES" / "korvane.mo", error)) {
            return installed.string();
        }
    }
    return KORVANE_BUILD_LOCALE_DIR;
}

// The window, or the headless backend with --headless; nothing when no window opens.
std::optional<Frontend> openFrontend(const CommandLine& options) {
    Frontend frontend;
    if (options.headless) {
        auto headless        = std::make_unique<platform::HeadlessBackend>();
        frontend.scriptInput = std::make_unique<korvane::app::HeadlessScriptInput>(*headless);
        frontend.backend     = std::move(headless);
        return frontend;
    }
    korvane::sdl::SdlBackend::Options windowOptions;
    windowOptions.title       = "Korvane Chess";
    windowOptions.windowClass = KORVANE_APP_ID;
    windowOptions.iconImage   = "app.icon";
    windowOptions.width       = options.width;
    windowOptions.height      = options.height;
    windowOptions.content     = korvane::app::makeGameContent();
    auto window               = std::make_unique<korvane::sdl::SdlBackend>(windowOptions);
    if (!window->ok()) {
        std::cerr << "korvane: " << window->error() << "\n"
                  << "korvane: no usable display? Run it under a virtual one:\n"
                  << "    xvfb-run -a -s \"-screen 0 1280x720x24\" korvane\n"
                  << "or use --headless for a run without a window.\n";
        return std::nullopt;
    }
    frontend.window      = window.get();
    frontend.scriptInput = std::make_unique<WindowInput>(*window);
    frontend.backend     = std::move(window);
    return frontend;
}

// `games`: the games of a file named on the command line, listed by the menu when it
// first starts.
void registerScenes(platform::Engine& engine,
                    const CommandLine& options,
                    bool windowed,
                    std::optional<korvane::menus::StartingGameList> games) {
    // The menu with its way to online play.
    auto firstList =
        std::make_shared<std::optional<korvane::menus::StartingGameList>>(std::move(games));
    engine.registerScene(
        std::string(korvane::menus::kMenuSceneName), [firstList](platform::Scene& scene) {
            korvane::menus::buildMenuScene(scene);
            korvane::online::addOnlineEntry(scene);
            if (*firstList) {
                korvane::menus::showStartingGameList(scene, std::move(**firstList));
                firstList->reset();
            }
        });
    engine.registerScene(korvane::online::ONLINE_SCENE_NAME,
                         [](platform::Scene& scene) { korvane::online::buildOnlineScene(scene); });
    korvane::app::BoardOptions boardOptions;
    // A window draws on demand, and a label showing each frame's time would change with
    // every frame and so never let it rest: there --stats prints its figures instead.
    boardOptions.frameTimeOverlay = options.stats && (!windowed || options.everyFrame);
    engine.registerScene(
        korvane::board::CHESS_SCENE_NAME,
        korvane::app::withBoardOptions(korvane::board::buildChessScene, boardOptions));
}

// Screenshots written since the last frame and whether the window is still open; a failed
// screenshot sets the exit code.
bool windowStillOpen(korvane::sdl::SdlBackend& window, int& exitCode) {
    for (const auto& [path, ok] : window.takeScreenshotResults()) {
        if (!ok) {
            std::cerr << "korvane: could not write screenshot " << path << "\n";
            exitCode = 3;
        }
    }
    return !window.closed();
}

// Runs frames until the game quits, the window closes, a signal arrives, --frames is
// reached or the script fails; returns the exit code. A window draws on demand and waits
// for input at rest; a headless run keeps its fixed steps.
int runFrames(platform::Engine& engine,
              const Frontend& frontend,
              std::optional<ScriptRunner>& runner,
              korvane::app::DiagnosticRelay& diagnostics,
              korvane::app::FrameStats& stats,
              korvane::app::FrameTrace* trace,
              const CommandLine& options) {
    const bool windowed = frontend.window != nullptr;
    // In a window the searches run at the weakest priority, so that the frame loop and
    // the renderer do not wait for them.
    if (windowed) {
        platform::setBackgroundPriority(platform::BackgroundPriority::Lowest);
    }
    engine.setDrawOnDemand(windowed && !options.everyFrame);
    if (windowed) {
        frontend.window->setSkipUnchanged(!options.everyFrame);
        frontend.window->setKeepScene(!options.everyFrame);
    }
    engine.setRestingCheckInterval(windowed ? restingCheckSeconds : 0);
    bool scriptDone = !runner;
    int exitCode    = 0;
    auto last       = Clock::now();
    double waited   = 0;  // seconds the loop last spent waiting for input
    for (long frame = 0; options.maxFrames == 0 || frame < options.maxFrames; ++frame) {
        if (stopSignal) {
            break;
        }
        for (const std::string& line : diagnostics.take()) {
            engine.app().log(line);
        }
        if (runner && !scriptDone) {
            ScriptRunner::Status status = runner->beforeFrame(engine);
            if (status == ScriptRunner::Status::Failed) {
                std::cerr << "korvane: " << runner->failure() << "\n";
                // One more frame writes the screenshots asked for before the failure.
                engine.requestRedraw();
                engine.step(1.0f / 60);
                return 3;
            }
            if (status == ScriptRunner::Status::Finished) {
                scriptDone = true;
                if (windowed) {
                    engine.setRecording(false);
                } else {
                    engine.app().quit();  // nothing more can happen without a user
                }
            }
        }
        if (windowed && frontend.window->screenshotPending()) {
            engine.requestRedraw();
        }
        const auto begin = Clock::now();
        // Real frame time, so tweens, timers and the computer's thinking run at the
        // pace the player sees; a stall (dragging the window) counts as one slow frame,
        // while time spent waiting for input at rest counts in full.
        float dt = std::chrono::duration<float>(begin - last).count();
        dt       = std::clamp(dt, 1.0f / 1000, 0.1f + static_cast<float>(waited));
        last     = begin;
        if (trace) {
            trace->beginFrame();
        }
        engine.step(dt);
        const auto end = Clock::now();
        stats.frameDone(begin, end, engine.lastStepDrew());
        if (trace && windowed) {
            trace->frameDone(begin, end, engine.lastStepDrew(), frontend.window->lastPhases(),
                             engine.workers().runningJobs());
        }
        if (windowed && !windowStillOpen(*frontend.window, exitCode)) {
            break;
        }
        if (engine.quitRequested() || exitCode != 0) {
            break;
        }
        frontend.backend->spendSpareTime();
        // At rest, wait for input (or a worker's result) until the next timed event;
        // otherwise hold the scene's frame rate (the virtual display has no vertical sync).
        const double longest =
            runner && !scriptDone ? runner->secondsItMayWait(engine, longestWait) : longestWait;
        const double wait = engine.secondsUntilNextStep(longest);
        waited            = 0;
        if (wait > 0) {
            const auto waitStart = Clock::now();
            frontend.backend->waitForInput(wait);
            waited = std::chrono::duration<double>(Clock::now() - waitStart).count();
            continue;
        }
        const int fps = std::clamp(engine.app().targetFrameRate(), 1, 240);
        std::this_thread::sleep_until(begin + std::chrono::microseconds(1'000'000 / fps));
    }
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = Clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = korvane::app::parseCommandLine(args);
    if (!parsed.options) {
        // One line: what is wrong, and where the options are described.
        std::cerr << "korvane: " << parsed.error << " (korvane --help lists the options)\n";
        return 2;
    }
    const CommandLine& options = *parsed.options;
    if (options.help) {
        std::cout << korvane::app::usageText("korvane");
        return 0;
    }
    if (options.version) {
        std::cout << "korvane " << KORVANE_VERSION << "\n";
        return 0;
    }
    korvane::useCatalogues(catalogueFolder());
    // Outside engines chosen as opponents run as programs on pipes.
    platform::setProgramStarter(std::make_shared<korvane::os::PosixProgramStarter>());
    std::optional<korvane::app::ParsedScript> script;
    if (!options.scriptPath.empty()) {
        std::string error;
        script = loadScript(options.scriptPath, error);
        if (!script) {
            std::cerr << "korvane: " << error << "\n";
            return 2;
        }
    }
    std::string startError;
    std::optional<korvane::app::StartingGame> startingGame =
        korvane::app::readStartingGame(options, startError);
    if (!startError.empty()) {
        std::cerr << "korvane: " << startError << "\n";
        return 2;
    }

    std::optional<Frontend> frontend = openFrontend(options);
    if (!frontend) {
        return 1;
    }

    // Declared before the engine so it outlives the search threads the engine joins.
    korvane::app::DiagnosticRelay diagnostics;
    korvane::app::DiagnosticSinkScope diagnosticSink(diagnostics);
    auto prefsFile = platform::FilePreferenceStore::defaultLocation();
    platform::Engine engine(*frontend->backend,
                            std::make_unique<platform::FilePreferenceStore>(prefsFile));
    engine.app().setVersion(KORVANE_VERSION);
    engine.app().setPlatformName(options.headless ? "Headless" : "Linux");
    engine.app().setDataPath(prefsFile.parent_path().string());
    engine.app().setGamesPath(platform::gamesFolder().string());
    std::optional<korvane::menus::StartingGameList> gameList;
    if (startingGame && startingGame->manyGames()) {
        gameList.emplace(korvane::menus::StartingGameList{
            std::make_shared<const std::string>(std::move(startingGame->text)),
            std::move(startingGame->games),
            std::filesystem::path(options.pgnPath).filename().string(), options.twoPlayers});
        startingGame.reset();
    }
    registerScenes(engine, options, frontend->window != nullptr, std::move(gameList));
    if (startingGame) {
        korvane::app::handOverStartingGame(engine.prefs(), *startingGame);
        engine.loadScene(korvane::board::CHESS_SCENE_NAME);
    } else {
        engine.loadScene(korvane::menus::kMenuSceneName);
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    std::optional<ScriptRunner> runner;
    if (script) {
        runner.emplace(std::move(script->commands), *frontend->scriptInput);
    }
    // Records of sounds, messages and log lines are only read by a script; a long session
    // without one keeps none, and a windowed script stops keeping them once it is done.
    engine.setRecording(runner.has_value());
    korvane::app::FrameStats stats(started);
    if (runner && options.stats) {
        runner->onMark = [&stats](const std::string& label) { stats.mark(label, std::cout); };
    }
    std::optional<korvane::app::FrameTrace> trace;
    if (!options.frameTracePath.empty()) {
        trace.emplace(options.frameTracePath, started);
    }
    const int exitCode = runFrames(engine, *frontend, runner, diagnostics, stats,
                                   trace ? &*trace : nullptr, options);
    if (options.stats) {
        stats.print(std::cout, engine.frameCounts());
    }
    return exitCode;
}
