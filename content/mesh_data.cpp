/*
 * Builds triangle meshes on the CPU: surfaces of revolution, boxes, spheres and bevelled
 * extrusions of flat outlines. Each generator fills a local MeshData, adding vertices with their
 * normals first and then handing their indices and an outward direction to addTriangle, which
 * settles the winding. That order is needed because addTriangle reads the positions back from the
 * vertex list. The extrusion also uses the ear-clipping triangulator for its two end faces. No
 * state is kept between calls.
 */
#include "content/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvane::content {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

struct V3 {
    float x, y, z;
};

V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// A vector too short to divide by becomes straight up, so the result has unit length even for zero
// input.
V3 normalized(V3 a) {
    float len = std::sqrt(dot(a, a));
    return len > 1e-9f ? V3{a.x / len, a.y / len, a.z / len} : V3{0, 1, 0};
}

// Returns the new vertex's index for use in addTriangle. Equal positions are not merged, because
// faces meeting at a crease need one vertex each with their own normal.
std::uint32_t addVertex(MeshData& m, V3 p, V3 n, float u = 0, float v = 0) {
    m.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// Adds a triangle, turning it so that its front face looks along `facing`: the generators
// then need not track winding by hand, and back-face culling stays correct. A triangle
// without area (a quad collapsed onto a lathe's axis or a sphere's pole) draws nothing but
// still costs the renderer its setup, so it is left out.
void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, V3 facing) {
    auto pos = [&](std::uint32_t i) {
        const MeshVertex& v = m.vertices[i];
        return V3{v.px, v.py, v.pz};
    };
    // The cross product is twice the triangle's area long, so the limit below, on its square,
    // drops triangles of less than about 5e-13 in area.
    V3 n = cross(pos(b) - pos(a), pos(c) - pos(a));
    if (dot(n, n) < 1e-24f) {
        return;
    }
    // Swapping two corners reverses the normal. Corners (0,0,0), (1,0,0), (0,1,0) give n =
    // (0,0,1); with facing (0,0,-1) the dot product is -1 and the order becomes a, c, b.
    if (dot(n, facing) < 0) {
        std::swap(b, c);
    }
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Twice the signed area of triangle o, a, b: positive for a counter-clockwise turn with z to the
// right and y up, zero when the points lie on one line.
float cross2(OutlinePoint o, OutlinePoint a, OutlinePoint b) {
    return (a.z - o.z) * (b.y - o.y) - (a.y - o.y) * (b.z - o.z);
}

// Shoelace sum over the edges, the last point wrapping round to the first. A counter-clockwise
// unit square gives 1, the same square clockwise -1.
float signedArea(const std::vector<OutlinePoint>& pts) {
    float area = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const OutlinePoint& a = pts[i];
        const OutlinePoint& b = pts[(i + 1) % pts.size()];
        area += a.z * b.y - b.z * a.y;
    }
    return area / 2;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so triangulate refuses an
// ear that merely touches another vertex.
bool insideTriangle(OutlinePoint p, OutlinePoint a, OutlinePoint b, OutlinePoint c) {
    return cross2(a, b, p) >= 0 && cross2(b, c, p) >= 0 && cross2(c, a, p) >= 0;
}

}  // namespace

void MeshData::append(const MeshData& other) {
    // Must be taken before the insertion: with 10 vertices already here, index 3 of `other`
    // becomes 13. `other` must be a different mesh, as both vectors grow while it is read. Its
    // texture name is not taken over.
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (std::uint32_t i : other.indices) {
        indices.push_back(base + i);
    }
}

MeshData lathe(const std::vector<ProfilePoint>& profile, int segments) {
    MeshData m;
    std::vector<ProfilePoint> pts;
    // Drops points that repeat the last kept one: a segment without length has no normal, and the
    // division by len below would fail.
    for (const ProfilePoint& p : profile) {
        if (pts.empty() || std::hypot(p.r - pts.back().r, p.y - pts.back().y) > 1e-6f) {
            pts.push_back(p);
        }
    }
    if (pts.size() < 2 || segments < 3) {
        return m;
    }
    // Outward normal of each profile segment in the (r, y) half plane.
    std::vector<ProfilePoint> segNormal;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        float dr  = pts[i + 1].r - pts[i].r;
        float dy  = pts[i + 1].y - pts[i].y;
        float len = std::hypot(dr, dy);
        // The segment's direction turned by a quarter: a wall going up gets (1, 0), away from the
        // axis, and one going down gets (-1, 0), towards it. A profile therefore runs from bottom
        // to top on the outside and comes back down for the inside of a hollow.
        segNormal.push_back({dy / len, -dr / len});
    }
    // Normal of `seg` at the end it shares with `other`: the average of both when they differ by
    // less than about 41 degrees (cosine 0.75).
    auto blend = [&](std::size_t seg, std::size_t other) {
        ProfilePoint a = segNormal[seg];
        ProfilePoint b = segNormal[other];
        if (a.r * b.r + a.y * b.y < 0.75f) {
            return a;  // a crisp edge: keep the segment's own normal
        }
        float r   = a.r + b.r;
        float y   = a.y + b.y;
        float len = std::hypot(r, y);
        return ProfilePoint{r / len, y / len};
    };
    // One ring of segments + 1 vertices (the seam's vertex twice, for the texture's u) at
    // profile point p with profile normal n; returns the index of its first vertex.
    auto addRing = [&](const ProfilePoint& p, ProfilePoint n) {
        auto first = static_cast<std::uint32_t>(m.vertices.size());
        for (int j = 0; j <= segments; ++j) {
            // Angle 0 lies on +z and grows towards +x; j = segments returns to the start with u =
            // 1 instead of 0.
            float a  = 2 * pi * static_cast<float>(j) / static_cast<float>(segments);
            float sa = std::sin(a);
            float ca = std::cos(a);
            float u  = static_cast<float>(j) / static_cast<float>(segments);
            addVertex(m, {p.r * sa, p.y, p.r * ca}, {n.r * sa, n.y, n.r * ca}, u, p.y);
        }
        return first;
    };
    // The previous segment's upper ring and its normal, carried over so that the next segment can
    // reuse the ring.
    std::uint32_t lower = 0;
    ProfilePoint lowerN = {0, 0};
    for (std::size_t s = 0; s < segNormal.size(); ++s) {
        ProfilePoint n0 = s > 0 ? blend(s, s - 1) : segNormal[s];
        ProfilePoint n1 = s + 1 < segNormal.size() ? blend(s, s + 1) : segNormal[s];
        // Segments that meet smoothly share the ring between them: the renderer then
        // shades each of its vertices once.
        if (s == 0 || n0.r != lowerN.r || n0.y != lowerN.y) {
            // The exact comparison works because both segments at a smooth joint blend the same
            // two normals. At a crease each keeps its own, so a second ring is added at the same
            // place.
            lower = addRing(pts[s], n0);
        }
        std::uint32_t upper = addRing(pts[s + 1], n1);
        for (int j = 0; j < segments; ++j) {
            std::uint32_t a = lower + static_cast<std::uint32_t>(j);
            std::uint32_t b = upper + static_cast<std::uint32_t>(j);
            // The half step aims at the middle of the flat strip, so one direction serves both
            // triangles of the quad.
            float ang = 2 * pi * (static_cast<float>(j) + 0.5f) / static_cast<float>(segments);
            V3 facing{segNormal[s].r * std::sin(ang), segNormal[s].y,
                      segNormal[s].r * std::cos(ang)};
            addTriangle(m, a, a + 1, b + 1, facing);
            addTriangle(m, a, b + 1, b, facing);
        }
        lower  = upper;
        lowerN = n1;
    }
    return m;
}

MeshData box(float cx, float cy, float cz, float sx, float sy, float sz) {
    MeshData m;
    const float hx = sx / 2, hy = sy / 2, hz = sz / 2;
    struct Face {
        // The outward normal and the two axes that span the face; hn, hu and hv are the half sizes
        // along them.
        V3 n, u, v;
        float hn, hu, hv;
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, hx, hz, hy},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, hx, hz, hy},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, hy, hx, hz},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, hy, hx, hz},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, hz, hx, hy},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, hz, hx, hy},
    };
    for (const Face& f : faces) {
        std::uint32_t idx[4];
        // The signs walk round the face's edge, so corners 0-1-2 and 0-2-3 form two triangles
        // sharing a diagonal.
        const float su[4] = {-1, 1, 1, -1};
        const float sv[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
            V3 p{cx + f.n.x * f.hn + f.u.x * f.hu * su[k] + f.v.x * f.hv * sv[k],
                 cy + f.n.y * f.hn + f.u.y * f.hu * su[k] + f.v.y * f.hv * sv[k],
                 cz + f.n.z * f.hn + f.u.z * f.hu * su[k] + f.v.z * f.hv * sv[k]};
            idx[k] = addVertex(m, p, f.n, (su[k] + 1) / 2, (sv[k] + 1) / 2);
        }
        // With one size zero, the four faces that collapse lose their triangles in addTriangle but
        // keep their vertices.
        addTriangle(m, idx[0], idx[1], idx[2], f.n);
        addTriangle(m, idx[0], idx[2], idx[3], f.n);
    }
    return m;
}

MeshData sphere(float cx, float cy, float cz, float r, int rings, int segments, int openRings) {
    MeshData m;
    // With openRings equal to rings, one row of vertices remains and no triangles. `rings` and
    // `segments` must be positive, since both are divisors.
    openRings = std::clamp(openRings, 0, rings);
    for (int i = openRings; i <= rings; ++i) {
        // Height follows -cos(t), so i = 0 is the bottom pole and starting at a higher i opens the
        // sphere from below.
        float t = pi * static_cast<float>(i) / static_cast<float>(rings);
        // Exactly on the axis at both poles, so that the triangles meeting there close up
        // into fans without slivers.
        float st = i == 0 || i == rings ? 0 : std::sin(t);
        for (int j = 0; j <= segments; ++j) {
            float a = 2 * pi * static_cast<float>(j) / static_cast<float>(segments);
            V3 n{st * std::sin(a), -std::cos(t), st * std::cos(a)};
            addVertex(m, {cx + r * n.x, cy + r * n.y, cz + r * n.z}, n,
                      static_cast<float>(j) / static_cast<float>(segments),
                      static_cast<float>(i) / static_cast<float>(rings));
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int i = 0; i < rings - openRings; ++i) {
        for (int j = 0; j < segments; ++j) {
            // Counts rows from the first one kept, not from the pole. With 12 segments a row has
            // 13 vertices, so i = 2, j = 3 gives a = 29 and b = 42.
            std::uint32_t a = static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
            std::uint32_t b = a + row;
            V3 facing{0, 0, 0};
            // The sum of the corner normals points outwards; its length does not matter, as
            // addTriangle looks only at the sign.
            for (std::uint32_t k : {a, a + 1, b, b + 1}) {
                facing = {facing.x + m.vertices[k].nx, facing.y + m.vertices[k].ny,
                          facing.z + m.vertices[k].nz};
            }
            addTriangle(m, a, a + 1, b + 1, facing);
            addTriangle(m, a, b + 1, b, facing);
        }
    }
    return m;
}

std::vector<std::uint32_t> triangulate(const std::vector<OutlinePoint>& input) {
    std::vector<std::uint32_t> out;
    if (input.size() < 3) {
        return out;
    }
    // Indices of the points not yet cut off. Clipping edits this list and leaves `input` alone, so
    // the result refers to the caller's order even after the reversal below.
    std::vector<std::uint32_t> ring(input.size());
    for (std::uint32_t i = 0; i < ring.size(); ++i) {
        ring[i] = i;
    }
    if (signedArea(input) < 0) {
        std::reverse(ring.begin(), ring.end());
    }
    std::size_t guard = ring.size() * ring.size();
    while (ring.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            std::uint32_t ia     = ring[(i + ring.size() - 1) % ring.size()];
            std::uint32_t ib     = ring[i];
            std::uint32_t ic     = ring[(i + 1) % ring.size()];
            const OutlinePoint a = input[ia], b = input[ib], c = input[ic];
            // Straight corners give 0 and are skipped as well, since clipping one would add a
            // triangle without area.
            if (cross2(a, b, c) <= 0) {
                continue;  // reflex corner: not an ear
            }
            bool empty = true;
            for (std::uint32_t k : ring) {
                if (k != ia && k != ib && k != ic && insideTriangle(input[k], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (empty) {
                out.insert(out.end(), {ia, ib, ic});
                // Removing the corner changes both neighbours, so the search starts again from the
                // beginning of the ring.
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
        }
        if (!clipped) {
            break;  // not a simple polygon; keep what was clipped
        }
    }
    // The last three points are themselves a triangle, so a fully clipped outline of n points
    // gives n - 2 triangles.
    if (ring.size() == 3) {
        out.insert(out.end(), {ring[0], ring[1], ring[2]});
    }
    return out;
}

MeshData extrudeBevelled(const std::vector<OutlinePoint>& outlineIn, float thickness, float bevel) {
    MeshData m;
    std::vector<OutlinePoint> outline = outlineIn;
    if (outline.size() < 3) {
        return m;
    }
    if (signedArea(outline) < 0) {
        std::reverse(outline.begin(), outline.end());
    }
    const std::size_t n = outline.size();
    // Outward edge normals of the counter-clockwise outline (z right, y up).
    std::vector<OutlinePoint> edgeN(n);
    for (std::size_t i = 0; i < n; ++i) {
        const OutlinePoint a = outline[i], b = outline[(i + 1) % n];
        float dz = b.z - a.z, dy = b.y - a.y, len = std::hypot(dz, dy);
        // The edge direction turned by a quarter: a bottom edge running along +z gets (0, -1),
        // which is outwards only because the outline was made counter-clockwise above.
        edgeN[i] = len > 1e-9f ? OutlinePoint{dy / len, -dz / len} : OutlinePoint{0, 1};
    }
    std::vector<OutlinePoint> vertexN(n), inset(n);
    for (std::size_t i = 0; i < n; ++i) {
        OutlinePoint p = edgeN[(i + n - 1) % n], q = edgeN[i];
        float z = p.z + q.z, y = p.y + q.y, len = std::hypot(z, y);
        // The bisector of the two adjoining edges' normals. Where the outline folds back on itself
        // they cancel, and the following edge's normal is used.
        vertexN[i]  = len > 1e-6f ? OutlinePoint{z / len, y / len} : q;
        // Dividing by the cosine of half the turn moves both edges inwards by the full bevel. At a
        // right angle it is 0.707, so the corner shifts 1.41 bevels along the bisector. The floor
        // of 0.35 keeps a sharp tip from moving more than about 2.9 bevels.
        float along = std::max(0.35f, vertexN[i].z * q.z + vertexN[i].y * q.y);
        inset[i]    = {outline[i].z - vertexN[i].z * bevel / along,
                       outline[i].y - vertexN[i].y * bevel / along};
    }
    // Where the chamfer meets the side wall. A thickness of 0.26 with a bevel of 0.035 puts the
    // wall's edge at 0.095 and the face at 0.13.
    const float outerX = thickness / 2 - bevel;
    const float faceX  = thickness / 2;

    for (float side : {1.0f, -1.0f}) {
        V3 faceNormal{side, 0, 0};
        auto first = static_cast<std::uint32_t>(m.vertices.size());
        for (const OutlinePoint& p : inset) {
            // Added in the order of `inset`, so the indices from triangulate only need `first`
            // added.
            addVertex(m, {side * faceX, p.y, p.z}, faceNormal, p.z, p.y);
        }
        std::vector<std::uint32_t> tris = triangulate(inset);
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            addTriangle(m, first + tris[t], first + tris[t + 1], first + tris[t + 2], faceNormal);
        }
        // Chamfer between the face and the side wall.
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t j = (i + 1) % n;
            V3 en{0, edgeN[i].y, edgeN[i].z};
            // The chamfer goes as far along x as it goes inwards, so its normal is an equal mix of
            // the face's and the edge's. Each strip has its own four vertices and is shaded flat.
            V3 bn           = normalized({side, en.y, en.z});
            std::uint32_t a = addVertex(m, {side * faceX, inset[i].y, inset[i].z}, bn);
            std::uint32_t b = addVertex(m, {side * faceX, inset[j].y, inset[j].z}, bn);
            std::uint32_t c = addVertex(m, {side * outerX, outline[j].y, outline[j].z}, bn);
            std::uint32_t d = addVertex(m, {side * outerX, outline[i].y, outline[i].z}, bn);
            addTriangle(m, a, b, c, bn);
            addTriangle(m, a, c, d, bn);
        }
    }
    // Side wall: smooth across gentle corners, creased at sharp ones.
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        // The vertex normal lies halfway between the two edges, so the limit of 0.85 (about 32
        // degrees) smooths corners that turn by up to about 64 degrees.
        auto pick     = [&](std::size_t k) {
            OutlinePoint vn = vertexN[k];
            return vn.z * edgeN[i].z + vn.y * edgeN[i].y > 0.85f ? V3{0, vn.y, vn.z}
                                                                     : V3{0, edgeN[i].y, edgeN[i].z};
        };
        V3 ni = pick(i), nj = pick(j);
        std::uint32_t a = addVertex(m, {-outerX, outline[i].y, outline[i].z}, ni);
        std::uint32_t b = addVertex(m, {-outerX, outline[j].y, outline[j].z}, nj);
        std::uint32_t c = addVertex(m, {outerX, outline[j].y, outline[j].z}, nj);
        std::uint32_t d = addVertex(m, {outerX, outline[i].y, outline[i].z}, ni);
        // The edge's own normal, not the blended ones, decides the winding of both triangles.
        V3 facing{0, edgeN[i].y, edgeN[i].z};
        addTriangle(m, a, b, c, facing);
        addTriangle(m, a, c, d, facing);
    }
    return m;
}

}  // namespace korvane::content
