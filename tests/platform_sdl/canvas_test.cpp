/*
 * Checks where things land when drawn. One test maps window pixels to the canvas: a window size
 * gives a canvas size, scale and offsets, and toCanvas then turns window points into canvas
 * points. The other builds a sprite's draw data and follows one quad corner through its model
 * matrix to see how it lies in the world.
 */
#include "platform/sdl/frame_builder.h"
#include "platform/sdl/gl_renderer.h"

#include <gtest/gtest.h>

using korvane::sdl::CanvasMapping;

TEST(CanvasMapping, ShapesTheCanvasLikeTheWindowAndCentresIt) {
    struct Case {
        int w, h;
        float canvasW, canvasH, scale, offsetX, offsetY;
    };
    // For 1000x1000 both canvas sides are 720 and the scale is 1000/720. For 4000x300 the canvas
    // is 1800x720 at scale 300/720, so it covers 750 pixels of the width and the remaining 3250
    // split into bars of 1625.
    for (const Case& c :
         {Case{1280, 720, 1280, 720, 1, 0, 0}, Case{1920, 1080, 1280, 720, 1.5f, 0, 0},
          Case{1000, 1000, 720, 720, 1000.f / 720, 0, 0},
          Case{2560, 1080, 1707, 720, 2560.f / 1707, 0, (1080 - 720 * (2560.f / 1707)) / 2},
          Case{1080, 1920, 720, 1280, 1.5f, 0, 0},
          // Beyond 2.5:1 the canvas keeps that shape, with bars beside it.
          Case{4000, 300, 1800, 720, 300.f / 720, (4000 - 750) / 2.0f, 0}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        CanvasMapping m = CanvasMapping::forWindow(c.w, c.h);
        EXPECT_FLOAT_EQ(m.width, c.canvasW);
        EXPECT_FLOAT_EQ(m.height, c.canvasH);
        EXPECT_FLOAT_EQ(m.scale, c.scale);
        EXPECT_NEAR(m.offsetX, c.offsetX, 1e-2);
        EXPECT_NEAR(m.offsetY, c.offsetY, 1e-2);
        // The window's centre is the canvas centre; the top-left corner of the canvas area
        // is the canvas point (0, height).
        float cx = 0, cy = 0;
        m.toCanvas(c.w / 2.0f, c.h / 2.0f, c.h, cx, cy);
        EXPECT_NEAR(cx, c.canvasW / 2, 1e-3);
        EXPECT_NEAR(cy, c.canvasH / 2, 1e-3);
        m.toCanvas(m.offsetX, m.offsetY, c.h, cx, cy);
        EXPECT_NEAR(cx, 0, 1e-3);
        EXPECT_NEAR(cy, c.canvasH, 1e-3);
    }
    EXPECT_FLOAT_EQ(CanvasMapping::forWindow(0, 0).scale, 1);  // a minimised window
}

TEST(FrameBuilder, LaysSpritesFlatWithTheImageTopTowardsMinusZ) {
    platform::SpriteRenderer sprite;
    sprite.image = "piece2d.white.king";
    sprite.size  = {2, 1};
    platform::RenderFrame walk;
    walk.sprites.push_back({nullptr, &sprite, platform::Mat4::identity()});
    korvane::sdl::FrameDraw draw;
    korvane::sdl::buildFrameDraw(walk, {}, draw);
    ASSERT_EQ(draw.sprites.size(), 1u);
    // at() takes the row, then the column, and column 3 holds the translation. Column 2 is left
    // out of the sums because the corner's local z is 0.
    const platform::Mat4& m = draw.sprites[0].model;
    // The quad's local (x, y) = (0.5, 0.5), its top-right corner, lands at x +1, z -0.5.
    float x = m.at(0, 0) * 0.5f + m.at(0, 1) * 0.5f + m.at(0, 3);
    float y = m.at(1, 0) * 0.5f + m.at(1, 1) * 0.5f + m.at(1, 3);
    float z = m.at(2, 0) * 0.5f + m.at(2, 1) * 0.5f + m.at(2, 3);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_FLOAT_EQ(z, -0.5f);
}
