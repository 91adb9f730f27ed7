#pragma once
// The headless backend and the test harness. No window and nothing drawn; a fixed
// frame step; input scripted by the test; the Engine's records of sounds, links,
// messages, scene loads and quits read back. Random is seeded with a fixed value and
// workers run on threads unless the test asks for inline mode.

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render_data.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class HeadlessBackend : public Backend {
public:
    // The input the next frame will see; edges (pressed/released) are cleared after use.
    InputFrame next;
    std::uint64_t framesRendered = 0;
    // Each frame's draw data is gathered as a real backend would (so tests can assert on
    // what would be drawn); its pointers are valid until the next frame or scene load.
    bool buildFrames = true;
    RenderFrame lastFrame;

    // The canvas the scenes see (the 16:9 one unless a test sets another).
    Vec2 canvas{1280, 720};

    void pollInput(InputFrame& frame) override;
    Vec2 canvasSize() const override { return canvas; }
    bool render(const Scene& scene) override;
    // Nothing is drawn, so widths are estimated from the shapes of DejaVu Sans (the font
    // the window draws with), generously, so that a text that fits here fits on screen.
    float textWidth(std::string_view utf8, int fontSize) const override;
    void sceneChanged() override { lastFrame = RenderFrame{}; }
    // Full screen is a flag here: tests read what the program asked for.
    bool fullScreen = false;
    bool setFullScreen(bool on) override {
        fullScreen = on;
        return true;
    }
    bool isFullScreen() const override { return fullScreen; }
};

class TestHarness {
public:
    // A memory preference store unless one is given; fixed step 1/60 s; seed 1.
    explicit TestHarness(std::unique_ptr<PreferenceStore> prefs = nullptr);
    ~TestHarness();

    Engine& engine() { return *_engine; }
    HeadlessBackend& backend() { return _backend; }
    PreferenceStore& prefs() { return _engine->prefs(); }
    Records& records() { return _engine->records(); }
    float fixedStep = 1.0f / 60.0f;

    void registerScene(std::string name, SceneBuilder builder);
    // Loads a scene at once; no frame runs (component start() runs in the first step).
    void load(std::string_view name);
    Scene& scene();
    GameObject* find(std::string_view name) { return scene().find(name); }
    template <class T>
    T* component(std::string_view objectName) {
        GameObject* o = scene().findIncludingInactive(objectName);
        return o ? o->getComponent<T>() : nullptr;
    }

    // Frames.
    void step(int frames = 1);
    void stepSeconds(float seconds);
    // Steps until `done` holds (checked after each frame); false after maxFrames.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 600);

    // The canvas of a window of this size (see canvas.h), from the next frame on.
    void setWindowSize(int width, int height);

    // Pointer scripting (canvas pixels). press/release take effect in the next frame.
    void setPointer(Vec2 p);
    void press();
    void release();
    // Press at `p` in one frame and release in the next (two frames run).
    void tap(Vec2 p);
    // Taps the centre of the named object's UI rect; false (no frame runs) when the
    // object is missing or not visible.
    bool tapObject(std::string_view name);
    // Taps the canvas point where the main camera sees `world`; false when off camera.
    bool tapWorld(Vec3 world);
    // A press of the secondary (right) button at `p` (one frame runs).
    void rightClick(Vec2 p);
    // Moves the pointer by `delta` while held, over `frames` frames.
    void drag(Vec2 from, Vec2 to, int frames = 10);
    void scroll(float steps);

    // Keys. pressKey holds the key from the next frame on; tapKey presses for one frame.
    void pressKey(Key k);
    void releaseKey(Key k);
    void tapKey(Key k);
    void typeText(std::string_view utf8);

    bool quitRequested() const { return _engine->quitRequested(); }

private:
    HeadlessBackend _backend;
    std::unique_ptr<Engine> _engine;
};

}  // namespace platform
