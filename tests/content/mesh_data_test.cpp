#include "content/mesh_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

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
        EXPECT_GT(frontFacingShare(m), 0.99);
    }
    EXPECT_TRUE(korvane::content::buildNamedMesh("piece.dragon").indices.empty());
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
    Bounds square = bounds(korvane::content::buildNamedMesh("board.square"));
    EXPECT_FLOAT_EQ(square.maxY, 0.0f);
    EXPECT_NEAR(square.minY, -0.1f, 1e-5f);
    EXPECT_NEAR(square.maxX - square.minX, 1.0f, 1e-5f);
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
