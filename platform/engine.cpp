#include "platform/engine.h"

#include "platform/frame_gate.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <algorithm>

namespace platform {

Engine::Engine(Backend& backend, std::unique_ptr<PreferenceStore> prefs)
    : _backend(backend),
      _prefs(prefs ? std::move(prefs) : std::make_unique<MemoryPreferenceStore>()), _audio(*this),
      _app(*this) {
    _random.seedFromClock();
    // Lets a worker end the caller's wait through wake(), which only sets an atomic flag and calls
    // a backend method meant for any thread.
    _workers.setWakeHook([this] { wake(); });
    readCanvasSize();
}

// The order matters: components hear of the end while scene and workers still exist, then the jobs
// are joined, and the scene goes last so that no job outlives the objects it may use.
Engine::~Engine() {
    shutdown();
    _workers.joinAll();
    _scene.reset();
}

void Engine::shutdown() {
    if (_shutDown)
        return;
    // Set before the calls below, so a component that shuts the engine down again from its handler
    // does not start a second round.
    _shutDown = true;
    if (_scene) {
        // Collected first because a handler may add or remove objects during the walk. destroyed()
        // is asked right before each call, as an earlier handler may have destroyed a later
        // component.
        std::vector<Component*> all;
        _scene->forEachObject([&](GameObject& o) {
            for (Component* c : o.components())
                all.push_back(c);
        });
        for (Component* c : all)
            if (!c->destroyed())
                c->onApplicationQuit();
    }
    // What the components stored up to their last word is on disk before the end.
    _prefs->flush();
}

void Engine::registerScene(std::string name, SceneBuilder builder) {
    _builders[std::move(name)] = std::move(builder);
}

bool Engine::hasScene(std::string_view name) const {
    return _builders.find(name) != _builders.end();
}

void Engine::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        _app.log("no scene named " + std::string(name));
        return;
    }
    // Only the name is kept, so a second request before the load runs replaces the first.
    if (_inFrame || _loading) {
        _pendingLoad    = std::string(name);
        _hasPendingLoad = true;
        return;
    }
    loadNow(std::string(name));
}

void Engine::loadNow(const std::string& first) {
    // A load asked for while a scene unloads or builds runs right after that one.
    std::string name = first;
    for (;;) {
        _loading       = true;
        _redraw        = true;
        _pressedWidget = nullptr;
        _touchObject   = nullptr;
        _focus         = nullptr;
        _inputHeld     = false;
        _heldFrames.clear();
        _keptPress.reset();
        _backend.sceneChanged();
        _scene.reset();
        readCanvasSize();
        auto it = _builders.find(name);
        if (it != _builders.end()) {
            _scene = std::make_unique<Scene>(*this, name);
            if (_recording)
                _records.scenesLoaded.push_back(name);
            SceneBuilder builder = it->second;  // the builder may register scenes
            builder(*_scene);
        }
        _loading = false;
        if (!_hasPendingLoad || _inFrame)
            return;
        _hasPendingLoad = false;
        name            = _pendingLoad;
    }
}

namespace {

// Anything the user did or the window went through since the last step.
bool hasEvents(const InputFrame& f, Vec2 lastPointer) {
    return f.pointerPressed || f.pointerReleased || f.keysPressed.any() || f.keysReleased.any()
           || f.scroll != 0 || !f.typedText.empty() || f.closeRequested || f.windowChanged
           || f.pointer.x != lastPointer.x || f.pointer.y != lastPointer.y;
}

// Frames still drawn after an event: its effect may show a frame or two later (a
// component started by it, a scene load at the end of the frame).
constexpr int SETTLE_FRAMES = 3;

// While a worker runs (a long job with a progress bar), frames are offered this often.
constexpr double BUSY_CHECK_SECONDS = 1.0 / 30;

}  // namespace

void Engine::wake() {
    // The flag goes first: the other way round, the loop could wake, see no reason to step and
    // wait again.
    _woken.store(true);
    _backend.wake();
}

bool Engine::wantsDraw(bool inputArrived, bool animatingBefore, bool timersRan) {
    if (!_drawOnDemand)
        return true;
    // Returns before any reason is used up, so a pending _redraw is still there when the window
    // shows again.
    if (_windowHidden)
        return false;
    bool animating = animatingBefore || (_scene && _scene->animating());
    // The wake flag is taken only when no earlier reason held; otherwise it stays set and renews
    // the settle count on a later step.
    if (_redraw || inputArrived || animating || timersRan || _woken.exchange(false))
        _settleFrames = SETTLE_FRAMES;
    // An event sets the count to 3 and this frame uses one, so a single click draws this frame and
    // the next two.
    if (_settleFrames > 0) {
        --_settleFrames;
        return true;
    }
    if (_changing)
        return true;
    // The small tolerance accepts a step that falls short of the interval by a rounding error.
    const double since = _time.time() - _lastOffer;
    if (_workers.runningJobs() > 0 && since >= BUSY_CHECK_SECONDS - 1e-6)
        return true;
    return _restingCheck > 0 && since >= _restingCheck - 1e-6;
}

double Engine::secondsUntilNextStep(double longest) const {
    if (!_drawOnDemand)
        return 0;
    if (_redraw || _settleFrames > 0 || _changing || _hasPendingLoad || _woken.load())
        return 0;
    if (!_inputHeld && !_heldFrames.empty())
        return 0;  // kept input is played back one frame a step
    if (_scene && _scene->animating())
        return 0;
    double wait = longest;
    if (_scene)
        if (auto timer = _scene->secondsToNextTimer())
            wait = std::min(wait, *timer);
    if (!_windowHidden) {
        const double since = _time.time() - _lastOffer;
        if (_workers.runningJobs() > 0)
            wait = std::min(wait, BUSY_CHECK_SECONDS - since);
        if (_restingCheck > 0)
            wait = std::min(wait, _restingCheck - since);
    }
    return std::max(0.0, wait);
}

bool Engine::readCanvasSize() {
    const Vec2 size = _backend.canvasSize();
    // Written as a negation so that a NaN size is refused as well; a refused size leaves the last
    // good canvas in place.
    if (!(size.x >= 1 && size.y >= 1) || (size.x == _canvas.x && size.y == _canvas.y))
        return false;
    _canvas = size;
    return true;
}

void Engine::step(float dt) {
    if (!(dt >= 0))
        dt = 0;
    _inFrame = true;
    InputFrame polled;
    _backend.pollInput(polled);
    // F11 switches full screen in every scene, held input or not.
    if (polled.keysPressed.test(static_cast<std::size_t>(Key::F11)))
        _app.toggleFullScreen();
    InputFrame frame = gateInput(std::move(polled));
    if (readCanvasSize())
        _redraw = true;
    bool close        = frame.closeRequested;
    bool inputArrived = hasEvents(frame, _input.pointerPosition()) || frame.pointerHeld;
    bool windowShown  = _windowHidden && !frame.windowHidden;
    _windowHidden     = frame.windowHidden;
    _input.beginFrame(std::move(frame));
    _time.advance(dt);
    if (close)
        _app.quit();
    _lastStepDrew = false;
    if (Scene* s = _scene.get()) {
        const bool animatingBefore = s->animating();
        s->startPending();
        dispatchInput();
        const bool timersRan = s->runTimersAndRoutines(dt);
        s->startPending();
        s->runUpdate();
        s->runTweens(dt);
        s->runLateUpdate();
        s->flushDestroyed();
        const bool restingCheck = _drawOnDemand && _settleFrames == 0 && !_changing;
        if (wantsDraw(inputArrived || windowShown, animatingBefore, timersRan)) {
            const bool offeredAtRest = restingCheck && !_redraw && !inputArrived && !windowShown
                                       && !animatingBefore && !timersRan;
            _redraw    = false;
            _lastOffer = _time.time();
            {
                const DrawingScope drawing;
                _lastStepDrew = _backend.render(*s);
            }
            // A picture that changed while nothing said it would is watched frame by
            // frame until it settles (scene code animating in update()).
            // Only with resting checks on, which a backend that skips unchanged pictures
            // asks for: another's every offered frame counts as drawn.
            if (_drawOnDemand && _restingCheck > 0)
                _changing = _lastStepDrew && (_changing || offeredAtRest);
        }
    }
    ++(_lastStepDrew ? _frameCounts.drawn : _frameCounts.skipped);
    _workers.reap();
    _inFrame = false;
    if (_app.quitRequested()) {
        shutdown();
        return;
    }
    if (_hasPendingLoad) {
        _hasPendingLoad = false;
        loadNow(std::string(_pendingLoad));
    }
}

namespace {
// Handlers can disable, hide or destroy what a stored pointer refers to, so this is asked just
// before a call; null is simply not usable.
bool usable(const Component* c) {
    return c && !c->destroyed() && c->enabled() && c->gameObject().activeInHierarchy();
}

// Enabled widgets on active objects in draw order (later ones on top).
std::vector<UiWidget*> widgetsInDrawOrder(const Scene& scene) {
    std::vector<UiWidget*> out;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        // An inactive object hides its whole subtree. Parents come before children and siblings
        // keep their order, so a root A with children B and C gives A, B, C, with C on top.
        if (o.destroyed() || !o.activeSelf())
            return;
        for (Component* c : o.components())
            if (auto* w = dynamic_cast<UiWidget*>(c); w && w->enabled())
                out.push_back(w);
        for (GameObject* child : o.children())
            visit(*child);
    };
    for (GameObject* r : scene.roots())
        visit(*r);
    return out;
}

UiWidget* topmostAt(const std::vector<UiWidget*>& widgets, Vec2 p) {
    // Walks from the top down; a widget that is no raycast target lets the press through to the
    // one below.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->screenRect().contains(p))
            return *it;
    return nullptr;
}

}  // namespace

InputFrame Engine::gateInput(InputFrame polled) {
    if (!_inputHeld && _heldFrames.empty())
        return polled;
    // What belongs to the window, not to the user, is never kept.
    InputFrame window;
    window.closeRequested = polled.closeRequested;
    window.windowChanged  = polled.windowChanged;
    window.windowHidden   = polled.windowHidden;
    polled.closeRequested = false;
    polled.windowChanged  = false;
    const bool userInput  = polled.pointerPressed || polled.pointerReleased
                           || polled.secondaryPressed || polled.keysPressed.any()
                           || polled.keysReleased.any() || polled.scroll != 0
                           || !polled.typedText.empty();
    if (_inputHeld) {
        // A held pointer's frames are kept too, so a drag keeps its path; a pointer that
        // only hovers is not.
        if (userInput || polled.pointerHeld)
            keepFrame(std::move(polled));
        InputFrame shown = window;
        shown.pointer    = _input.pointerPosition();
        return shown;
    }
    // Playing back: the oldest kept frame now, the new one kept behind it when it holds
    // anything the user did.
    if (userInput)
        keepFrame(std::move(polled));
    HeldFrame kept = std::move(_heldFrames.front());
    _heldFrames.pop_front();
    InputFrame shown = std::move(kept.frame);
    if (kept.touched && _scene)
        if (Camera* camera = _scene->mainCamera())
            if (auto seen = camera->worldToScreenPoint(*kept.touched))
                shown.pointer = *seen + kept.offset;
    shown.closeRequested = window.closeRequested;
    shown.windowChanged  = window.windowChanged;
    shown.windowHidden   = window.windowHidden;
    return shown;
}

void Engine::keepFrame(InputFrame frame) {
    if (_heldFrames.size() >= MAX_HELD_FRAMES)
        return;
    // A press over the scene is kept as the point it touched; the frames of the same
    // gesture up to its release keep their offset from the press, so a tap stays a tap
    // and a drag keeps its shape wherever the point is seen later.
    HeldFrame kept;
    if (frame.pointerPressed) {
        _keptPress.reset();
        if (_scene && !topmostAt(widgetsInDrawOrder(*_scene), frame.pointer))
            if (auto hit = _scene->raycastFromScreen(frame.pointer))
                _keptPress = KeptPress{hit->point, frame.pointer};
    }
    if (_keptPress && (frame.pointerPressed || frame.pointerHeld || frame.pointerReleased)) {
        kept.touched = _keptPress->touched;
        kept.offset  = frame.pointer - _keptPress->screen;
    }
    if (frame.pointerReleased)
        _keptPress.reset();
    kept.frame = std::move(frame);
    _heldFrames.push_back(std::move(kept));
}

void Engine::dispatchInput() {
    Scene& scene = *_scene;
    // Press, hold and release are handled in this order within one frame, so a click that begins
    // and ends between two polls still reaches its widget.
    if (_input.pointerDown())
        dispatchPress(scene);
    // If a handler led to another scene, `scene` refers to a destroyed one and must not be used
    // further.
    if (_scene.get() != &scene)
        return;
    if (_input.pointerHeld())
        dispatchHeld(scene);
    if (_input.pointerUp())
        dispatchRelease(scene);
    if (_scene.get() != &scene)
        return;
    if (_input.scroll() != 0) {
        // The topmost widget under the pointer that scrolls takes the wheel.
        auto widgets = widgetsInDrawOrder(scene);
        // A widget that returns false passes the wheel on to the next one below.
        for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
            if ((*it)->screenRect().contains(_input.pointerPosition())
                && (*it)->onScroll(_input.scroll()))
                break;
    }
    dispatchTyping();
}

void Engine::dispatchPress(Scene& scene) {
    Vec2 p         = _input.pointerPosition();
    auto widgets   = widgetsInDrawOrder(scene);
    _pressedWidget = nullptr;
    _touchObject   = nullptr;

    // An open list (a drop-down's) takes the press first, wherever it lands.
    for (UiWidget* w : widgets) {
        // Returning here leaves _pressedWidget null, so the release that follows gives no click,
        // and the focused widget is not told of a loss.
        if (w->takePressFirst(p)) {
            _input.setPressStartedOnUi(true);
            return;
        }
    }

    UiWidget* hit = topmostAt(widgets, p);
    // A press on empty space also ends the focus, since `hit` is null then.
    if (_focus != nullptr && _focus != hit)
        _focus->onFocusLost();
    if (hit) {
        _input.setPressStartedOnUi(true);
        _pressedWidget = hit;
        hit->onPointerDown(p);
        return;
    }
    _input.setPressStartedOnUi(false);
    // Colliders are looked at only when no widget was hit, so the UI shields the scene behind it.
    if (auto h = scene.raycastFromScreen(p))
        _touchObject = h->object;
}

void Engine::dispatchHeld(Scene&) {
    // The frame of the press is left out because onPointerDown() already had that position.
    if (usable(_pressedWidget) && !_input.pointerDown())
        _pressedWidget->onPointerDrag(_input.pointerPosition());
}

void Engine::dispatchRelease(Scene& scene) {
    Vec2 p              = _input.pointerPosition();
    UiWidget* w         = _pressedWidget;
    GameObject* touched = _touchObject;
    _pressedWidget      = nullptr;
    _touchObject        = nullptr;
    // A click needs the release inside the widget that was pressed; a touched object hears
    // onTouchEnd() wherever the pointer ended.
    if (usable(w) && w->screenRect().contains(p))
        w->onPointerClick();
    if (_scene.get() != &scene)
        return;
    if (touched && !touched->destroyed() && touched->activeInHierarchy()) {
        for (Component* c : touched->components())
            if (usable(c))
                c->onTouchEnd();
    }
}

void Engine::dispatchTyping() {
    // A handler earlier in this frame may have disabled or destroyed the focused widget; without a
    // usable one the typing is dropped.
    if (usable(_focus))
        _focus->onTyping(_input);
}

}  // namespace platform
