// The renderer's picture in a real GL context (run under Xvfb): ground blobs darken the
// ground under them, overlapping ones more; rounded panels leave their corners clear and
// fill their straight edges; quads keep their drawing order where they overlap; pictures
// keep their orientation and flips.

#include "platform/sdl/gl_renderer.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdint>
#include <memory>

using korvane::sdl::BlobItem;
using korvane::sdl::CanvasMapping;
using korvane::sdl::FrameDraw;
using korvane::sdl::GlRenderer;
using korvane::sdl::Rgba;
using korvane::sdl::UiItem;
using platform::Mat4;
using platform::Quat;
using platform::Vec3;

namespace {

constexpr int W = 640, H = 360;

struct Pixel {
    int r, g, b;
};

struct RendererPicture : ::testing::Test {
    SDL_Window* window    = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlRenderer> renderer;

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("picture", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
        // A picture split down the middle: green on the left, blue on the right.
        auto images = [](std::string_view) {
            platform::Picture p(2, 1);
            p.rgba = {0, 255, 0, 255, 0, 0, 255, 255};
            return p;
        };
        renderer = std::make_unique<GlRenderer>(nullptr, images, nullptr);
        ASSERT_TRUE(renderer->ok());
    }
    void TearDown() override {
        renderer.reset();
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
    // Draws the frame and reads it back; pixels are addressed bottom-up, as GL has them.
    platform::Picture draw(const FrameDraw& frame) {
        renderer->render(frame, W, H);
        return renderer->readPixels(W, H);
    }
    static Pixel at(const platform::Picture& p, int x, int y) {
        const std::uint8_t* c = &p.rgba[static_cast<std::size_t>(((H - 1 - y) * W + x) * 4)];
        return {c[0], c[1], c[2]};
    }
};

// A camera straight above the ground, 40 pixels to a unit, the world's x to the right.
FrameDraw groundFrame() {
    FrameDraw f;
    f.clear = Rgba{0.8f, 0.8f, 0.8f, 1};
    f.view = Mat4::trs({0, 10, 0}, Quat::lookRotation({0, -1, 0}, {0, 0, -1}), {1, 1, 1}).inverse();
    f.projection = Mat4::orthographic(-8, 8, -4.5f, 4.5f, 1, 20);
    f.eye        = {0, 10, 0};
    return f;
}

// Canvas rectangle to window pixels.
struct Box {
    float x0, y0, x1, y1;
};
Box windowBox(const UiItem& u) {
    const CanvasMapping m = CanvasMapping::forWindow(W, H);
    return {m.offsetX + u.x * m.scale, m.offsetY + u.y * m.scale, m.offsetX + (u.x + u.w) * m.scale,
            m.offsetY + (u.y + u.h) * m.scale};
}

}  // namespace

TEST_F(RendererPicture, BlobsDarkenTheGroundUnderEachAndMoreWhereTheyOverlap) {
    FrameDraw f = groundFrame();
    for (float x : {-5.f, 0.f, 0.5f}) {
        f.blobs.push_back({Mat4::translation({x, 0, 0}) * Mat4::scaling({2, 1, 2}), 0.5f});
    }
    const platform::Picture p = draw(f);
    const Pixel ground        = at(p, 20, 20);
    EXPECT_EQ(ground.r, 204);
    // The lone blob is 200 pixels from the middle (on the left, or on the right if the
    // camera's turn mirrors the ground: either shows the blob itself).
    const int side   = at(p, W / 2 - 200, H / 2).r < at(p, W / 2 + 200, H / 2).r ? -1 : 1;
    const Pixel lone = at(p, W / 2 + side * 200, H / 2);
    EXPECT_NEAR(lone.r, 102, 2);  // half opacity at the centre
    EXPECT_EQ(lone.r, lone.b);
    EXPECT_EQ(at(p, W / 2 - side * 200, H / 2).r, 204);
    const Pixel both = at(p, W / 2, H / 2);
    EXPECT_LT(both.r, lone.r - 20);
    // Beyond the disc's edge, the ground is untouched.
    EXPECT_EQ(at(p, W / 2 + side * 200 + 42, H / 2).r, 204);
    EXPECT_EQ(at(p, W / 2 + side * 200, H / 2 + 42).r, 204);
}

TEST_F(RendererPicture, RoundedPanelsKeepClearCornersAndTheirDrawingOrder) {
    FrameDraw f = groundFrame();
    f.hasCamera = false;
    UiItem panel;
    panel.x = 100, panel.y = 100, panel.w = 400, panel.h = 300;
    panel.color        = Rgba{0, 0, 1, 1};
    panel.cornerRadius = 40;
    UiItem picture;  // on the panel, flipped: blue on the left, green on the right
    picture.image = "split";
    picture.x = 250, picture.y = 150, picture.w = 200, picture.h = 100;
    picture.flipX = true;
    UiItem over   = panel;  // a translucent square over the panel's right half and the picture
    over.x = 300, over.w = 400, over.cornerRadius = 0;
    over.color                = Rgba{1, 0, 0, 0.5f};
    f.ui                      = {panel, picture, over};
    const platform::Picture p = draw(f);
    const Box b               = windowBox(panel);
    const int x0 = static_cast<int>(b.x0), y0 = static_cast<int>(b.y0);
    const int y1 = static_cast<int>(b.y1) - 1, xm = static_cast<int>((b.x0 + b.x1) / 2) - 20;
    const Pixel corner = at(p, x0, y0), top = at(p, xm, y1), left = at(p, x0, (y0 + y1) / 2);
    EXPECT_EQ(corner.b, 204) << "the corner stays clear";
    for (Pixel edge : {top, left}) {
        EXPECT_EQ(edge.b, 255) << "straight edges fill to the last pixel";
        EXPECT_EQ(edge.r, 0);
    }
    // The translucent square is drawn after the panel and the picture under it.
    const Box o = windowBox(over), pic = windowBox(picture);
    const Pixel overPanel = at(p, static_cast<int>(o.x0) + 10, y1 - 10);
    EXPECT_NEAR(overPanel.r, 128, 2);
    EXPECT_NEAR(overPanel.b, 128, 2);
    const int py            = static_cast<int>((pic.y0 + pic.y1) / 2);
    const Pixel overPicture = at(p, static_cast<int>(pic.x1) - 5, py);
    EXPECT_NEAR(overPicture.r, 128, 2);
    EXPECT_NEAR(overPicture.g, 128, 2);
    const Pixel pictureLeft = at(p, static_cast<int>(pic.x0) + 3, py);
    EXPECT_GT(pictureLeft.b, 200);
    EXPECT_EQ(pictureLeft.r, 0);
}
