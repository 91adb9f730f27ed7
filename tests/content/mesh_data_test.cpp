#include "content/mesh_data.h"
#include "platform/math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <tuple>

using korvane::content::MeshData;
using korvane::content::MeshVertex;

namespace {

struct Bounds {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minZ = 1e9f, maxZ = -1e9f;
};

Bounds bounds(const MeshData& m) {
    Bounds b;
    for (const MeshVertex& v : m.vertices) {
        b.minX = std::min(b.minX, v.px), b.maxX = std::max(b.maxX, v.px);
        b.minY = std::min(b.minY, v.py), b.maxY = std::max(b.maxY, v.py);
        b.minZ = std::min(b.minZ, v.pz), b.maxZ = std::max(b.maxZ, v.pz);
    }
    return b;
}

// Share of non-degenerate triangles whose winding agrees with their vertex normals: back
// faces are culled, so a triangle wound the wrong way is a hole in the model.
double frontFacingShare(const MeshData& m) {
    int agree = 0, total = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const MeshVertex& a = m.vertices[m.indices[t]];
        const MeshVertex& b = m.vertices[m.indices[t + 1]];
        const MeshVertex& c = m.vertices[m.indices[t + 2]];
        float ux = b.px - a.px, uy = b.py - a.py, uz = b.pz - a.pz;
        float vx = c.px - a.px, vy = c.py - a.py, vz = c.pz - a.pz;
        float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        if (std::sqrt(nx * nx + ny * ny + nz * nz) < 1e-7f) {
            continue;
        }
        float sx = a.nx + b.nx + c.nx, sy = a.ny + b.ny + c.ny, sz = a.nz + b.nz + c.nz;
        ++total;
        agree += nx * sx + ny * sy + nz * sz > 0;
    }
    return total ? static_cast<double>(agree) / total : 0;
}

using platform::Vec3;
Vec3 corner(const MeshData& m, std::size_t i) {
    const MeshVertex& v = m.vertices[m.indices[i]];
    return {v.px, v.py, v.pz};
}

float twiceArea(const MeshData& m, std::size_t t) {
    Vec3 n = (corner(m, t + 1) - corner(m, t)).cross(corner(m, t + 2) - corner(m, t));
    return n.length();
}

using PointKey = std::tuple<long, long, long>;
PointKey keyOf(Vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// The rims of a mesh's openings: loops of edges used by exactly one triangle, matched by
// position (vertices are repeated where normals change).
std::vector<std::vector<std::pair<Vec3, Vec3>>> openLoops(const MeshData& m) {
    std::map<std::pair<PointKey, PointKey>, std::pair<int, std::pair<Vec3, Vec3>>> uses;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            Vec3 a = corner(m, t + k), b = corner(m, t + (k + 1) % 3);
            auto ka = keyOf(a), kb = keyOf(b);
            auto& use = uses[ka < kb ? std::make_pair(ka, kb) : std::make_pair(kb, ka)];
            use.first++;
            use.second = {a, b};
        }
    }
    std::vector<std::pair<Vec3, Vec3>> open;
    for (const auto& [k, use] : uses) {
        if (use.first == 1) {
            open.push_back(use.second);
        }
    }
    // Edges sharing an end belong to one loop.
    std::vector<int> loopOf(open.size(), -1);
    std::vector<std::vector<std::pair<Vec3, Vec3>>> loops;
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (loopOf[i] >= 0) {
            continue;
        }
        loopOf[i] = static_cast<int>(loops.size());
        loops.push_back({});
        std::vector<std::size_t> todo = {i};
        while (!todo.empty()) {
            std::size_t e = todo.back();
            todo.pop_back();
            loops.back().push_back(open[e]);
            for (std::size_t j = 0; j < open.size(); ++j) {
                auto ends = {keyOf(open[e].first), keyOf(open[e].second)};
                if (loopOf[j] < 0 && std::any_of(ends.begin(), ends.end(), [&](const PointKey& k) {
                        return k == keyOf(open[j].first) || k == keyOf(open[j].second);
                    })) {
                    loopOf[j] = loopOf[i];
                    todo.push_back(j);
                }
            }
        }
    }
    return loops;
}

// Whether the ray from `from` along `dir` leaves the mesh through one of its drawn faces
// (a face whose front looks along the ray, so towards a viewer at the ray's far end).
bool leavesThroughAFace(const MeshData& m, Vec3 from, Vec3 dir) {
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        Vec3 a = corner(m, t), e1 = corner(m, t + 1) - a, e2 = corner(m, t + 2) - a;
        Vec3 n = e1.cross(e2);
        if (n.dot(dir) <= 0) {
            continue;
        }
        Vec3 h  = dir.cross(e2);
        float d = e1.dot(h);
        Vec3 s  = from - a;
        float u = s.dot(h) / d;
        Vec3 q  = s.cross(e1);
        float v = dir.dot(q) / d;
        if (u >= 0 && v >= 0 && u + v <= 1 && e2.dot(q) / d > 1e-5f) {
            return true;
        }
    }
    return false;
}

const char* const allNames[] = {"piece.pawn",  "piece.rook", "piece.knight", "piece.bishop",
                                "piece.queen", "piece.king", "board.square", "board.frame",
                                "cube",        "plane"};

}  // namespace

TEST(NamedMeshes, AreWellFormedAndWoundOutwards) {
    for (const char* name : allNames) {
        SCOPED_TRACE(name);
        MeshData m = korvane::content::buildNamedMesh(name);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        EXPECT_TRUE(std::all_of(m.indices.begin(), m.indices.end(),
                                [&](std::uint32_t i) { return i < m.vertices.size(); }));
        for (const MeshVertex& v : m.vertices) {
            ASSERT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-3f);
        }
        // A triangle without area draws nothing but still costs the renderer its setup.
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            ASSERT_GT(twiceArea(m, t), 1e-7f) << "triangle " << t / 3;
        }
        EXPECT_GT(frontFacingShare(m), 0.99);
    }
    EXPECT_TRUE(korvane::content::buildNamedMesh("piece.dragon").indices.empty());
}

// Faces that can never be seen are left out of the pieces, which leaves them open. No
// opening may show: seen from anywhere above the board (the camera never goes lower than a
// few degrees above it), the face that would close an opening lies behind drawn faces of
// the piece, or under the board. The probes sit just under each open edge, a little way
// into the opening.
TEST(NamedMeshes, PiecesShowNoOpening) {
    constexpr float pi = std::numbers::pi_v<float>;
    for (std::string piece : {"pawn", "rook", "knight", "bishop", "queen", "king"}) {
        SCOPED_TRACE(piece);
        MeshData m = korvane::content::buildNamedMesh("piece." + piece);
        for (const auto& loop : openLoops(m)) {
            Vec3 centre{0, 0, 0};
            for (const auto& [a, b] : loop) {
                centre = {centre.x + a.x + b.x, centre.y + a.y + b.y, centre.z + a.z + b.z};
            }
            const float n = 2.0f * static_cast<float>(loop.size());
            centre        = {centre.x / n, centre.y / n, centre.z / n};
            for (const auto& [a, b] : loop) {
                Vec3 mid{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
                Vec3 under{mid.x + 0.1f * (centre.x - mid.x), mid.y - 1e-3f,
                           mid.z + 0.1f * (centre.z - mid.z)};
                if (under.y < 0) {
                    continue;  // the board covers it from every view above
                }
                for (float elevation : {5.0f, 30.0f, 60.0f, 90.0f}) {
                    for (int k = 0; k < 8; ++k) {
                        float az = 2 * pi * (static_cast<float>(k) + 0.3f) / 8,
                              el = elevation * pi / 180;
                        Vec3 dir{std::cos(el) * std::sin(az), std::sin(el),
                                 std::cos(el) * std::cos(az)};
                        ASSERT_TRUE(leavesThroughAFace(m, under, dir))
                            << "edge at (" << under.x << ", " << under.y << ", " << under.z
                            << ") shows from elevation " << elevation << ", azimuth " << k;
                    }
                }
            }
        }
    }
}

TEST(NamedMeshes, PiecesStandOnTheirSquareAndRankByHeight) {
    float lastHeight = 0;
    for (std::string piece : {"pawn", "rook", "knight", "bishop", "queen", "king"}) {
        SCOPED_TRACE(piece);
        Bounds b = bounds(korvane::content::buildNamedMesh("piece." + piece));
        EXPECT_NEAR(b.minY, 0.0f, 1e-4f);
        EXPECT_LT(std::max({-b.minX, b.maxX, -b.minZ, b.maxZ}), 0.45f);  // inside its square
        EXPECT_GT(b.maxY, lastHeight);
        lastHeight = b.maxY;
    }
    EXPECT_NEAR(lastHeight, 1.0f, 0.1f);  // the king is about one unit tall
}

// Bishop, queen and king must tell apart by their outline: near the top (80% and 92% of
// each piece's height) the three reach out to clearly different widths.
TEST(NamedMeshes, TallPiecesHaveDistinctTops) {
    auto widthAt = [](const MeshData& m, float height, float share) {
        float r = 0;
        for (const MeshVertex& v : m.vertices) {
            if (std::abs(v.py - height * share) < 0.03f) {
                r = std::max({r, std::abs(v.px), std::abs(v.pz)});
            }
        }
        return r;
    };
    struct Top {
        float at80, at92;
    };
    std::vector<Top> tops;
    for (std::string piece : {"bishop", "queen", "king"}) {
        MeshData m    = korvane::content::buildNamedMesh("piece." + piece);
        const float h = bounds(m).maxY;
        tops.push_back({widthAt(m, h, 0.8f), widthAt(m, h, 0.92f)});
    }
    for (std::size_t i = 0; i < tops.size(); ++i) {
        for (std::size_t j = i + 1; j < tops.size(); ++j) {
            const float apart = std::max(std::abs(tops[i].at80 - tops[j].at80),
                                         std::abs(tops[i].at92 - tops[j].at92));
            EXPECT_GT(apart, 0.06f) << i << " and " << j;
        }
    }
}

TEST(NamedMeshes, KnightFacesMinusZ) {
    MeshData m = korvane::content::buildNamedMesh("piece.knight");
    // Above the foot, the muzzle reaches further forward (-z) than the mane reaches back.
    float front = 0, back = 0;
    for (const MeshVertex& v : m.vertices) {
        if (v.py > 0.4f) {
            front = std::max(front, -v.pz);
            back  = std::max(back, v.pz);
        }
    }
    EXPECT_GT(front, back + 0.05f);
}

TEST(NamedMeshes, BoardPiecesFitTheBoardLayout) {
    // A square is its top face, level with the frame's top.
    Bounds square = bounds(korvane::content::buildNamedMesh("board.square"));
    EXPECT_FLOAT_EQ(square.maxY, 0.0f);
    EXPECT_FLOAT_EQ(square.minY, 0.0f);
    EXPECT_NEAR(square.maxX - square.minX, 1.0f, 1e-5f);
    EXPECT_NEAR(square.maxZ - square.minZ, 1.0f, 1e-5f);
    MeshData frame = korvane::content::buildNamedMesh("board.frame");
    Bounds f       = bounds(frame);
    EXPECT_LE(f.maxY, 0.0f);
    EXPECT_GT(f.maxX, 4.0f);
    EXPECT_EQ(frame.texture, "board.frame.labels");
    // The rails leave the 8x8 squares free: no top-face vertex lies strictly inside.
    for (const MeshVertex& v : frame.vertices) {
        EXPECT_FALSE(std::abs(v.px) < 3.99f && std::abs(v.pz) < 3.99f);
    }
}

TEST(Triangulate, CoversAConcaveOutlineWithoutLeavingIt) {
    // An L shape: area 3, one reflex corner.
    std::vector<korvane::content::OutlinePoint> l = {{0, 0}, {2, 0}, {2, 1},
                                                     {1, 1}, {1, 2}, {0, 2}};
    auto tris                                     = korvane::content::triangulate(l);
    ASSERT_EQ(tris.size(), 12u);
    double area = 0;
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        auto a = l[tris[t]], b = l[tris[t + 1]], c = l[tris[t + 2]];
        double cross = (b.z - a.z) * (c.y - a.y) - (b.y - a.y) * (c.z - a.z);
        EXPECT_GT(cross, 0);  // counter-clockwise, like the outline
        area += cross / 2;
        // No triangle covers the missing square's centre (1.5, 1.5).
        EXPECT_FALSE((a.z + b.z + c.z) / 3 > 1 && (a.y + b.y + c.y) / 3 > 1);
    }
    EXPECT_NEAR(area, 3.0, 1e-9);
    EXPECT_TRUE(korvane::content::triangulate({{0, 0}, {1, 0}}).empty());
}
