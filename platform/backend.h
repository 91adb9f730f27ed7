#pragma once
// The seam between the engine and a backend. Each frame the Engine asks the backend for
// the frame's input, then (after the frame's logic) asks it to draw the scene; sounds,
// links, quit and display settings are passed on as they happen. The frame loop itself
// (timing, waiting for the target frame rate or for input) belongs to whoever calls
// Engine::step.

#include "platform/canvas.h"
#include "platform/input.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Scene;

class Backend {
public:
    virtual ~Backend() = default;
    // Fills the input seen since the previous call.
    virtual void pollInput(InputFrame& frame) = 0;
    // The canvas the window shows now (see canvas.h); read by the engine every frame.
    virtual Vec2 canvasSize() const { return canvasForWindow(0, 0); }
    // Draws the scene (see render_data.h for the one-walk view of it). False when nothing
    // was drawn: a backend may skip a picture identical to the one on screen.
    virtual bool render(const Scene& scene) = 0;
    // Waits up to `seconds` for input or a wake() (headless: returns at once).
    virtual void waitForInput(double seconds) { (void)seconds; }
    // Called between frames, before the loop waits for the next one: a short piece of work
    // that would otherwise stall a later frame (loading a picture the scene will show).
    virtual void spendSpareTime() {}
    // Ends a waitForInput early. Safe to call from any thread.
    virtual void wake() {}
    // The drawn width in canvas pixels of `utf8` on one line at `fontSize`, as this backend
    // would draw it.
    virtual float textWidth(std::string_view utf8, int fontSize) const = 0;
    // `gain` is volume x listener volume, clamped to 0..1.
    virtual void playSound(const std::string& clip, float gain) { (void)clip, (void)gain; }
    // Called only for http(s) links.
    virtual void openUrl(const std::string& url) { (void)url; }
    virtual void setNeverSleep(bool on) { (void)on; }
    // The system clipboard's text; false / nothing when the backend has no clipboard (the
    // Application then keeps one of its own).
    virtual bool setClipboardText(const std::string& utf8) {
        (void)utf8;
        return false;
    }
    virtual std::optional<std::string> clipboardText() const { return std::nullopt; }
    // Shows the window over the whole screen or as a window again; false when the backend
    // cannot (the request changes nothing then).
    virtual bool setFullScreen(bool on) {
        (void)on;
        return false;
    }
    virtual bool isFullScreen() const { return false; }
    virtual void setTargetFrameRate(int fps) { (void)fps; }
    virtual void quit() {}
    // The current scene was replaced (anything kept from the old one is now stale).
    virtual void sceneChanged() {}
};

}  // namespace platform
