#include "platform/sdl/sdl_backend.h"

#include "platform/engine.h"
#include "platform/render_data.h"
#include "platform/scene.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/frame_builder.h"
#include "platform/sdl/frame_signature.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/png_writer.h"
#include "platform/sdl/rasteriser_threads.h"
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace korvane::sdl {

namespace {

using platform::Key;

SDL_Window* win(void* w) {
    return static_cast<SDL_Window*>(w);
}

// Milliseconds since `start`, which moves on to now.
double lap(std::chrono::steady_clock::time_point& start) {
    const auto now  = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - start).count();
    start           = now;
    return ms;
}

std::optional<Key> mapScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    }
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
    }
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    }
    switch (s) {
    case SDL_SCANCODE_0:
        return Key::Num0;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_HOME:
        return Key::Home;
    case SDL_SCANCODE_END:
        return Key::End;
    case SDL_SCANCODE_PAGEUP:
        return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return Key::PageDown;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightControl;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    default:
        return std::nullopt;
    }
}

SDL_Scancode toScancode(Key k) {
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        auto m = mapScancode(static_cast<SDL_Scancode>(s));
        if (m && *m == k) {
            return static_cast<SDL_Scancode>(s);
        }
    }
    return SDL_SCANCODE_UNKNOWN;
}

void setKey(platform::InputFrame& f, Key k, bool down) {
    auto i = static_cast<std::size_t>(k);
    if (down) {
        if (!f.keysHeld.test(i)) {
            f.keysPressed.set(i);
        }
        f.keysHeld.set(i);
    } else {
        f.keysHeld.reset(i);
        f.keysReleased.set(i);
    }
}

// The reference 1280x720, scaled down to fit the usable area of the first screen (its
// desktop less panels) when that is smaller, keeping the 16:9 shape.
void fitToScreen(int& width, int& height) {
    width  = 1280;
    height = 720;
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
            return;
        }
        area.w = mode.w;
        area.h = mode.h;
    }
    if (area.w >= width && area.h >= height) {
        return;
    }
    // Room for the window's title bar and frame, which the usable area does not leave.
    const int roomW = area.w - 16, roomH = area.h - 48;
    const double scale =
        std::min({1.0, roomW / static_cast<double>(width), roomH / static_cast<double>(height)});
    if (scale < 1) {
        width  = std::max(320, static_cast<int>(width * scale));
        height = std::max(180, static_cast<int>(height * scale));
    }
}

}  // namespace

SdlBackend::SdlBackend(Options options)
    : options_(std::move(options)), heldEvent_(std::make_unique<SDL_Event>()) {
    // Before the GL driver starts, which reads it once.
    shareOutSoftwareRasteriser();
    if (!options_.windowClass.empty()) {
        // Read by the video drivers when the window is made; 0: a class set by the user stays.
        setenv("SDL_VIDEO_X11_WMCLASS", options_.windowClass.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options_.windowClass.c_str(), 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot start video: ") + SDL_GetError();
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Multisampling is opt-in: a software rasteriser (Mesa's llvmpipe, a virtual display)
    // pays for every sample, and the game must hold its frame rate there.
    const int samples = options_.multisamples;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.width <= 0 || options_.height <= 0) {
        fitToScreen(options_.width, options_.height);
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options_.width, options_.height, flags);
    if (!window_ && samples > 1) {
        // Some servers offer no multisampled visual; retry without it.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options_.width, options_.height, flags);
    }
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(win(window_), std::min(640, options_.width),
                             std::min(360, options_.height));
    wakeEvent_ = SDL_RegisterEvents(1);
    context_   = SDL_GL_CreateContext(win(window_));
    if (!context_) {
        error_ = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return;
    }
    SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
    fonts_ = std::make_unique<FontLibrary>();
    if (!fonts_->ok()) {
        std::fprintf(stderr, "korvane: no DejaVu Sans font found (install fonts-dejavu-core); "
                             "text is not drawn\n");
    }
    FontLibrary* fonts                 = fonts_.get();
    glyphs_                            = std::make_unique<FontGlyphPainter>(*fonts_);
    platform::ContentProvider* content = options_.content.get();
    FontGlyphPainter* glyphs           = glyphs_.get();
    renderer_                          = std::make_unique<GlRenderer>(
        [content](std::string_view name) {
            return content ? content->mesh(name) : platform::MeshGeometry{};
        },
        [content, glyphs](std::string_view name) {
            return content ? content->image(name, *glyphs) : platform::Picture{};
        },
        [fonts](std::string_view text, int px, int wrapPx, int align) {
            const TextAlign lines = align == 1   ? TextAlign::Center
                                                             : align == 2 ? TextAlign::Right
                                                                          : TextAlign::Left;
            return fonts->renderText(text, px, false, wrapPx, lines);
        });
    if (!renderer_->ok()) {
        error_ = "the OpenGL renderer could not be set up";
        return;
    }
    // Audio is optional: a machine without a sound device runs silently.
    audio_ = std::make_unique<SdlAudio>([content](std::string_view name) {
        return content ? content->clip(name) : platform::SoundClip{};
    });
    draw_  = std::make_unique<FrameDraw>();

    platform::Picture icon =
        content ? content->image(options_.iconImage, *glyphs_) : platform::Picture{};
    if (!icon.empty()) {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                               icon.width * 4, SDL_PIXELFORMAT_ABGR8888);
        if (s) {
            SDL_SetWindowIcon(win(window_), s);
            SDL_FreeSurface(s);
        }
    }
    SDL_StopTextInput();
    ok_ = true;
}

SdlBackend::~SdlBackend() {
    audio_.reset();
    renderer_.reset();
    glyphs_.reset();
    fonts_.reset();
    if (context_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) {
        SDL_DestroyWindow(win(window_));
    }
    SDL_Quit();
}

float SdlBackend::textWidth(std::string_view utf8, int fontSize) const {
    return fonts_ ? static_cast<float>(fonts_->lineWidth(utf8, std::max(1, fontSize))) : 0.0f;
}

platform::Vec2 SdlBackend::canvasSize() const {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(win(window_), &dw, &dh);
    return platform::canvasForWindow(dw, dh);
}

void SdlBackend::canvasToWindow(float cx, float cy, int& wx, int& wy) const {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(win(window_), &w, &h);
    SDL_GL_GetDrawableSize(win(window_), &dw, &dh);
    CanvasMapping map = CanvasMapping::forWindow(dw, dh);
    float px          = cx * map.scale + map.offsetX;
    float py          = static_cast<float>(dh) - (cy * map.scale + map.offsetY);
    wx                = static_cast<int>(
        std::lround(px * static_cast<float>(w) / static_cast<float>(std::max(dw, 1))));
    wy = static_cast<int>(
        std::lround(py * static_cast<float>(h) / static_cast<float>(std::max(dh, 1))));
}

void SdlBackend::injectPointer(float canvasX, float canvasY) {
    injectedPointer_ = {canvasX, canvasY};
    int wx = 0, wy = 0;
    canvasToWindow(canvasX, canvasY, wx, wy);
    SDL_Event e{};
    e.type            = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(win(window_));
    e.motion.x        = wx;
    e.motion.y        = wy;
    SDL_PushEvent(&e);
}

void SdlBackend::injectButton(bool down) {
    // Queued events are read later, so the press goes where the last injected move went.
    int wx = 0, wy = 0;
    canvasToWindow(injectedPointer_.x, injectedPointer_.y, wx, wy);
    SDL_Event e{};
    e.type            = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(win(window_));
    e.button.button   = SDL_BUTTON_LEFT;
    e.button.state    = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks   = 1;
    e.button.x        = wx;
    e.button.y        = wy;
    SDL_PushEvent(&e);
}

void SdlBackend::injectKey(Key key, bool down) {
    SDL_Event e{};
    e.type                = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID        = SDL_GetWindowID(win(window_));
    e.key.state           = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = toScancode(key);
    e.key.keysym.sym      = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    SDL_PushEvent(&e);
}

void SdlBackend::injectText(const std::string& utf8) {
    // A text event carries at most 31 bytes; longer text goes in pieces cut between
    // characters.
    std::size_t start = 0;
    while (start < utf8.size()) {
        std::size_t end = std::min(utf8.size(), start + SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        while (end > start && end < utf8.size()
               && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
            --end;
        }
        if (end == start) {
            break;  // not UTF-8: nothing sensible to send
        }
        SDL_Event e{};
        e.type          = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(win(window_));
        std::copy(utf8.begin() + static_cast<std::ptrdiff_t>(start),
                  utf8.begin() + static_cast<std::ptrdiff_t>(end), e.text.text);
        SDL_PushEvent(&e);
        start = end;
    }
}

void SdlBackend::handleEvent(const void* raw, platform::InputFrame& frame) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    int dw = 0, dh = 0, w = 0, h = 0;
    SDL_GL_GetDrawableSize(win(window_), &dw, &dh);
    SDL_GetWindowSize(win(window_), &w, &h);
    CanvasMapping map = CanvasMapping::forWindow(dw, dh);
    // Window points to drawable pixels (they differ on high-DPI screens), then to canvas.
    auto toCanvas = [&](float x, float y) {
        float cx = 0, cy = 0;
        map.toCanvas(x * static_cast<float>(dw) / static_cast<float>(std::max(w, 1)),
                     y * static_cast<float>(dh) / static_cast<float>(std::max(h, 1)), dh, cx, cy);
        return platform::Vec2{cx, cy};
    };
    switch (e.type) {
    case SDL_QUIT:
        frame.closeRequested = true;
        closed_              = true;
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            pointer_ = toCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_RIGHT && e.button.which != SDL_TOUCH_MOUSEID) {
            pointer_ = toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            frame.secondaryPressed = frame.secondaryPressed || e.type == SDL_MOUSEBUTTONDOWN;
        }
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            pointer_  = toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            (down ? frame.pointerPressed : frame.pointerReleased) = true;
            pointerHeld_                                          = down;
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // The first finger acts as the pointer.
        pointer_ =
            toCanvas(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
        if (e.type == SDL_FINGERDOWN) {
            frame.pointerPressed = true;
            pointerHeld_         = true;
        } else if (e.type == SDL_FINGERUP) {
            frame.pointerReleased = true;
            pointerHeld_          = false;
        }
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_LEAVE:
            // A pointer that left the window hovers over nothing.
            if (!pointerHeld_) {
                pointer_ = {-10000, -10000};
            }
            break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            hidden_ = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            hidden_ = false;
            [[fallthrough]];
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            mustRedraw_         = true;
            frame.windowChanged = true;
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEWHEEL:
        frame.scroll += e.wheel.preciseY;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (auto k = mapScancode(e.key.keysym.scancode)) {
            if (e.type == SDL_KEYDOWN && e.key.repeat) {
                // A held Backspace keeps deleting while a field is being edited.
                if (*k == Key::Backspace) {
                    frame.keysPressed.set(static_cast<std::size_t>(*k));
                }
                break;
            }
            setKey(frame, *k, e.type == SDL_KEYDOWN);
        }
        break;
    case SDL_TEXTINPUT:
        frame.typedText += e.text.text;
        break;
    default:
        break;
    }
}

void SdlBackend::pollInput(platform::InputFrame& frame) {
    auto start = std::chrono::steady_clock::now();
    phases_    = {};
    // Held keys carry over; edges and text are per frame.
    std::bitset<platform::KEY_COUNT> held = frame.keysHeld;
    frame                                 = platform::InputFrame{};
    frame.keysHeld                        = held;
    if (!ok_) {
        frame.closeRequested = true;
        return;
    }
    wakePosted_.store(false);
    if (hasHeldEvent_) {
        hasHeldEvent_ = false;
        handleEvent(heldEvent_.get(), frame);
    }
    // Every event queued by now is read. SDL_PollEvent would stop at an end-of-poll mark
    // left in the queue by an earlier wait, in front of events that arrived after it, and
    // leave them for the next frame; peeking after a pump passes over such marks.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        handleEvent(&e, frame);
    }
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(win(window_), &dw, &dh);
    frame.windowHidden = hidden_ || dw <= 0 || dh <= 0;
    frame.pointer      = pointer_;
    frame.pointerHeld  = pointerHeld_;
    if (quitRequested_) {
        frame.closeRequested = true;
    }
    phases_.inputMs = lap(start);
}

void SdlBackend::waitForInput(double seconds) {
    if (!ok_ || seconds <= 0) {
        return;
    }
    if (hasHeldEvent_) {
        return;
    }
    // The event that ends the wait is taken and kept for pollInput, which reads it first.
    // Waiting without taking it (a null event) would leave the end-of-poll mark that SDL
    // adds when it reads the system's queue in front of later events, and the next
    // pollInput would stop at that mark and see none of them until a frame later.
    const int ms  = static_cast<int>(std::min(seconds, 10.0) * 1000.0 + 0.5);
    hasHeldEvent_ = SDL_WaitEventTimeout(heldEvent_.get(), std::max(ms, 1)) == 1;
}

void SdlBackend::spendSpareTime() {
    // One picture a frame: a few milliseconds on a software renderer.
    if (ok_ && !picturesToLoad_.empty()) {
        renderer_->preload(picturesToLoad_.back());
        picturesToLoad_.pop_back();
    }
}

void SdlBackend::wake() {
    // One pending wake event is enough; the next pollInput lets another through.
    if (!ok_ || wakeEvent_ == static_cast<std::uint32_t>(-1) || wakePosted_.exchange(true)) {
        return;
    }
    SDL_Event e{};
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
}

bool SdlBackend::render(const platform::Scene& scene) {
    if (!ok_) {
        return false;
    }
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(win(window_), &dw, &dh);
    if (dw <= 0 || dh <= 0) {
        mustRedraw_ = true;
        return false;
    }
    auto start                 = std::chrono::steady_clock::now();
    platform::RenderFrame walk = platform::buildRenderFrame(scene);
    // Text input (and the on-screen keyboard where there is one) is on only while a field
    // is being edited, so plain typing reaches the game's shortcuts instead.
    bool editing = scene.engine().focusedWidget() != nullptr;
    if (editing != textInputOn_) {
        editing ? SDL_StartTextInput() : SDL_StopTextInput();
        textInputOn_ = editing;
    }
    PointerState pointer{pointer_, pointerHeld_, static_cast<double>(SDL_GetTicks64()) / 1000.0};
    buildFrameDraw(walk, pointer, *draw_);
    // UI parked outside the window (panels slid away, widgets off the canvas) is neither
    // drawn nor a reason to draw.
    const CanvasMapping map = CanvasMapping::forWindow(dw, dh);
    const float left = -map.offsetX / map.scale, bottom = -map.offsetY / map.scale;
    const float right = (static_cast<float>(dw) - map.offsetX) / map.scale;
    const float top   = (static_cast<float>(dh) - map.offsetY) / map.scale;
    std::erase_if(draw_->ui, [&](const UiItem& u) {
        return u.x >= right || u.y >= top || u.x + u.w <= left || u.y + u.h <= bottom;
    });
    const std::uint64_t signature = frameSignature(*draw_, dw, dh);
    phases_.buildMs               = lap(start);
    if (skipUnchanged_ && signature == lastSignature_ && !mustRedraw_ && screenshotPaths_.empty()) {
        return false;
    }
    lastSignature_ = signature;
    mustRedraw_    = false;
    renderer_->render(*draw_, dw, dh);
    phases_.drawMs = lap(start);
    if (collectPictures_) {
        // Loaded from the back: the scene's first objects first.
        picturesToLoad_ = platform::picturesNamedIn(scene);
        std::reverse(picturesToLoad_.begin(), picturesToLoad_.end());
        collectPictures_ = false;
    }
    for (const std::string& path : screenshotPaths_) {
        bool ok = writePng(path, renderer_->readPixels(dw, dh));
        screenshotResults_.emplace_back(path, ok);
    }
    screenshotPaths_.clear();
    SDL_GL_SwapWindow(win(window_));
    phases_.swapMs = lap(start);
    return true;
}

void SdlBackend::setKeepScene(bool on) {
    if (renderer_) {
        renderer_->setKeepScene(on);
    }
}

std::vector<std::pair<std::string, bool>> SdlBackend::takeScreenshotResults() {
    return std::exchange(screenshotResults_, {});
}

void SdlBackend::playSound(const std::string& clip, float gain) {
    if (audio_) {
        audio_->play(clip, gain);
    }
}

void SdlBackend::openUrl(const std::string& url) {
    // The engine passes only http(s) links; nothing else reaches the system opener.
    if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) {
        SDL_OpenURL(url.c_str());
    }
}

bool SdlBackend::setClipboardText(const std::string& utf8) {
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

std::optional<std::string> SdlBackend::clipboardText() const {
    if (SDL_HasClipboardText() != SDL_TRUE) {
        return std::string();
    }
    char* text = SDL_GetClipboardText();
    if (!text) {
        return std::nullopt;
    }
    std::string copy(text);
    SDL_free(text);
    return copy;
}

bool SdlBackend::setFullScreen(bool on) {
    // The desktop's own resolution: no mode change, only the window's frame goes.
    return SDL_SetWindowFullscreen(win(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool SdlBackend::isFullScreen() const {
    return (SDL_GetWindowFlags(win(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlBackend::setNeverSleep(bool on) {
    on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

}  // namespace korvane::sdl
