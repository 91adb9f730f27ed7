#pragma once
// Textured quads (the UI, world sprites) gathered into one vertex buffer per frame and drawn
// in runs of one texture each. A software rasteriser pays far more per draw call and per
// uniform change than per vertex, so every quad carries its own colour and texture
// coordinates and the runs need no uniforms at all.

#include "platform/sdl/draw_list.h"

#include <cstddef>
#include <vector>

namespace korvane::sdl {

struct QuadVertex {
    float clip[4];   // clip-space position
    float uv[2];     // texture coordinates, rows top first
    float color[4];  // multiplies the texture
    float local[2];  // rounded pieces: window pixels from the quad's centre
    float shape[3];  // rounded pieces: half width, half height and corner radius, in pixels
};

// A run of triangles drawn with one call: one texture, plain or with rounded corners.
struct QuadRun {
    unsigned texture  = 0;
    bool rounded      = false;
    std::size_t first = 0, count = 0;  // vertices
};

// Window pixels (origin bottom-left, y up) to clip space.
struct PixelToClip {
    float widthPx = 1, heightPx = 1;
    float x(float px) const { return px / widthPx * 2 - 1; }
    float y(float py) const { return py / heightPx * 2 - 1; }
};

// Texture coordinates of a quad's left, bottom, right and top edges (v grows upwards).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    static UvRect flipped(bool flipX, bool flipY) {
        return {flipX ? 1.f : 0.f, flipY ? 1.f : 0.f, flipX ? 0.f : 1.f, flipY ? 0.f : 1.f};
    }
};

class QuadBatch {
public:
    void clear();
    // A rectangle in window pixels, bottom-left (x, y). With a radius, the corner's distance
    // is worked out only on a rim as wide as the radius (at least a pixel, for the edges'
    // smoothing): the middle is a plain piece, which is most of a large panel's pixels.
    void addRect(float x,
                 float y,
                 float w,
                 float h,
                 const UvRect& uv,
                 const Rgba& color,
                 unsigned texture,
                 float radiusPx,
                 const PixelToClip& map);
    // A quad from four clip-space corners: bottom-left, bottom-right, top-right, top-left.
    // A batch holds either these or rectangles: the two are bounded in different units.
    void
    addQuad(const float (&corners)[4][4], const UvRect& uv, const Rgba& color, unsigned texture);
    // Lays the runs out in one buffer, in drawing order; vertices() and runs() are valid
    // until the next clear() or add.
    void finish();

    const std::vector<QuadVertex>& vertices() const { return vertices_; }
    const std::vector<QuadRun>& runs() const { return runs_; }

private:
    struct Bounds {
        float x0, y0, x1, y1;  // an empty box has x0 > x1
        static Bounds empty();
        bool overlaps(const Bounds& o) const {
            return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
        }
        void add(const Bounds& o);
    };
    struct Pending {
        unsigned texture = 0;
        bool rounded     = false;
        Bounds bounds{};      // of everything in the run, in window pixels
        Bounds beforeItem{};  // the same before the item `item` joined it
        long item = -1;
        std::vector<QuadVertex> vertices;
    };
    // The run an item's piece joins: an earlier run of the same texture and kind when no
    // run after it overlaps the item (the order of blends on pixels that do not overlap
    // makes no difference to the picture), else a new run at the end.
    std::vector<QuadVertex>&
    runFor(unsigned texture, bool rounded, const Bounds& item, bool mayReorder);
    static void pushCell(std::vector<QuadVertex>& out, const QuadVertex (&c)[4]);

    std::vector<Pending> pending_;
    std::size_t used_ = 0;  // pending_ entries in use; the rest keep their storage
    long item_        = 0;  // counts the items added since clear()
    std::vector<QuadVertex> vertices_;
    std::vector<QuadRun> runs_;
};

}  // namespace korvane::sdl
