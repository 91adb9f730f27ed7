#include "content/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvane::content {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
// Twelve sides keep a piece's outline within a pixel of a circle at the sizes the board
// shows, while the software renderer spends most of a 3D frame setting up the pieces' small
// triangles: 22 sides cost about 2 ms more a frame on two cores and looked the same.
constexpr int roundSegments = 12;

// Turns a mesh about the y axis and moves it; used to set crown points and battlements
// around a piece's rim.
MeshData placedAround(MeshData m, float angle, float radius) {
    float s = std::sin(angle), c = std::cos(angle);
    for (MeshVertex& v : m.vertices) {
        float x = v.px, z = v.pz + radius;
        v.px     = c * x + s * z;
        v.pz     = -s * x + c * z;
        float nx = v.nx, nz = v.nz;
        v.nx = c * nx + s * nz;
        v.nz = -s * nx + c * nz;
    }
    return m;
}

// Keeps the triangles whose first vertex satisfies `keep` (faces of a box share one normal),
// for parts of which only some faces can ever be seen.
template <class Keep>
MeshData facesWhere(const MeshData& m, Keep keep) {
    MeshData kept;
    kept.texture = m.texture;
    std::vector<std::uint32_t> newIndex(m.vertices.size(), UINT32_MAX);
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        if (!keep(m.vertices[m.indices[t]])) {
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            std::uint32_t& to = newIndex[m.indices[t + k]];
            if (to == UINT32_MAX) {
                kept.vertices.push_back(m.vertices[m.indices[t + k]]);
                to = static_cast<std::uint32_t>(kept.vertices.size() - 1);
            }
            kept.indices.push_back(to);
        }
    }
    return kept;
}

bool facesUp(const MeshVertex& v) {
    return v.ny > 0.5f;
}

bool notFacingDown(const MeshVertex& v) {
    return v.ny > -0.5f;
}

// The foot every piece stands on: a wide disc with a rounded rim and a narrower collar.
// The groove between them has an upright wall: a wall that overhangs faces down, away
// from the light, and from above shows only as a broken dark line along the rim. The
// underside is left open: pieces stand upright on the board or beside it and the camera
// stays above them, so it never faces the camera.
std::vector<ProfilePoint> foot(float r) {
    return {{r, 0},
            {r, 0.035f},
            {r * 0.97f, 0.055f},
            {r * 0.90f, 0.065f},
            {r * 0.90f, 0.085f},
            {r * 0.86f, 0.1f},
            {r * 0.74f, 0.125f}};
}

std::vector<ProfilePoint> with(std::vector<ProfilePoint> base,
                               std::initializer_list<ProfilePoint> rest) {
    base.insert(base.end(), rest);
    return base;
}

MeshData pawn() {
    // The body ends open inside the head, and the head leaves out its lowest ring, which
    // lies inside the collar: neither can be seen.
    MeshData m = lathe(
        with(foot(0.29f),
             {{0.14f, 0.2f}, {0.095f, 0.33f}, {0.155f, 0.345f}, {0.16f, 0.365f}, {0.07f, 0.4f}}),
        roundSegments);
    m.append(sphere(0, 0.475f, 0, 0.115f, 5, roundSegments, 1));
    return m;
}

MeshData rook() {
    MeshData m = lathe(with(foot(0.32f), {{0.19f, 0.22f},
                                          {0.17f, 0.46f},
                                          {0.2f, 0.5f},
                                          {0.235f, 0.52f},
                                          {0.235f, 0.6f},
                                          {0.165f, 0.6f},
                                          {0.165f, 0.57f},
                                          {0, 0.57f}}),
                       roundSegments);
    // Battlements: six merlons standing on the top rim, which hides their undersides.
    const MeshData merlon = facesWhere(box(0, 0.64f, 0, 0.1f, 0.08f, 0.07f), notFacingDown);
    for (int i = 0; i < 6; ++i) {
        m.append(placedAround(merlon, 2 * pi * i / 6.0f, 0.2f));
    }
    return m;
}

MeshData knight() {
    MeshData m =
        lathe(with(foot(0.32f), {{0.25f, 0.15f}, {0.25f, 0.17f}, {0, 0.17f}}), roundSegments);
    // Side view of the head and neck, muzzle towards -z, mane along +z: a long muzzle,
    // a deep cut under the jaw and a pointed ear, so the outline reads as a horse's head
    // even a few dozen pixels tall.
    const std::vector<OutlinePoint> head = {
        {0.22f, 0.15f},   {0.25f, 0.28f},   {0.25f, 0.4f},    {0.225f, 0.51f},  {0.18f, 0.61f},
        {0.125f, 0.7f},   {0.09f, 0.78f},   {0.075f, 0.84f},  {0.035f, 0.9f},   {0.005f, 0.83f},
        {-0.06f, 0.8f},   {-0.14f, 0.75f},  {-0.22f, 0.675f}, {-0.29f, 0.6f},   {-0.35f, 0.54f},
        {-0.38f, 0.495f}, {-0.375f, 0.45f}, {-0.345f, 0.42f}, {-0.27f, 0.415f}, {-0.19f, 0.44f},
        {-0.12f, 0.465f}, {-0.07f, 0.425f}, {-0.08f, 0.36f},  {-0.13f, 0.28f},  {-0.17f, 0.2f},
        {-0.19f, 0.15f},
    };
    MeshData carved = extrudeBevelled(head, 0.26f, 0.035f);
    // Narrow the head towards the ears and the muzzle, so that it reads as a head from
    // every side rather than as a cut-out plate. Normals follow through the inverse
    // transpose of the deformation x' = width(y, z) * x.
    auto width = [](float y, float z) {
        float up    = std::clamp((y - 0.3f) / 0.55f, 0.0f, 1.0f);
        float front = std::clamp((-z - 0.05f) / 0.25f, 0.0f, 1.0f);
        return std::max(0.45f, 1.0f - 0.38f * up - 0.3f * front);
    };
    for (MeshVertex& v : carved.vertices) {
        constexpr float e = 1e-3f;
        float f           = width(v.py, v.pz);
        float fy          = (width(v.py + e, v.pz) - width(v.py - e, v.pz)) / (2 * e);
        float fz          = (width(v.py, v.pz + e) - width(v.py, v.pz - e)) / (2 * e);
        float nx          = v.nx / f;
        float ny          = v.ny - v.px * fy * v.nx / f;
        float nz          = v.nz - v.px * fz * v.nx / f;
        float len         = std::sqrt(nx * nx + ny * ny + nz * nz);
        v.px *= f;
        v.nx = nx / len, v.ny = ny / len, v.nz = nz / len;
    }
    m.append(carved);
    // Eyes: small studs on both cheeks.
    m.append(sphere(0.08f, 0.7f, -0.15f, 0.024f, 4, 6));
    m.append(sphere(-0.08f, 0.7f, -0.15f, 0.024f, 4, 6));
    return m;
}

// The three tall pieces differ most at their tops, which is what a player sees first: the
// bishop's mitre narrows to a point with a slit across it, the queen's crown flares into a
// wide cup ringed with points, and the king's closed dome carries a cross.
MeshData bishop() {
    MeshData m = lathe(with(foot(0.3f), {{0.15f, 0.23f},
                                         {0.1f, 0.45f},
                                         {0.165f, 0.47f},
                                         {0.17f, 0.495f},
                                         {0.11f, 0.515f},
                                         {0.115f, 0.53f},
                                         {0.15f, 0.575f},
                                         {0.168f, 0.63f},
                                         {0.162f, 0.69f},
                                         {0.135f, 0.75f},
                                         {0.095f, 0.81f},
                                         {0.045f, 0.855f},
                                         {0, 0.87f}}),
                       roundSegments);
    m.append(sphere(0, 0.895f, 0, 0.042f, 4, 8));
    // The mitre's slit, a raised band across the front of the head.
    m.append(placedAround(box(0, 0.7f, 0, 0.16f, 0.035f, 0.03f), pi / 4, 0.15f));
    m.append(placedAround(box(0, 0.7f, 0, 0.16f, 0.035f, 0.03f), pi / 4 + pi, 0.15f));
    return m;
}

MeshData queen() {
    MeshData m = lathe(with(foot(0.34f), {{0.17f, 0.24f},
                                          {0.13f, 0.38f},
                                          {0.11f, 0.54f},
                                          {0.185f, 0.57f},
                                          {0.19f, 0.595f},
                                          {0.12f, 0.62f},
                                          {0.125f, 0.66f},
                                          {0.17f, 0.74f},
                                          {0.225f, 0.83f},
                                          {0.25f, 0.88f},
                                          {0.235f, 0.895f},
                                          {0.15f, 0.86f},
                                          {0.08f, 0.875f},
                                          {0, 0.88f}}),
                       roundSegments);
    // The crown's points stand on the cup's rim; an orb sits in the middle.
    for (int i = 0; i < 8; ++i) {
        m.append(placedAround(sphere(0, 0.925f, 0, 0.042f, 4, 8), 2 * pi * i / 8.0f, 0.235f));
    }
    m.append(sphere(0, 0.935f, 0, 0.06f, 6, roundSegments));
    return m;
}

MeshData king() {
    MeshData m = lathe(with(foot(0.35f), {{0.18f, 0.24f},
                                          {0.14f, 0.4f},
                                          {0.12f, 0.58f},
                                          {0.195f, 0.61f},
                                          {0.2f, 0.635f},
                                          {0.13f, 0.66f},
                                          {0.14f, 0.7f},
                                          {0.19f, 0.8f},
                                          {0.19f, 0.83f},
                                          {0.16f, 0.87f},
                                          {0.09f, 0.9f},
                                          {0, 0.905f}}),
                       roundSegments);
    // A tall cross on the dome, its foot sunk into the dome.
    m.append(facesWhere(box(0, 0.985f, 0, 0.065f, 0.17f, 0.065f), notFacingDown));
    m.append(box(0, 1.0f, 0, 0.22f, 0.06f, 0.065f));
    return m;
}

// The frame around the 8x8 board: four rails whose top faces read the label texture, laid
// out with u along +x and v along +z over the frame's whole outer square. Only the top and
// the outer sides can be seen: the inner sides lie against the squares, the rails' ends
// against each other, and the bottom faces the table.
MeshData frame() {
    constexpr float inner = 4.0f, outer = BOARD_FRAME_OUTER, top = 0.0f, bottom = -0.32f;
    const float w = outer - inner, h = top - bottom, mid = (inner + outer) / 2;
    MeshData rails;
    rails.append(box(0, (top + bottom) / 2, mid, 2 * outer, h, w));
    rails.append(box(0, (top + bottom) / 2, -mid, 2 * outer, h, w));
    rails.append(box(mid, (top + bottom) / 2, 0, w, h, 2 * inner));
    rails.append(box(-mid, (top + bottom) / 2, 0, w, h, 2 * inner));
    MeshData m = facesWhere(rails, [](const MeshVertex& v) {
        return v.ny > 0.5f || v.nx * v.px + v.nz * v.pz > outer - 1e-3f;
    });
    for (MeshVertex& v : m.vertices) {
        v.u = (v.px + outer) / (2 * outer);
        v.v = (v.pz + outer) / (2 * outer);
        if (v.ny < 0.5f) {
            v.u = v.v = 0.5f;  // the sides take the plain colour of the texture's centre
        }
    }
    m.texture = "board.frame.labels";
    return m;
}

}  // namespace

MeshData buildNamedMesh(std::string_view name) {
    if (name == "piece.pawn") {
        return pawn();
    }
    if (name == "piece.rook") {
        return rook();
    }
    if (name == "piece.knight") {
        return knight();
    }
    if (name == "piece.bishop") {
        return bishop();
    }
    if (name == "piece.queen") {
        return queen();
    }
    if (name == "piece.king") {
        return king();
    }
    if (name == "board.square") {
        // The squares tile the board inside the frame, edge to edge, so only their tops show.
        return facesWhere(box(0, 0, 0, 1, 0, 1), facesUp);
    }
    if (name == "board.frame") {
        return frame();
    }
    if (name == "cube") {
        return box(0, 0, 0, 1, 1, 1);
    }
    if (name == "plane") {
        return facesWhere(box(0, 0, 0, 10, 0, 10), facesUp);  // one-sided like a floor
    }
    return {};
}

}  // namespace korvane::content
