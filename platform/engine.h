#pragma once
// The engine: registered scenes, the current scene, the services scenes use, and one
// frame at a time in a fixed order:
//   input (UI events, touches on colliders) -> timers and stepped routines -> start of
//   new components -> update -> tweens -> lateUpdate -> deferred destroys -> render ->
//   a pending scene load.
// Drawing on demand (for a window): a frame is drawn only when something visible may have
// changed (input, a window event, a tween, a routine, a timed call, a finished worker, a
// redraw request, a scene load); at rest the loop waits for input as long as
// secondsUntilNextStep() allows.
// Every sound, link, message, scene load, quit and log line is also recorded, so tests
// on the headless backend can assert on them.

#include "platform/app.h"
#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/frame_time.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/worker.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class UiWidget;

using SceneBuilder = std::function<void(Scene& scene)>;

struct SoundRecord {
    std::string clip;
    float volume         = 1;  // the source's volume
    float listenerVolume = 1;  // listener volume at the time of the play
    std::string objectName;    // the playing object, "" when none
    std::uint64_t frame = 0;
};

struct MessageRecord {
    std::string objectName;
    std::string message;
    std::string argument;
    bool delivered = false;  // an object and an operation of that name existed
};

// Frames drawn and frames stepped without a draw, since the engine started.
struct FrameCounts {
    std::uint64_t drawn   = 0;
    std::uint64_t skipped = 0;
};

struct Records {
    std::vector<SoundRecord> sounds;
    std::vector<std::string> linksOpened;
    std::vector<MessageRecord> messages;
    std::vector<std::string> scenesLoaded;
    std::vector<std::string> logLines;
    int quitRequests = 0;
    void clear() { *this = Records{}; }
};

class Engine {
public:
    Engine(Backend& backend, std::unique_ptr<PreferenceStore> prefs);
    ~Engine();
    Engine(const Engine&)            = delete;
    Engine& operator=(const Engine&) = delete;

    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    // Replaces the current scene with a fresh build of `name` at the end of the current
    // frame (at once when called outside a frame). Unknown names are logged and ignored.
    void loadScene(std::string_view name);
    Scene* scene() const { return _scene.get(); }

    // Runs one frame of `dt` seconds. After a frame in which quit was asked, every
    // component gets onApplicationQuit (once).
    void step(float dt);
    // Ends the application: onApplicationQuit for every component of the current scene,
    // once. Also run by the destructor.
    void shutdown();
    bool inFrame() const { return _inFrame; }
    bool quitRequested() const { return _app.quitRequested(); }

    // Off (the default), every step draws, as fixed-step runs and tests expect.
    void setDrawOnDemand(bool on) { _drawOnDemand = on; }
    bool drawOnDemand() const { return _drawOnDemand; }
    // While on demand and at rest, a frame is still offered to the backend this often (in
    // seconds; 0: never), for scene code that changes what is shown in update() without
    // saying so. Meant for a backend that skips unchanged pictures, which makes the check
    // cheap: a changed picture keeps frames coming until the picture settles.
    void setRestingCheckInterval(double seconds) { _restingCheck = seconds; }
    // The next step draws. Scene code calls this after changing what is shown outside
    // input, a tween, a routine or a timed call.
    void requestRedraw() { _redraw = true; }
    // Any thread: the next step draws, and a backend waiting for input stops waiting.
    void wake();
    // How long the frame loop may wait for input before the next step: 0 while anything
    // moves, else until the next timed call or check, at most `longest` seconds.
    double secondsUntilNextStep(double longest) const;
    bool lastStepDrew() const { return _lastStepDrew; }
    const FrameCounts& frameCounts() const { return _frameCounts; }

    Backend& backend() const { return _backend; }
    // The canvas in pixels, as the backend reported it at the start of this frame (or of
    // the scene load). Scenes lay themselves out for it and again when it changes.
    Vec2 canvasSize() const { return _canvas; }
    Time& time() { return _time; }
    Input& input() { return _input; }
    PreferenceStore& prefs() { return *_prefs; }
    Audio& audio() { return _audio; }
    Random& random() { return _random; }
    Application& app() { return _app; }
    Workers& workers() { return _workers; }
    Records& records() { return _records; }

    // Records grow with every event; a long-running program may switch them off.
    void setRecording(bool on) { _recording = on; }
    bool recording() const { return _recording; }

    // While held, the user's input (presses, releases, keys, typed text, the wheel) reaches
    // nothing: it is kept, in order, and each kept frame is played back, one a step, once
    // the hold ends, so a press made during a short transition (a camera turning) is
    // carried out after it, never lost. A pointer over the scene, not over the interface,
    // is kept as the point of the scene it touched and played back where that point is seen
    // then, so a press lands on what the user pressed even if the view moved meanwhile.
    // Window events (close, resize, hidden) pass at once. A scene load ends the hold and
    // drops what was kept.
    void setInputHeld(bool on) { _inputHeld = on; }
    bool inputHeld() const { return _inputHeld; }
    // Frames kept by the hold and not played back yet.
    std::size_t heldInputFrames() const { return _heldFrames.size(); }
    static constexpr std::size_t MAX_HELD_FRAMES = 600;

    // The widget that currently holds keyboard focus (an InputField), or nullptr.
    UiWidget* focusedWidget() const { return _focus; }
    void setFocusedWidget(UiWidget* widget) { _focus = widget; }

private:
    void loadNow(const std::string& name);
    void dispatchInput();
    void dispatchPress(Scene& scene);
    void dispatchHeld(Scene& scene);
    void dispatchRelease(Scene& scene);
    void dispatchTyping();
    // The frame the components see: the polled one, or while input is held a frame
    // without user input (the polled one kept), or a kept frame played back.
    InputFrame gateInput(InputFrame polled);
    bool wantsDraw(bool inputArrived, bool animatingBefore, bool timersRan);
    // Takes the backend's canvas size; true when it changed.
    bool readCanvasSize();

    Backend& _backend;
    std::unique_ptr<PreferenceStore> _prefs;
    Time _time;
    Input _input;
    Audio _audio;
    Random _random;
    Application _app;
    Workers _workers;
    Records _records;
    std::map<std::string, SceneBuilder, std::less<>> _builders;
    std::unique_ptr<Scene> _scene;
    std::string _pendingLoad;
    bool _hasPendingLoad = false;
    bool _inFrame        = false;
    bool _recording      = true;
    bool _shutDown       = false;
    bool _loading        = false;  // a scene is being unloaded or built
    bool _drawOnDemand   = false;
    bool _redraw         = true;
    bool _changing       = false;  // the last offered pictures kept changing
    bool _windowHidden   = false;
    bool _lastStepDrew   = false;
    int _settleFrames    = 0;
    double _restingCheck = 0;
    double _lastOffer    = 0;  // engine time of the last frame offered to the backend
    std::atomic<bool> _woken{false};
    FrameCounts _frameCounts;
    Vec2 _canvas{1280, 720};
    // Pointer press bookkeeping for UI events and touches on colliders.
    UiWidget* _pressedWidget = nullptr;
    GameObject* _touchObject = nullptr;
    UiWidget* _focus         = nullptr;
    bool _inputHeld          = false;
    struct HeldFrame {
        InputFrame frame;
        std::optional<Vec3> touched;  // the scene's point its gesture's press touched
        Vec2 offset;                  // the pointer's offset from that press on screen
    };
    struct KeptPress {
        Vec3 touched;
        Vec2 screen;
    };
    std::optional<KeptPress> _keptPress;  // the kept gesture under way
    void keepFrame(InputFrame frame);
    std::deque<HeldFrame> _heldFrames;
};

}  // namespace platform
