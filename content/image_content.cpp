#include "content/image_content.h"

#include "content/mesh_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace korvane::content {

namespace {

struct Paint {
    float r, g, b, a = 1;
};

// Source-over blend of one colour with the given coverage into a pixel.
void blendPixel(platform::Picture& img, int x, int y, Paint c, float coverage) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height || coverage <= 0) {
        return;
    }
    std::uint8_t* p = img.at(x, y);
    float sa        = std::clamp(c.a * coverage, 0.0f, 1.0f);
    float da        = static_cast<float>(p[3]) / 255;
    float oa        = sa + da * (1 - sa);
    if (oa <= 0) {
        return;
    }
    const float src[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) {
        float d = static_cast<float>(p[k]) / 255;
        float o = (src[k] * sa + d * da * (1 - sa)) / oa;
        p[k]    = static_cast<std::uint8_t>(std::lround(std::clamp(o, 0.0f, 1.0f) * 255));
    }
    p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
}

// Fills the area where `distance` (in pixels, negative inside) is below zero, with a
// one-pixel soft edge for anti-aliasing.
template <class Distance>
void fillShape(platform::Picture& img, Paint c, Distance distance) {
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            blendPixel(img, x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    }
}

void circle(platform::Picture& img, float cx, float cy, float r, Paint c) {
    fillShape(img, c, [&](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
}

void ellipse(platform::Picture& img, float cx, float cy, float rx, float ry, Paint c) {
    fillShape(img, c, [&](float x, float y) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        float k = std::sqrt(dx * dx + dy * dy);
        return (k - 1) * std::min(rx, ry);
    });
}

void roundedRect(
    platform::Picture& img, float x0, float y0, float x1, float y1, float radius, Paint c) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    fillShape(img, c, [&](float x, float y) {
        float qx = std::abs(x - cx) - (hx - radius), qy = std::abs(y - cy) - (hy - radius);
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    });
}

// Draws a white-on-transparent mask tinted with `c`, its top-left corner at (ox, oy).
void stamp(platform::Picture& img, const platform::Picture& mask, int ox, int oy, Paint c) {
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            blendPixel(img, ox + x, oy + y, c, static_cast<float>(mask.at(x, y)[3]) / 255);
        }
    }
}

// Bounding box of the non-transparent pixels of a mask.
struct Box {
    int x0, y0, x1, y1;
};
Box coverageBox(const platform::Picture& mask) {
    Box b{mask.width, mask.height, -1, -1};
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (mask.at(x, y)[3] > 8) {
                b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
            }
        }
    }
    return b;
}

int pieceIndex(std::string_view piece) {
    constexpr std::array<std::string_view, 6> names = {"king",   "queen",  "rook",
                                                       "bishop", "knight", "pawn"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (piece == names[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A glyph's coverage (0..1) centred on a size x size grid; empty when the font lacks it.
std::vector<float> centredCoverage(const platform::Picture& glyph, int size, Box b) {
    std::vector<float> out(static_cast<std::size_t>(size * size), 0);
    const int ox = (size - (b.x1 - b.x0 + 1)) / 2 - b.x0;
    const int oy = (size - (b.y1 - b.y0 + 1)) / 2 - b.y0;
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            const int tx = x + ox, ty = y + oy;
            if (tx >= 0 && ty >= 0 && tx < size && ty < size) {
                out[static_cast<std::size_t>(ty * size + tx)] =
                    static_cast<float>(glyph.at(x, y)[3]) / 255;
            }
        }
    }
    return out;
}

// The inside of a shape: every pixel the transparent outside, flooded from the border,
// does not reach. Holes in the symbol count as inside.
std::vector<float> filledInside(const std::vector<float>& cover, int size) {
    std::vector<char> outside(cover.size(), 0);
    std::vector<int> queue;
    auto idx = [size](int x, int y) { return static_cast<std::size_t>(y * size + x); };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if ((x == 0 || y == 0 || x == size - 1 || y == size - 1) && cover[idx(x, y)] < 0.5f) {
                outside[idx(x, y)] = 1;
                queue.push_back(static_cast<int>(idx(x, y)));
            }
        }
    }
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const int x = queue[q] % size, y = queue[q] / size;
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            if (nx >= 0 && ny >= 0 && nx < size && ny < size && !outside[idx(nx, ny)]
                && cover[idx(nx, ny)] < 0.5f) {
                outside[idx(nx, ny)] = 1;
                queue.push_back(static_cast<int>(idx(nx, ny)));
            }
        }
    }
    std::vector<float> inside(cover.size());
    for (std::size_t i = 0; i < cover.size(); ++i) {
        // The edge keeps the symbol's own anti-aliased coverage.
        inside[i] = outside[i] ? cover[i] : 1.0f;
    }
    return inside;
}

// Steps (4-neighbour) from each pixel to the nearest pixel where `seed` holds, up to `cap`.
template <class Seed>
std::vector<int> stepsFrom(int size, int cap, Seed seed) {
    std::vector<int> d(static_cast<std::size_t>(size * size), cap);
    std::vector<int> queue;
    for (int i = 0; i < size * size; ++i) {
        if (seed(i)) {
            d[static_cast<std::size_t>(i)] = 0;
            queue.push_back(i);
        }
    }
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const int x = queue[q] % size, y = queue[q] / size;
        const int next = d[static_cast<std::size_t>(queue[q])] + 1;
        if (next >= cap) {
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= size || ny >= size) {
                continue;
            }
            const auto n = static_cast<std::size_t>(ny * size + nx);
            if (d[n] > next) {
                d[n] = next;
                queue.push_back(static_cast<int>(n));
            }
        }
    }
    return d;
}

// A flat piece drawn from the solid chess symbol of the font (U+265A...), filling about 85%
// of its square. The symbol with its holes filled is the silhouette; the symbol's own light
// cut-outs are the lines between its parts. A white piece is ivory with a dark contour and
// dark part lines, so it reads as white on either square colour; a black piece is dark with
// light part lines. A wide cut-out (the king's crown) shows only its rim as a line.
platform::Picture pieceImage(bool white, int index, const GlyphSource& fonts) {
    constexpr int size     = 256;
    constexpr int extent   = 236;  // the symbol's larger side: 0.85 of a square at 0.92 a sprite
    constexpr int contour  = 7;    // the white piece's outer line, in pixels of this picture
    constexpr int partLine = 4;    // the widest cut-out drawn whole; wider ones show their rim
    const Paint ivory{0.98f, 0.97f, 0.93f}, ebony{0.15f, 0.15f, 0.17f};
    const Paint ink{0.1f, 0.09f, 0.09f}, silver{0.8f, 0.79f, 0.76f};
    platform::Picture img(size, size);
    const auto symbol       = static_cast<char32_t>(0x265A + index);
    platform::Picture glyph = fonts.renderGlyph(symbol, 212);
    Box box                 = glyph.empty() ? Box{0, 0, -1, -1} : coverageBox(glyph);
    if (box.x1 >= 0) {
        const int larger = std::max(box.x1 - box.x0 + 1, box.y1 - box.y0 + 1);
        glyph            = fonts.renderGlyph(symbol, 212 * extent / std::max(larger, 1));
        box              = glyph.empty() ? Box{0, 0, -1, -1} : coverageBox(glyph);
    }
    if (box.x1 < 0) {
        // No chess symbols in the font: a plain token keeps the board readable.
        circle(img, size / 2.f, size / 2.f, size * 0.4f, white ? ivory : ebony);
        return img;
    }
    const std::vector<float> cover     = centredCoverage(glyph, size, box);
    const std::vector<float> body      = filledInside(cover, size);
    const auto n                       = static_cast<std::size_t>(size * size);
    const std::vector<int> fromOutside = stepsFrom(
        size, contour + 2, [&](int i) { return body[static_cast<std::size_t>(i)] < 0.5f; });
    const std::vector<int> fromSolid = stepsFrom(
        size, partLine + 2, [&](int i) { return cover[static_cast<std::size_t>(i)] >= 0.5f; });
    auto at = [size](const std::vector<float>& v, int x, int y) {
        return x < 0 || y < 0 || x >= size || y >= size ? 0.0f
                                                        : v[static_cast<std::size_t>(y * size + x)];
    };
    // A soft shadow below and to the right lifts the piece off the square.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            blendPixel(img, x, y, Paint{0, 0, 0, 0.28f}, at(body, x - 3, y - 4));
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const int x = static_cast<int>(i) % size, y = static_cast<int>(i) / size;
        const float inside = body[i];
        if (inside <= 0) {
            continue;
        }
        blendPixel(img, x, y, white ? ivory : ebony, inside);
        // A cut-out pixel lies inside the body where the symbol does not cover it.
        const float cut = std::clamp(inside - cover[i], 0.0f, 1.0f);
        const float line =
            cut * std::clamp(partLine + 0.5f - static_cast<float>(fromSolid[i]), 0.0f, 1.0f);
        if (white) {
            const float edge =
                std::clamp(contour + 0.5f - static_cast<float>(fromOutside[i]), 0.0f, 1.0f);
            blendPixel(img, x, y, ink, std::max(edge * inside, line));
        } else {
            blendPixel(img, x, y, silver, line);
        }
    }
    return img;
}

// Player pictures: a coloured disc with a head-and-shoulders figure, each with its own
// colours; index 7 is the computer, drawn as a small robot face.
platform::Picture avatarImage(int index) {
    constexpr int size = 192;
    const float c      = size / 2.0f;
    platform::Picture img(size, size);
    struct Look {
        Paint disc, body, skin, hair;
    };
    const Look looks[7] = {
        {{0.27f, 0.52f, 0.86f}, {0.14f, 0.3f, 0.6f}, {0.98f, 0.84f, 0.7f}, {0.35f, 0.22f, 0.12f}},
        {{0.9f, 0.42f, 0.38f}, {0.62f, 0.18f, 0.2f}, {0.93f, 0.76f, 0.6f}, {0.12f, 0.1f, 0.1f}},
        {{0.35f, 0.72f, 0.5f}, {0.14f, 0.45f, 0.3f}, {0.8f, 0.6f, 0.45f}, {0.55f, 0.33f, 0.15f}},
        {{0.96f, 0.74f, 0.3f}, {0.7f, 0.45f, 0.12f}, {0.98f, 0.86f, 0.74f}, {0.85f, 0.6f, 0.25f}},
        {{0.58f, 0.44f, 0.82f}, {0.36f, 0.25f, 0.6f}, {0.66f, 0.47f, 0.35f}, {0.08f, 0.07f, 0.07f}},
        {{0.3f, 0.7f, 0.78f}, {0.12f, 0.42f, 0.5f}, {0.96f, 0.8f, 0.68f}, {0.6f, 0.6f, 0.62f}},
        {{0.88f, 0.5f, 0.7f}, {0.6f, 0.22f, 0.45f}, {0.9f, 0.72f, 0.58f}, {0.42f, 0.16f, 0.1f}},
    };
    if (index >= 0 && index < 7) {
        const Look& l = looks[index];
        circle(img, c, c, c - 2, l.disc);
        // Shoulders, clipped to the disc by drawing them only inside it.
        platform::Picture figure(size, size);
        ellipse(figure, c, size * 0.98f, size * 0.36f, size * 0.3f, l.body);
        circle(figure, c, size * 0.42f, size * 0.19f, l.skin);
        ellipse(figure, c, size * 0.32f, size * 0.2f, size * 0.1f, l.hair);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                float d =
                    std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
                float inside          = std::clamp(c - 2 - d + 0.5f, 0.0f, 1.0f);
                const std::uint8_t* f = figure.at(x, y);
                blendPixel(img, x, y, Paint{f[0] / 255.f, f[1] / 255.f, f[2] / 255.f},
                           inside * static_cast<float>(f[3]) / 255);
            }
        }
        return img;
    }
    // The computer.
    circle(img, c, c, c - 2, Paint{0.22f, 0.25f, 0.3f});
    roundedRect(img, c - 3, size * 0.14f, c + 3, size * 0.28f, 2, Paint{0.7f, 0.75f, 0.8f});
    circle(img, c, size * 0.14f, size * 0.04f, Paint{0.95f, 0.35f, 0.3f});
    roundedRect(img, size * 0.24f, size * 0.27f, size * 0.76f, size * 0.72f, size * 0.08f,
                Paint{0.78f, 0.82f, 0.88f});
    circle(img, size * 0.39f, size * 0.45f, size * 0.065f, Paint{0.2f, 0.75f, 0.95f});
    circle(img, size * 0.61f, size * 0.45f, size * 0.065f, Paint{0.2f, 0.75f, 0.95f});
    roundedRect(img, size * 0.36f, size * 0.58f, size * 0.64f, size * 0.63f, 3,
                Paint{0.3f, 0.33f, 0.4f});
    roundedRect(img, size * 0.3f, size * 0.74f, size * 0.7f, size * 0.86f, size * 0.04f,
                Paint{0.55f, 0.6f, 0.68f});
    return img;
}

platform::Picture logoImage(const GlyphSource& fonts) {
    constexpr int size = 256;
    platform::Picture img(size, size);
    circle(img, size / 2.f, size / 2.f, size / 2.f - 2, Paint{0.83f, 0.63f, 0.27f});
    circle(img, size / 2.f, size / 2.f, size / 2.f - 12, Paint{0.12f, 0.13f, 0.16f});
    platform::Picture knight = fonts.renderGlyph(U'\u265E', 170);
    if (!knight.empty()) {
        Box b = coverageBox(knight);
        if (b.x1 >= 0) {
            int ox = (size - (b.x1 - b.x0 + 1)) / 2 - b.x0;
            int oy = (size - (b.y1 - b.y0 + 1)) / 2 - b.y0;
            stamp(img, knight, ox, oy, Paint{0.95f, 0.8f, 0.45f});
        }
    }
    return img;
}

// The program's icon: a gold ring round a dark disc, and on it the knight's side view as
// the 3D piece shows it (its foot and the outline of its head), facing left. One drawing
// in the unit square (y down), painted as a picture of any size and written as SVG, so
// that every size of the icon and its scalable form look the same.
namespace icon {

struct Point {
    float x, y;
};

constexpr Paint RING{0.83f, 0.63f, 0.27f};
constexpr Paint FIELD{0.12f, 0.13f, 0.16f};
constexpr Paint KNIGHT{0.95f, 0.8f, 0.45f};
constexpr float RING_RADIUS = 0.49f, FIELD_RADIUS = 0.45f;
constexpr Point EYE{-0.15f, 0.7f};
constexpr float EYE_RADIUS = 0.032f;

// The piece's side view in its own units (x across, y up from the foot), as the knight's
// mesh is built: the foot's profile on both sides, the collar, then the head and neck.
const std::vector<Point>& pieceOutline() {
    static const std::vector<Point> outline = {
        {0.32f, 0},       {0.32f, 0.035f},   {0.31f, 0.055f}, {0.288f, 0.065f},  {0.288f, 0.085f},
        {0.275f, 0.1f},   {0.237f, 0.125f},  {0.25f, 0.15f},  {0.25f, 0.17f},    {0.25f, 0.28f},
        {0.25f, 0.4f},    {0.225f, 0.51f},   {0.18f, 0.61f},  {0.125f, 0.7f},    {0.09f, 0.78f},
        {0.075f, 0.84f},  {0.035f, 0.9f},    {0.005f, 0.83f}, {-0.06f, 0.8f},    {-0.14f, 0.75f},
        {-0.22f, 0.675f}, {-0.29f, 0.6f},    {-0.35f, 0.54f}, {-0.38f, 0.495f},  {-0.375f, 0.45f},
        {-0.345f, 0.42f}, {-0.27f, 0.415f},  {-0.19f, 0.44f}, {-0.12f, 0.465f},  {-0.07f, 0.425f},
        {-0.08f, 0.36f},  {-0.13f, 0.28f},   {-0.17f, 0.2f},  {-0.19f, 0.17f},   {-0.25f, 0.17f},
        {-0.25f, 0.15f},  {-0.237f, 0.125f}, {-0.275f, 0.1f}, {-0.288f, 0.085f}, {-0.288f, 0.065f},
        {-0.31f, 0.055f}, {-0.32f, 0.035f},  {-0.32f, 0},
    };
    return outline;
}

// From the piece's units to the icon's: the piece's box (x -0.38..0.32, y 0..0.9) centred,
// 0.72 of a unit a piece unit.
Point toIcon(Point p) {
    constexpr float scale = 0.72f, centreX = -0.03f, centreY = 0.45f;
    return {0.5f + (p.x - centreX) * scale, 0.5f - (p.y - centreY) * scale};
}

std::vector<Point> knightOutline() {
    std::vector<Point> out;
    for (Point p : pieceOutline()) {
        out.push_back(toIcon(p));
    }
    return out;
}

// Signed distance from a point to a closed polygon (negative inside, by the even-odd rule).
float polygonDistance(const std::vector<Point>& poly, float x, float y) {
    float best  = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point a = poly[j], b = poly[i];
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float len2 = ex * ex + ey * ey;
        const float t =
            len2 > 0 ? std::clamp(((x - a.x) * ex + (y - a.y) * ey) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, std::hypot(x - (a.x + t * ex), y - (a.y + t * ey)));
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey) {
            inside = !inside;
        }
    }
    return inside ? -best : best;
}

std::string hex(Paint c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)),
                  static_cast<int>(std::lround(c.b * 255)));
    return text;
}

}  // namespace icon

// The frame's top face: the file letters and rank digits as coverage on a transparent
// picture, on all four rails, every one upright for a player sitting at white's edge, or
// for one at black's edge when `forBlack` (turned half round). The renderer shows the
// picture that suits the side the camera looks from, so no label reads upside down.
platform::Picture frameLabels(const GlyphSource& fonts, bool forBlack) {
    constexpr int size    = 1024;
    constexpr float outer = BOARD_FRAME_OUTER;
    platform::Picture img(size, size);
    auto toPx = [&](float world) { return (world + outer) / (2 * outer) * size; };
    const Paint ink{1, 1, 1, 1};
    auto put = [&](const std::string& s, float wx, float wz, bool turned) {
        platform::Picture t = fonts.renderText(s, 44, true);
        if (t.empty()) {
            return;
        }
        if (turned) {
            platform::Picture r(t.width, t.height);
            for (int y = 0; y < t.height; ++y) {
                for (int x = 0; x < t.width; ++x) {
                    std::copy_n(t.at(x, y), 4, r.at(t.width - 1 - x, t.height - 1 - y));
                }
            }
            t = std::move(r);
        }
        stamp(img, t, static_cast<int>(toPx(wx)) - t.width / 2,
              static_cast<int>(toPx(wz)) - t.height / 2, ink);
    };
    const float rail = (4.0f + outer) / 2;
    for (int i = 0; i < 8; ++i) {
        float along = -3.5f + static_cast<float>(i);
        std::string file(1, static_cast<char>('a' + i));
        std::string rank(1, static_cast<char>('1' + i));
        put(file, along, rail, forBlack);    // white's edge
        put(file, along, -rail, forBlack);   // black's edge
        put(rank, -rail, -along, forBlack);  // white's left
        put(rank, rail, -along, forBlack);   // white's right
    }
    return img;
}

// A padlock in white, its shackle closed into the body or lifted and open on the right.
platform::Picture lockImage(bool closed) {
    constexpr int size = 96;
    platform::Picture img(size, size);
    const Paint ink{1, 1, 1, 1};
    const float cx = 48, radius = 17, thick = 9;
    const float lift = closed ? 0 : 12;
    const float arcY = 36 - lift, bodyTop = 46;
    // The shackle: an upper half ring and two legs down into the body; the open one's
    // right leg stops short of the body.
    fillShape(img, ink, [&](float x, float y) {
        float d;
        if (y <= arcY) {
            d = std::abs(std::hypot(x - cx, y - arcY) - radius) - thick / 2;
        } else {
            auto leg = [&](float lx, float end) {
                float dy = std::max(0.0f, y - end);
                return std::hypot(x - lx, dy) - thick / 2;
            };
            d = std::min(leg(cx - radius, bodyTop + 4),
                         leg(cx + radius, closed ? bodyTop + 4 : arcY + 6));
        }
        return d;
    });
    roundedRect(img, 20, bodyTop, 76, 88, 8, ink);
    // The keyhole, cut out of the body.
    platform::Picture hole(size, size);
    circle(hole, cx, 62, 6, ink);
    roundedRect(hole, cx - 3, 62, cx + 3, 76, 2, ink);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = img.at(x, y);
            p[3]            = static_cast<std::uint8_t>(p[3] * (255 - hole.at(x, y)[3]) / 255);
        }
    }
    return img;
}

}  // namespace

platform::Picture appIconImage(int size) {
    platform::Picture img(size, size);
    const float s = static_cast<float>(size);
    circle(img, s / 2, s / 2, icon::RING_RADIUS * s, icon::RING);
    circle(img, s / 2, s / 2, icon::FIELD_RADIUS * s, icon::FIELD);
    const std::vector<icon::Point> knight = icon::knightOutline();
    fillShape(img, icon::KNIGHT,
              [&](float x, float y) { return icon::polygonDistance(knight, x / s, y / s) * s; });
    const icon::Point eye = icon::toIcon(icon::EYE);
    circle(img, eye.x * s, eye.y * s, icon::EYE_RADIUS * s, icon::FIELD);
    return img;
}

std::string appIconSvg() {
    constexpr float side = 512;
    char number[32];
    auto at = [&](float unit) {
        std::snprintf(number, sizeof number, "%.2f", static_cast<double>(unit * side));
        return std::string(number);
    };
    std::string path;
    for (const icon::Point p : icon::knightOutline()) {
        path += (path.empty() ? "M" : " L") + at(p.x) + " " + at(p.y);
    }
    const icon::Point eye = icon::toIcon(icon::EYE);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" "
           "viewBox=\"0 0 512 512\">\n"
           "  <circle cx=\"256\" cy=\"256\" r=\""
           + at(icon::RING_RADIUS) + "\" fill=\"" + icon::hex(icon::RING)
           + "\"/>\n"
             "  <circle cx=\"256\" cy=\"256\" r=\""
           + at(icon::FIELD_RADIUS) + "\" fill=\"" + icon::hex(icon::FIELD)
           + "\"/>\n"
             "  <path d=\""
           + path + " Z\" fill=\"" + icon::hex(icon::KNIGHT)
           + "\"/>\n"
             "  <circle cx=\""
           + at(eye.x) + "\" cy=\"" + at(eye.y) + "\" r=\"" + at(icon::EYE_RADIUS) + "\" fill=\""
           + icon::hex(icon::FIELD)
           + "\"/>\n"
             "</svg>\n";
}

platform::Picture buildNamedImage(std::string_view name, const GlyphSource& fonts) {
    if (name.starts_with("piece2d.")) {
        std::string_view rest = name.substr(8);
        bool white            = rest.starts_with("white.");
        bool black            = rest.starts_with("black.");
        if (!white && !black) {
            return {};
        }
        int index = pieceIndex(rest.substr(6));
        return index < 0 ? platform::Picture{} : pieceImage(white, index, fonts);
    }
    if (name.starts_with("avatar.")) {
        std::string_view n = name.substr(7);
        if (n.size() == 1 && n[0] >= '0' && n[0] <= '7') {
            return avatarImage(n[0] - '0');
        }
        return {};
    }
    if (name == "ui.white") {
        platform::Picture img(4, 4);
        std::fill(img.rgba.begin(), img.rgba.end(), std::uint8_t{255});
        return img;
    }
    if (name == "ui.circle") {
        platform::Picture img(128, 128);
        circle(img, 64, 64, 62, Paint{1, 1, 1});
        return img;
    }
    if (name == "ui.ring") {
        // A thick ring inside a square's edge: the hint's look, apart from the dots and tints.
        platform::Picture img(128, 128);
        fillShape(img, Paint{1, 1, 1},
                  [](float x, float y) { return std::abs(std::hypot(x - 64, y - 64) - 54) - 7; });
        return img;
    }
    if (name == "ui.arrowhead") {
        // A triangle pointing to the image's top: the head of an arrow drawn on the board.
        platform::Picture img(128, 128);
        fillShape(img, Paint{1, 1, 1}, [](float x, float y) {
            const float side = std::max((64 - x) * 0.894f - (y - 4) * 0.447f,
                                        (x - 64) * 0.894f - (y - 4) * 0.447f);
            return std::max(side, y - 124);
        });
        return img;
    }
    if (name == "app.icon") {
        return appIconImage(256);
    }
    if (name == "ui.logo") {
        return logoImage(fonts);
    }
    if (name == "board.frame.labels" || name == "board.frame.labels.black") {
        return frameLabels(fonts, name.ends_with(".black"));
    }
    if (name == "ui.lock.closed" || name == "ui.lock.open") {
        return lockImage(name == "ui.lock.closed");
    }
    return {};
}

}  // namespace korvane::content
