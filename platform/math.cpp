/*
 * Builds the rotations, transforms and projections of the scene's 3D maths. Quaternions combine by
 * multiplication and become matrices through rotation() and trs(); the projection matrices map
 * camera space to the -1..1 cube, and inverse() leads back. In a product of two quaternions or two
 * matrices the right-hand factor acts first. The matrix builders start from the identity, so
 * elements they leave alone keep its values.
 */
#include "platform/math.h"

#include <algorithm>

namespace platform {

// The axis may have any non-zero length. Quaternions hold the half angle: 90 degrees about y gives
// w = y = 0.7071.
Quat Quat::fromAxisAngle(Vec3 axis, float degrees) {
    Vec3 a     = axis.normalized();
    float half = degrees * DEG_TO_RAD * 0.5f;
    float s    = std::sin(half);
    return {std::cos(half), a.x * s, a.y * s, a.z * s};
}

Quat Quat::fromEuler(float pitchX, float yawY, float rollZ) {
    // Read right to left: roll acts first, yaw last. Swapping factors gives a different rotation.
    return fromAxisAngle({0, 1, 0}, yawY) * fromAxisAngle({1, 0, 0}, pitchX)
           * fromAxisAngle({0, 0, 1}, rollZ);
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    // A zero direction gives the identity rotation.
    if (f.lengthSquared() == 0)
        return {};
    Vec3 back  = -f;  // local +z
    Vec3 right = up.cross(back).normalized();
    // Here `up` is zero or parallel to `forward`, so the z axis stands in: looking straight up
    // with the default `up` gives right = +x. If `forward` lies along z as well, the x axis is
    // taken.
    if (right.lengthSquared() == 0)
        right = Vec3{0, 0, 1}.cross(back).normalized();
    if (right.lengthSquared() == 0)
        right = Vec3{1, 0, 0};
    Vec3 u = back.cross(right);
    // Rotation matrix columns: right, u, back.
    float m00 = right.x, m01 = u.x, m02 = back.x;
    float m10 = right.y, m11 = u.y, m12 = back.y;
    float m20 = right.z, m21 = u.z, m22 = back.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch takes the root of four times one squared component, so s is four times that
    // component and divides the rest. Choosing a large one keeps s away from zero. Looking along
    // +z gives the diagonal (-1, 1, -1) and trace -1, where w is 0; the y branch then gets s = 4
    // and the half turn (0, 0, 1, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q       = {0.25f * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q       = {(m21 - m12) / s, 0.25f * s, (m01 + m10) / s, (m02 + m20) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q       = {(m02 - m20) / s, (m01 + m10) / s, 0.25f * s, (m12 + m21) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q       = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25f * s};
    }
    return q.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    float d = a.dot(b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.w, -b.x, -b.y, -b.z};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches zero and the division below would break
    // down, so a straight blend, normalised afterwards, replaces it.
    if (d > 0.9995f) {
        Quat r{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
               a.z + (b.z - a.z) * t};
        return r.normalized();
    }
    float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
    float s     = std::sin(theta);
    float wa    = std::sin((1 - t) * theta) / s;
    float wb    = std::sin(t * theta) / s;
    return Quat{a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb}
        .normalized();
}

// Hamilton product; the order of the factors matters.
Quat operator*(Quat a, Quat b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Quat Quat::normalized() const {
    float l = std::sqrt(dot(*this));
    if (l == 0)
        return {};
    return {w / l, x / l, y / l, z / l};
}

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::scaling(Vec3 s) {
    Mat4 r;
    r.m[0]  = s.x;
    r.m[5]  = s.y;
    r.m[10] = s.z;
    return r;
}

// Expects a unit quaternion; another length would add scaling or skew to the result.
Mat4 Mat4::rotation(Quat q) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0]  = 1 - 2 * (yy + zz);
    r.m[1]  = 2 * (xy + wz);
    r.m[2]  = 2 * (xz - wy);
    r.m[4]  = 2 * (xy - wz);
    r.m[5]  = 1 - 2 * (xx + zz);
    r.m[6]  = 2 * (yz + wx);
    r.m[8]  = 2 * (xz + wy);
    r.m[9]  = 2 * (yz - wx);
    r.m[10] = 1 - 2 * (xx + yy);
    return r;
}

// Equals translation * rotation * scaling without the two products: scaling the rotation's columns
// makes the scale act first, along the object's own axes.
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    Mat4 r = rotation(q);
    for (int i = 0; i < 3; ++i) {
        r.m[i] *= s.x;
        r.m[4 + i] *= s.y;
        r.m[8 + i] *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    Mat4 r;
    float f = 1.0f / std::tan(fovYDegrees * DEG_TO_RAD * 0.5f);
    r.m[0]  = f / aspect;
    r.m[5]  = f;
    r.m[10] = (zFar + zNear) / (zNear - zFar);
    // Makes w equal to -z, the distance in front of a camera looking along -z, which
    // projectPoint() divides by. With near 1 and far 3, z = -1 ends at depth -1 and z = -3 at 1.
    r.m[11] = -1;
    r.m[14] = 2 * zFar * zNear / (zNear - zFar);
    // Clears the identity's 1, which would otherwise be added to w.
    r.m[15] = 0;
    return r;
}

Mat4 Mat4::orthographic(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0]  = 2 / (rt - l);
    r.m[5]  = 2 / (t - b);
    r.m[10] = -2 / (f - n);
    // Moves the middle of the range to 0: with l = 0 and rt = 1280, x = 0 maps to -1 and x = 1280
    // to 1.
    r.m[12] = -(rt + l) / (rt - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

// Ignores the bottom row, so it suits affine matrices; projections need projectPoint().
Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation, as directions have no position. Scale still changes the length.
Vec3 Mat4::transformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vec3 Mat4::projectPoint(Vec3 p) const {
    Vec3 r  = transformPoint(p);
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // With w = 0 the point comes back undivided. Under a perspective matrix w is negative behind
    // the camera, and the result doesn't show that.
    if (w != 0)
        r = r / w;
    return r;
}

// Fills inv with the transposed cofactors (the adjugate), then divides by the determinant.
Mat4 Mat4::inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14]
             + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15]
             - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13]
             + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14]
              - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15]
             - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14]
             + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13]
             - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13]
              + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14]
             + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14]
             - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13]
              + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13]
              - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10]
             - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10]
             + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9]
              - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9]
              + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the cofactors already computed: the first column of the matrix times the first row of
    // the adjugate.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // r is still the identity here. Only an exact zero, infinity or NaN is caught; a tiny
    // determinant goes on to the division.
    if (det == 0 || !std::isfinite(det))
        return r;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] * invDet;
    return r;
}

}  // namespace platform
