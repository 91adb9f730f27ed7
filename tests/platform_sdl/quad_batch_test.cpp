#include "platform/sdl/quad_batch.h"

#include <gtest/gtest.h>

#include <cmath>

using korvane::sdl::PixelToClip;
using korvane::sdl::QuadBatch;
using korvane::sdl::QuadRun;
using korvane::sdl::QuadVertex;
using korvane::sdl::Rgba;
using korvane::sdl::UvRect;

namespace {

const PixelToClip window{400, 200};

float px(const QuadVertex& v) {
    return (v.clip[0] + 1) / 2 * window.widthPx;
}
float py(const QuadVertex& v) {
    return (v.clip[1] + 1) / 2 * window.heightPx;
}

// Window-pixel area of a run's triangles.
double area(const QuadBatch& b, const QuadRun& run) {
    double sum = 0;
    for (std::size_t i = run.first; i < run.first + run.count; i += 3) {
        const QuadVertex& a = b.vertices()[i];
        const QuadVertex& c = b.vertices()[i + 1];
        const QuadVertex& d = b.vertices()[i + 2];
        sum += std::abs((px(c) - px(a)) * (py(d) - py(a)) - (px(d) - px(a)) * (py(c) - py(a))) / 2;
    }
    return sum;
}

}  // namespace

TEST(QuadBatch, RoundedRectanglesPayForTheCornersOnlyOnTheirRim) {
    struct Case {
        float w, h, radius;
        float plainArea;  // the middle piece, drawn without the corner's distance
    };
    for (const Case& c : {Case{100, 60, 0, 6000}, Case{100, 60, 10, 80 * 40},
                          // Under a pixel, the rim stays a pixel wide for the edges' smoothing.
                          Case{100, 60, 0.25f, 98 * 58},
                          // A pill: the radius is half the height, no middle is left.
                          Case{100, 60, 30, 0}}) {
        SCOPED_TRACE(c.radius);
        QuadBatch b;
        b.addRect(20, 30, c.w, c.h, UvRect{}, Rgba{}, 7, c.radius, window);
        b.finish();
        double plain = 0, rounded = 0;
        for (const QuadRun& run : b.runs()) {
            EXPECT_EQ(run.texture, 7u);
            (run.rounded ? rounded : plain) += area(b, run);
        }
        // The pieces cover the rectangle once, with no gap or overlap between them.
        EXPECT_NEAR(plain + rounded, c.w * c.h, 1e-2);
        EXPECT_NEAR(plain, c.plainArea, 1e-2);
        for (const QuadVertex& v : b.vertices()) {
            EXPECT_FLOAT_EQ(v.shape[2], c.radius);
            EXPECT_FLOAT_EQ(v.shape[0], c.w / 2);
            // Texture coordinates follow the position across the pieces (rows top first).
            EXPECT_NEAR(v.uv[0], (px(v) - 20) / c.w, 1e-4);
            EXPECT_NEAR(v.uv[1], 1 - (py(v) - 30) / c.h, 1e-4);
            EXPECT_NEAR(v.local[0], px(v) - (20 + c.w / 2), 1e-3);
        }
    }
}

TEST(QuadBatch, JoinsRunsOfOneTextureOnlyWhereNothingBetweenOverlaps) {
    // Labels on panels: each label overlaps its own panel only.
    QuadBatch b;
    const unsigned panel = 1, labelA = 2, labelB = 3;
    b.addRect(0, 0, 100, 50, UvRect{}, Rgba{}, panel, 0, window);
    b.addRect(10, 10, 50, 20, UvRect{}, Rgba{}, labelA, 0, window);
    b.addRect(200, 0, 100, 50, UvRect{}, Rgba{}, panel, 0, window);
    b.addRect(210, 10, 50, 20, UvRect{}, Rgba{}, labelB, 0, window);
    // Over the first label: must come after it.
    b.addRect(40, 0, 100, 50, UvRect{}, Rgba{}, panel, 0, window);
    b.finish();
    ASSERT_EQ(b.runs().size(), 4u);
    EXPECT_EQ(b.runs()[0].texture, panel);
    EXPECT_EQ(b.runs()[0].count, 12u);  // both separate panels
    EXPECT_EQ(b.runs()[1].texture, labelA);
    EXPECT_EQ(b.runs()[2].texture, labelB);
    EXPECT_EQ(b.runs()[3].texture, panel);
    EXPECT_NEAR(px(b.vertices()[b.runs()[3].first]), 40, 1e-3);
}

TEST(QuadBatch, KeepsTheOrderOfQuadsPartlyBehindTheCamera) {
    const float inFront[4][4] = {
        {-1, -1, 0, 1}, {-0.5f, -1, 0, 1}, {-0.5f, -0.5f, 0, 1}, {-1, -0.5f, 0, 1}};
    const float farAway[4][4] = {
        {0.5f, 0.5f, 0, 1}, {1, 0.5f, 0, 1}, {1, 1, 0, 1}, {0.5f, 1, 0, 1}};
    const float apart[4][4] = {
        {-1, 0.5f, 0, 2}, {-0.5f, 0.5f, 0, 2}, {-0.5f, 1, 0, 2}, {-1, 1, 0, 2}};
    const float straddling[4][4] = {
        {0.8f, 0.8f, 0, 1}, {1, 0.8f, 0, -1}, {1, 1, 0, -1}, {0.8f, 1, 0, 1}};
    QuadBatch b;
    b.addQuad(inFront, UvRect{}, Rgba{}, 1);
    b.addQuad(farAway, UvRect{}, Rgba{}, 2);
    b.addQuad(apart, UvRect{}, Rgba{}, 1);       // overlaps neither: joins the first
    b.addQuad(straddling, UvRect{}, Rgba{}, 2);  // joins the last run only
    b.addQuad(inFront, UvRect{}, Rgba{}, 1);     // may not pass the straddling quad
    b.finish();
    ASSERT_EQ(b.runs().size(), 3u);
    EXPECT_EQ(b.runs()[0].count, 12u);
    EXPECT_EQ(b.runs()[1].count, 12u);
    EXPECT_EQ(b.runs()[2].texture, 1u);
    // Flipped texture coordinates, rows top first.
    b.clear();
    b.addQuad(inFront, UvRect::flipped(true, false), Rgba{}, 1);
    b.finish();
    EXPECT_FLOAT_EQ(b.vertices()[0].uv[0], 1);  // bottom-left corner
    EXPECT_FLOAT_EQ(b.vertices()[0].uv[1], 1);
}
