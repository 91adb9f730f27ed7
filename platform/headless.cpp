/*
 * Plays a program without a window. Harness calls write the coming frame's input into the
 * backend's `next`; a step has the engine run a frame, in which pollInput hands that input over
 * and render gathers the draw data. Position and held states carry over between frames, while
 * presses, releases, scroll and text are used up by one poll, so a press and a release with no
 * step between them arrive in the same frame.
 */
#include "platform/headless.h"

#include "platform/render.h"
#include "platform/ui.h"

#include <cassert>
#include <cmath>

namespace platform {

// The copy comes before the clearing, so an edge is delivered exactly once. windowChanged and
// windowHidden are not cleared and stay until the test resets them.
void HeadlessBackend::pollInput(InputFrame& frame) {
    frame                 = next;
    next.pointerPressed   = false;
    next.pointerReleased  = false;
    next.secondaryPressed = false;
    next.keysPressed.reset();
    next.keysReleased.reset();
    next.scroll = 0;
    next.typedText.clear();
    next.closeRequested = false;
}

bool HeadlessBackend::render(const Scene& scene) {
    ++framesRendered;
    if (buildFrames)
        lastFrame = buildRenderFrame(scene);
    return true;
}

namespace {

// Advance of one character in ems, by its shape class, rounded up from DejaVu Sans.
float characterEms(unsigned char c) {
    if (c >= 0x80) {
        // A UTF-8 lead byte stands for one character of unknown shape; continuation
        // bytes add nothing.
        return (c & 0xC0) == 0x80 ? 0.0f : 0.8f;
    }
    if (c == ' ') {
        return 0.33f;
    }
    // The narrow and wide lists are tried before the capital range, which would otherwise give I,
    // M and W 0.8.
    if (std::string_view("iljIt!|.,:;'`()[]{}\"").find(static_cast<char>(c))
        != std::string_view::npos) {
        return 0.42f;
    }
    if (std::string_view("WMmw@%").find(static_cast<char>(c)) != std::string_view::npos) {
        return 1.0f;
    }
    if (c >= 'A' && c <= 'Z') {
        return 0.8f;
    }
    return 0.64f;
}

}  // namespace

// "Kd2" is 0.8 + 0.64 + 0.64 = 2.08 ems, so 41.6 at font size 20. Lines are not split: a newline
// counts as 0.64 like a digit.
float HeadlessBackend::textWidth(std::string_view utf8, int fontSize) const {
    float ems = 0.0f;
    for (char c : utf8) {
        ems += characterEms(static_cast<unsigned char>(c));
    }
    return ems * static_cast<float>(fontSize);
}

// The engine is built from _backend, so that member must stay declared before _engine: it is then
// constructed first and destroyed last.
TestHarness::TestHarness(std::unique_ptr<PreferenceStore> prefs)
    : _engine(std::make_unique<Engine>(_backend, std::move(prefs))) {
    _engine->random().seed(1);
    _backend.next.pointer = {CANVAS_WIDTH * 0.5f, CANVAS_HEIGHT * 0.5f};
}

TestHarness::~TestHarness() = default;

void TestHarness::registerScene(std::string name, SceneBuilder builder) {
    _engine->registerScene(std::move(name), std::move(builder));
}

void TestHarness::load(std::string_view name) {
    _engine->loadScene(name);
}

// The assert disappears under NDEBUG, so load a scene first; find, component, tapObject and
// tapWorld also come through here.
Scene& TestHarness::scene() {
    assert(_engine->scene() && "TestHarness::scene() needs a loaded scene");
    return *_engine->scene();
}

void TestHarness::step(int frames) {
    for (int i = 0; i < frames; ++i)
        _engine->step(fixedStep);
}

// Rounds up to whole frames. The small subtraction absorbs float error: 0.5 s at 1/60 may divide
// to just over 30 and would otherwise run 31 frames, while 0.51 s gives 30.6 and rightly runs 31.
void TestHarness::stepSeconds(float seconds) {
    int frames = static_cast<int>(std::ceil(seconds / fixedStep - 1e-4f));
    step(frames);
}

// A frame runs before the first check, even when the condition already holds.
bool TestHarness::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        step();
        if (done())
            return true;
    }
    return false;
}

void TestHarness::setWindowSize(int width, int height) {
    _backend.canvas = canvasForWindow(width, height);
}

void TestHarness::setPointer(Vec2 p) {
    _backend.next.pointer = p;
}

void TestHarness::press() {
    _backend.next.pointerPressed = true;
    _backend.next.pointerHeld    = true;
}

// Without a step since press(), the next frame sees both edges but pointerHeld false.
void TestHarness::release() {
    _backend.next.pointerReleased = true;
    _backend.next.pointerHeld     = false;
}

void TestHarness::tap(Vec2 p) {
    setPointer(p);
    press();
    step();
    release();
    step();
}

bool TestHarness::tapObject(std::string_view name) {
    GameObject* o = scene().find(name);
    if (!o)
        return false;
    Rect r;
    bool found = false;
    // The first visible widget decides the point to tap.
    for (UiWidget* w : o->getComponents<UiWidget>())
        if (w->visible()) {
            r     = w->screenRect();
            found = true;
            break;
        }
    if (!found) {
        // An object without a visible widget can still be tapped through its UiRect.
        auto* rect = o->getComponent<UiRect>();
        // An object that has widgets, none of them visible, counts as hidden, so its bare
        // rectangle must not be used.
        if (!rect || !o->getComponents<UiWidget>().empty())
            return false;
        r                 = rect->screenRect();
        const Vec2 canvas = _engine->canvasSize();
        if (r.w <= 0 || r.h <= 0 || !r.overlaps({0, 0, canvas.x, canvas.y}))
            return false;
    }
    tap(r.center());
    return true;
}

bool TestHarness::tapWorld(Vec3 world) {
    Camera* cam = scene().mainCamera();
    if (!cam)
        return false;
    auto p = cam->worldToScreenPoint(world);
    if (!p)
        return false;
    tap(*p);
    return true;
}

// Only the press edge exists for this button; there is no held state or release to script.
void TestHarness::rightClick(Vec2 p) {
    setPointer(p);
    _backend.next.secondaryPressed = true;
    step();
}

// Runs frames + 2 steps: the press, the moves and the release. From x = 100 to 200 in 10 frames,
// the first move reaches 110 and the last 200. With frames = 0 the loop and its division are
// skipped and the release happens at `from`.
void TestHarness::drag(Vec2 from, Vec2 to, int frames) {
    setPointer(from);
    press();
    step();
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        setPointer(from + (to - from) * t);
        step();
    }
    release();
    step();
}

// Calls before the next step add up into one frame's scroll.
void TestHarness::scroll(float steps) {
    _backend.next.scroll += steps;
}

// The key stays held until releaseKey, so holding LeftControl around a tapKey scripts a shortcut.
// Key::Count is out of range and makes the bitset throw.
void TestHarness::pressKey(Key k) {
    auto i = static_cast<std::size_t>(k);
    _backend.next.keysHeld.set(i);
    _backend.next.keysPressed.set(i);
}

void TestHarness::releaseKey(Key k) {
    auto i = static_cast<std::size_t>(k);
    _backend.next.keysHeld.reset(i);
    _backend.next.keysReleased.set(i);
}

void TestHarness::tapKey(Key k) {
    pressKey(k);
    step();
    releaseKey(k);
    step();
}

// Sets no key bits: text and key presses are separate inputs, and a test that needs both must
// script both.
void TestHarness::typeText(std::string_view utf8) {
    _backend.next.typedText += utf8;
}

}  // namespace platform
