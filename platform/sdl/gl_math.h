/*
 * Small inline helpers that build view, projection and model matrices by value, with no shared
 * state. A new matrix starts as the identity, so a builder leaves alone the cells it does not set.
 * Points are column vectors, so in a product a * b the right-hand matrix acts first.
 */
#pragma once

#include <array>
#include <cmath>

namespace korvane::sdl {

// Column-major 4x4 matrix in OpenGL's layout, and the few operations the renderer needs.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Cell (row, col) sits at col * 4 + row, so the x translation at (0, 3) is m[12].
    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
};

struct Vec3f {
    float x = 0, y = 0, z = 0;
};

inline Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) {
                s += a.at(i, k) * b.at(k, j);
            }
            r.at(i, j) = s;
        }
    }
    return r;
}

inline Vec3f sub(Vec3f a, Vec3f b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline float dot3(Vec3f a, Vec3f b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3f cross3(Vec3f a, Vec3f b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3f norm3(Vec3f a) {
    float l = std::sqrt(dot3(a, a));
    // A vector of almost no length becomes zero instead of being divided by it.
    return l > 1e-9f ? Vec3f{a.x / l, a.y / l, a.z / l} : Vec3f{0, 0, 0};
}

inline Mat4 lookAt(Vec3f eye, Vec3f target, Vec3f up) {
    Vec3f f = norm3(sub(target, eye));
    // An up vector parallel to the view direction makes this zero, and u with it, so callers must
    // pick another up.
    Vec3f s = norm3(cross3(f, up));
    Vec3f u = cross3(s, f);
    Mat4 r;
    r.at(0, 0) = s.x, r.at(0, 1) = s.y, r.at(0, 2) = s.z, r.at(0, 3) = -dot3(s, eye);
    r.at(1, 0) = u.x, r.at(1, 1) = u.y, r.at(1, 2) = u.z, r.at(1, 3) = -dot3(u, eye);
    r.at(2, 0) = -f.x, r.at(2, 1) = -f.y, r.at(2, 2) = -f.z, r.at(2, 3) = dot3(f, eye);
    return r;
}

inline Mat4 orthographic(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.at(0, 0) = 2 / (r - l);
    o.at(1, 1) = 2 / (t - b);
    // Sends z = -n to -1 and z = -f to +1; the two bounds of an axis must differ.
    o.at(2, 2) = -2 / (f - n);
    o.at(0, 3) = -(r + l) / (r - l);
    o.at(1, 3) = -(t + b) / (t - b);
    o.at(2, 3) = -(f + n) / (f - n);
    return o;
}

inline Mat4 perspective(float fovYRadians, float aspect, float n, float f) {
    Mat4 p;
    float t = 1 / std::tan(fovYRadians / 2);
    p.at(0, 0) = t / aspect;
    p.at(1, 1) = t;
    p.at(2, 2) = (f + n) / (n - f);
    p.at(2, 3) = 2 * f * n / (n - f);
    // Puts -z into w, so the later divide by w shrinks distant points.
    p.at(3, 2) = -1;
    p.at(3, 3) = 0;
    return p;
}

inline Mat4 translation(float x, float y, float z) {
    Mat4 t;
    t.at(0, 3) = x, t.at(1, 3) = y, t.at(2, 3) = z;
    return t;
}

inline Mat4 scaling(float x, float y, float z) {
    Mat4 s;
    s.at(0, 0) = x, s.at(1, 1) = y, s.at(2, 2) = z;
    return s;
}

inline Mat4 rotationY(float radians) {
    Mat4 r;
    float c = std::cos(radians), s = std::sin(radians);
    r.at(0, 0) = c, r.at(0, 2) = s, r.at(2, 0) = -s, r.at(2, 2) = c;
    return r;
}

}  // namespace korvane::sdl
