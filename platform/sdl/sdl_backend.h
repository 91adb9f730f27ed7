#pragma once

#include "platform/backend.h"
#include "platform/content_provider.h"
#include "platform/input.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace korvane::sdl {

class FontLibrary;
class FontGlyphPainter;
class GlRenderer;
class SdlAudio;
struct FrameDraw;

// The desktop backend: an SDL2 window with an OpenGL 3.3 core context, input mapped onto
// the platform's canvas, the scene drawn with lights, shadows, sprites and UI, and the
// generated sounds played through SDL audio.
class SdlBackend : public platform::Backend {
public:
    struct Options {
        std::string title;  // the window's caption, given by the program
        // The window's class (X11 WM_CLASS, the Wayland app id) by which the desktop ties
        // the window to the program's desktop entry; empty: SDL's default. A class set in
        // SDL_VIDEO_X11_WMCLASS or SDL_VIDEO_WAYLAND_WMCLASS is kept.
        std::string windowClass;
        std::string iconImage = "ui.logo";  // the content picture shown as the window's icon
        // 0: the reference 1280x720, made smaller to fit the screen's usable area.
        int width        = 0;
        int height       = 0;
        bool vsync       = true;
        int multisamples = 0;  // 0 or 1: none; 2, 4, 8: antialiasing samples
        // Makes the meshes, pictures and clips the scenes name; without one, meshes and
        // pictures are drawn as plain colour and nothing is heard.
        std::shared_ptr<platform::ContentProvider> content;
    };

    explicit SdlBackend(Options options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&)            = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False when no window or GL context could be made; error() says why.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    void pollInput(platform::InputFrame& frame) override;
    // Skips a picture identical to the one on screen unless the window needs drawing
    // again or a screenshot is waiting.
    bool render(const platform::Scene& scene) override;
    void waitForInput(double seconds) override;
    // Loads one of the scene's pictures that has not been drawn yet.
    void spendSpareTime() override;
    void wake() override;
    // Measured with the font the text is drawn with.
    float textWidth(std::string_view utf8, int fontSize) const override;
    // Shaped like the window's drawable area.
    platform::Vec2 canvasSize() const override;
    void playSound(const std::string& clip, float gain) override;
    void openUrl(const std::string& url) override;
    bool setClipboardText(const std::string& utf8) override;
    std::optional<std::string> clipboardText() const override;
    void setNeverSleep(bool on) override;
    bool setFullScreen(bool on) override;
    bool isFullScreen() const override;
    void setTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
    // The new scene's pictures are loaded between its frames (see spendSpareTime).
    void sceneChanged() override { collectPictures_ = true; }
    void quit() override { quitRequested_ = true; }

    int targetFrameRate() const { return targetFrameRate_; }
    bool closed() const { return closed_ || quitRequested_; }
    // Writes the next drawn frame to a PNG file.
    void requestScreenshot(std::string path) { screenshotPaths_.push_back(std::move(path)); }
    bool screenshotPending() const { return !screenshotPaths_.empty(); }
    // Off: every frame offered is drawn, changed or not (for measuring frame rates).
    void setSkipUnchanged(bool on) { skipUnchanged_ = on; }
    // Off: the 3D scene is drawn in full every frame, even under a UI-only change (for
    // measuring frame rates). On by default.
    void setKeepScene(bool on);
    // Where the last step's time went in the window, in milliseconds: reading input,
    // building the draw list, handing it to GL, and the swap (which waits for a software
    // rasteriser to finish the picture).
    struct Phases {
        double inputMs = 0, buildMs = 0, drawMs = 0, swapMs = 0;
    };
    const Phases& lastPhases() const { return phases_; }
    // Screenshots written (true) or failed (false), in request order, since the last call.
    std::vector<std::pair<std::string, bool>> takeScreenshotResults();

    // Scripted input goes through the same event queue as the user's.
    void injectPointer(float canvasX, float canvasY);
    void injectButton(bool down);
    void injectKey(platform::Key key, bool down);
    void injectText(const std::string& utf8);

private:
    void canvasToWindow(float cx, float cy, int& wx, int& wy) const;
    void handleEvent(const void* event, platform::InputFrame& frame);

    Options options_;
    bool ok_ = false;
    std::string error_;
    void* window_  = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<FontGlyphPainter> glyphs_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<FrameDraw> draw_;
    int targetFrameRate_ = 60;
    bool closed_         = false;
    bool quitRequested_  = false;
    platform::Vec2 pointer_;
    platform::Vec2 injectedPointer_;
    bool pointerHeld_ = false;
    std::vector<std::string> screenshotPaths_;
    std::vector<std::pair<std::string, bool>> screenshotResults_;
    bool textInputOn_ = false;
    // Drawing on demand: the last drawn picture's signature, and whether the window must
    // be drawn again whatever the picture (exposed, resized, shown).
    std::uint64_t lastSignature_ = 0;
    bool mustRedraw_             = true;
    bool skipUnchanged_          = true;
    bool hidden_                 = false;
    std::uint32_t wakeEvent_     = 0;
    std::atomic<bool> wakePosted_{false};
    // The event that ended the last wait for input, read first by the next pollInput.
    std::unique_ptr<SDL_Event> heldEvent_;
    bool hasHeldEvent_ = false;
    // Pictures of the scene not drawn yet, loaded one between frames so that none stalls a
    // frame when it first shows; gathered after the scene's first frame.
    bool collectPictures_ = true;
    std::vector<std::string> picturesToLoad_;
    Phases phases_;
};

}  // namespace korvane::sdl
