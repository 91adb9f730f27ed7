/*
 * Gathers quads into runs that share a texture and kind, so that many quads need few draw calls.
 * runFor picks the run a piece joins, addRect and addQuad append the piece's triangles to it, and
 * finish copies the runs into one vertex list. The order is clear, adds, finish, then reading
 * vertices() and runs(). The item counter ties the pieces of one rectangle together, so that its
 * rim does not keep its middle out of an earlier run.
 */
#include "platform/sdl/quad_batch.h"

#include <algorithm>
#include <limits>

namespace korvane::sdl {

namespace {

// Runs looked back over for one to join: enough for a screen of panels and labels.
constexpr std::size_t lookBack = 16;

constexpr float inf = std::numeric_limits<float>::infinity();

}  // namespace

QuadBatch::Bounds QuadBatch::Bounds::empty() {
    // Inverted infinities: the first add() takes the other box over unchanged, and overlaps() is
    // false against it.
    return {inf, inf, -inf, -inf};
}

void QuadBatch::Bounds::add(const Bounds& o) {
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

void QuadBatch::clear() {
    // Old vertices stay in pending_ until runFor takes an entry into use again and empties it.
    used_ = 0;
    item_ = 0;
    vertices_.clear();
    runs_.clear();
}

std::vector<QuadVertex>&
QuadBatch::runFor(unsigned texture, bool rounded, const Bounds& item, bool mayReorder) {
    Pending* join = nullptr;
    // With 20 runs the search covers indices 19 down to 4; without reordering, just the last one.
    // The min keeps the unsigned subtraction from wrapping when there are fewer runs.
    const std::size_t stop =
        mayReorder ? used_ - std::min(used_, lookBack) : used_ - std::min(used_, std::size_t{1});
    for (std::size_t k = used_; k > stop; --k) {
        Pending& p = pending_[k - 1];
        // Tested before the overlap: a joining item is drawn after everything already in the run,
        // so overlapping that run does no harm.
        if (p.texture == texture && p.rounded == rounded) {
            join = &p;
            break;
        }
        // This item's own pieces never overlap each other.
        const Bounds& drawn = p.item == item_ ? p.beforeItem : p.bounds;
        if (drawn.overlaps(item)) {
            break;
        }
    }
    if (join == nullptr) {
        if (used_ == pending_.size()) {
            pending_.emplace_back();
        }
        join          = &pending_[used_++];
        join->texture = texture;
        join->rounded = rounded;
        join->bounds  = Bounds::empty();
        // Item numbers start at 1, so -1 makes the test below set a new run's beforeItem to the
        // empty box.
        join->item    = -1;
        join->vertices.clear();
    }
    if (join->item != item_) {
        join->beforeItem = join->bounds;
        join->item       = item_;
    }
    join->bounds.add(item);
    return join->vertices;
}

void QuadBatch::pushCell(std::vector<QuadVertex>& out, const QuadVertex (&c)[4]) {
    // The same diagonal as a single quad's two triangles.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        out.push_back(c[i]);
    }
}

void QuadBatch::addRect(float x,
                        float y,
                        float w,
                        float h,
                        const UvRect& uv,
                        const Rgba& color,
                        unsigned texture,
                        float radiusPx,
                        const PixelToClip& map) {
    if (!(w > 0 && h > 0)) {
        return;
    }
    ++item_;
    const Bounds bounds{x, y, x + w, y + h};
    // Grid lines of the nine pieces (only the outer ones without a radius). The rim is at
    // least a pixel wide: the distance also smooths the straight edges over half a pixel.
    const float rim   = radiusPx > 0 ? std::min({std::max(radiusPx, 1.f), w / 2, h / 2}) : 0;
    // A 100 by 40 rectangle with radius 8 has columns at 0, 8, 92 and 100 from x, so ts is 0,
    // 0.08, 0.92, 1 and ss is 0, 0.2, 0.8, 1. At 10 by 40 the rim is capped at 5, the inner
    // columns meet and no middle is left.
    const float xs[4] = {x, x + rim, x + w - rim, x + w};
    const float ys[4] = {y, y + rim, y + h - rim, y + h};
    const float ts[4] = {0, rim / w, 1 - rim / w, 1};
    const float ss[4] = {0, rim / h, 1 - rim / h, 1};
    auto vertex       = [&](int i, int j) {
        QuadVertex v{};
        v.clip[0]  = map.x(xs[i]);
        v.clip[1]  = map.y(ys[j]);
        v.clip[3]  = 1;
        v.uv[0]    = uv.u0 + (uv.u1 - uv.u0) * ts[i];
        // v grows upwards but the rows are stored top first, so a bottom edge at v 0 becomes 1.
        v.uv[1]    = 1 - (uv.v0 + (uv.v1 - uv.v0) * ss[j]);
        v.color[0] = color.r;
        v.color[1] = color.g;
        v.color[2] = color.b;
        v.color[3] = color.a;
        v.local[0] = xs[i] - (x + w / 2);
        v.local[1] = ys[j] - (y + h / 2);
        v.shape[0] = w / 2;
        v.shape[1] = h / 2;
        v.shape[2] = radiusPx;
        return v;
    };
    auto cell = [&](std::vector<QuadVertex>& out, int i0, int j0, int i1, int j1) {
        if (xs[i1] > xs[i0] && ys[j1] > ys[j0]) {
            pushCell(out, {vertex(i0, j0), vertex(i1, j0), vertex(i1, j1), vertex(i0, j1)});
        }
    };
    if (rim == 0) {
        cell(runFor(texture, false, bounds, true), 0, 0, 3, 3);
        return;
    }
    // The whole rim is pushed before the next runFor call, which may grow pending_ and invalidate
    // this reference.
    std::vector<QuadVertex>& edge = runFor(texture, true, bounds, true);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i != 1 || j != 1) {
                cell(edge, i, j, i + 1, j + 1);
            }
        }
    }
    if (xs[2] > xs[1] && ys[2] > ys[1]) {
        cell(runFor(texture, false, {xs[1], ys[1], xs[2], ys[2]}, true), 1, 1, 2, 2);
    }
}

void QuadBatch::addQuad(const float (&corners)[4][4],
                        const UvRect& uv,
                        const Rgba& color,
                        unsigned texture) {
    ++item_;
    // In front of the camera, the quad lies within its corners' box on the screen (in
    // normalised device units); partly behind it, it may cover anything, so nothing drawn
    // later moves in front of it.
    Bounds bounds = Bounds::empty();
    bool inFront  = true;
    for (const auto& c : corners) {
        inFront = inFront && c[3] > 0;
        if (inFront) {
            bounds.add({c[0] / c[3], c[1] / c[3], c[0] / c[3], c[1] / c[3]});
        }
    }
    if (!inFront) {
        bounds = {-inf, -inf, inf, inf};
    }
    const float us[4] = {uv.u0, uv.u1, uv.u1, uv.u0};
    const float vs[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
    QuadVertex c[4]{};
    for (int k = 0; k < 4; ++k) {
        std::copy(std::begin(corners[k]), std::end(corners[k]), c[k].clip);
        c[k].uv[0]    = us[k];
        c[k].uv[1]    = 1 - vs[k];
        c[k].color[0] = color.r;
        c[k].color[1] = color.g;
        c[k].color[2] = color.b;
        c[k].color[3] = color.a;
    }
    pushCell(runFor(texture, false, bounds, inFront), c);
}

void QuadBatch::finish() {
    vertices_.clear();
    runs_.clear();
    for (std::size_t k = 0; k < used_; ++k) {
        const Pending& p = pending_[k];
        // A run can be opened and stay empty, as when a width is too small to change a large x and
        // the cell is skipped.
        if (p.vertices.empty()) {
            continue;
        }
        // One rounded rectangle with a middle gives two runs: 8 rim cells, 48 vertices from 0,
        // then 6 vertices from 48.
        runs_.push_back({p.texture, p.rounded, vertices_.size(), p.vertices.size()});
        vertices_.insert(vertices_.end(), p.vertices.begin(), p.vertices.end());
    }
}

}  // namespace korvane::sdl
