/*
 * Pins the conventions of the vector, quaternion and matrix code: right-handed rotations in
 * degrees, -z as forward and +y as up. Results are compared as rotated or transformed points
 * rather than as raw quaternion or matrix elements, so a quaternion and its negative, which turn a
 * point alike, both pass. Code that places cameras or objects relies on these signs.
 */
#include "platform/math.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, RotationsFollowTheRightHandRule) {
    struct Case {
        Vec3 axis;
        float degrees;
        Vec3 in, out;
    } cases[] = {
        {{0, 1, 0}, 90, {1, 0, 0}, {0, 0, -1}},
        {{1, 0, 0}, -90, {0, 0, -1}, {0, -1, 0}},  // forward tilted straight down
        {{0, 0, 1}, 180, {1, 2, 0}, {-1, -2, 0}},
    };
    for (const auto& c : cases)
        expectNear(Quat::fromAxisAngle(c.axis, c.degrees).rotate(c.in), c.out);
    // Euler: roll, then pitch, then yaw.
    expectNear(Quat::fromEuler(-90, 180, 0).rotate({0, 0, -1}), {0, -1, 0});
    // A yaw of half a turn carries +z to -z whichever way it goes, so the sign of the angle does
    // not matter here.
    expectNear(Quat::fromEuler(0, -180, 0).rotate({0, 0, 1}), {0, 0, -1});
}

TEST(Math, LookRotationPointsForwardAndKeepsUpRight) {
    // The last direction is parallel to the up axis, where a plain cross product with up would be
    // zero; forward must still come out right.
    Vec3 dirs[] = {{0, -1, -1}, {1, 0, 0}, {0.3f, -0.8f, 0.5f}, {0, -1, 0}};
    for (Vec3 d : dirs) {
        Quat q = Quat::lookRotation(d);
        expectNear(q.rotate({0, 0, -1}), d.normalized());
        // Near the vertical no right vector is preferred, so only directions clearly off it must
        // keep right level.
        if (std::fabs(d.normalized().y) < 0.99f) {
            EXPECT_NEAR(q.rotate({1, 0, 0}).y, 0, 1e-5);
        }
    }
}

TEST(Math, SlerpEndsAndMiddle) {
    Quat a = Quat::identity(), b = Quat::fromAxisAngle({0, 1, 0}, 90);
    expectNear(Quat::slerp(a, b, 0).rotate({1, 0, 0}), {1, 0, 0});
    expectNear(Quat::slerp(a, b, 1).rotate({1, 0, 0}), {0, 0, -1});
    // Halfway to 90 degrees is 45, whose sine and cosine are both sqrt(0.5), about 0.707.
    float h = std::sqrt(0.5f);
    expectNear(Quat::slerp(a, b, 0.5f).rotate({1, 0, 0}), {h, 0, -h});
}

TEST(Math, MatrixInverseUndoesTransformAndSingularGivesIdentity) {
    Mat4 m = Mat4::trs({1, 2, 3}, Quat::fromEuler(30, 40, 50), {2, 0.5f, 3});
    Vec3 p{0.7f, -1.2f, 4};
    expectNear(m.inverse().transformPoint(m.transformPoint(p)), p, 1e-4f);
    // A scale of 0 on x makes the determinant 0, so there is no inverse; getting p back unchanged
    // shows the identity fallback.
    Mat4 singular = Mat4::scaling({0, 1, 1});
    expectNear(singular.inverse().transformPoint(p), p);
    // Perspective puts a point on the near plane at depth -1.
    Mat4 proj = Mat4::perspective(60, 16.0f / 9, 0.5f, 100);
    EXPECT_NEAR(proj.projectPoint({0, 0, -0.5f}).z, -1, 1e-4);
}

}  // namespace
