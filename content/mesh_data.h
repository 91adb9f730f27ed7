#pragma once

#include "platform/content_data.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace korvane::content {

// Half the width of the board frame's outer square (the squares span -4..4): narrow rails
// keep the board's near corners clear of the interface panels beside it.
inline constexpr float BOARD_FRAME_OUTER = 4.6f;

using platform::MeshVertex;

// A triangle mesh in model space, built on the CPU and uploaded once by the renderer.
// `texture` names a generated image that the mesh samples (empty: plain colour).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::string_view texture;

    void append(const MeshData& other);
};

// A point of a lathe profile: distance from the axis and height.
struct ProfilePoint {
    float r;
    float y;
};

// A surface of revolution about the y axis. Neighbouring profile segments share smooth
// normals unless they meet at a sharp angle, so rims and collars keep a crisp edge.
MeshData lathe(const std::vector<ProfilePoint>& profile, int segments);

// An axis-aligned box centred at (cx, cy, cz) with the given full sizes.
MeshData box(float cx, float cy, float cz, float sx, float sy, float sz);

// A UV sphere of radius r centred at (cx, cy, cz), its poles on the y axis. The lowest
// `openRings` rings are left out, for a sphere whose bottom lies inside another part.
MeshData sphere(float cx, float cy, float cz, float r, int rings, int segments, int openRings = 0);

// A 2D outline (y up, counter-clockwise, simple polygon) in the z/y plane, extruded along x
// to `thickness` with a chamfer of `bevel` on both faces.
struct OutlinePoint {
    float z;
    float y;
};
MeshData extrudeBevelled(const std::vector<OutlinePoint>& outline, float thickness, float bevel);

// Triangulates a simple polygon by ear clipping; returns indices into `points`.
std::vector<std::uint32_t> triangulate(const std::vector<OutlinePoint>& points);

// Returns the mesh generated for one of the shared mesh names (piece.pawn ... piece.king,
// board.square, board.frame, cube, plane), or an empty mesh for an unknown name.
MeshData buildNamedMesh(std::string_view name);

}  // namespace korvane::content
