/*
 * Tests a ray against an oriented box by bringing the ray into the box's own frame, where the box
 * is axis-aligned. rayToLocal() undoes the parents' transforms, and intersectFromParent() undoes
 * the last level and clips the ray against the three pairs of faces.
 */
#include "platform/collider.h"

#include "platform/game_object.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// One level of the world-to-local walk: undo the object's own translation, rotation and
// scale. The ray parameter is unchanged, so it stays the world distance.
bool levelToLocal(const GameObject& o, Vec3& origin, Vec3& dir) {
    Vec3 s = o.localScale();
    if (s.x == 0 || s.y == 0 || s.z == 0)
        return false;
    Quat inv = o.localRotation().inverse();
    origin   = inv.rotate(origin - o.localPosition());
    dir      = inv.rotate(dir);
    // With scale 2, a ray from z = -10 along +z becomes origin -5, direction 0.5. It meets a unit
    // box's face at -0.5 after (-0.5 + 5) / 0.5 = 9, the world distance to the scaled face at -1.
    Vec3 k{1.0f / s.x, 1.0f / s.y, 1.0f / s.z};
    origin = {origin.x * k.x, origin.y * k.y, origin.z * k.z};
    dir    = {dir.x * k.x, dir.y * k.y, dir.z * k.z};
    return true;
}
}  // namespace

bool rayToLocal(const GameObject& object, Vec3& origin, Vec3& dir) {
    // Outermost parent first, since each object's transform is given in its parent's frame.
    if (const GameObject* p = object.parent())
        if (!rayToLocal(*p, origin, dir))
            return false;
    return levelToLocal(object, origin, dir);
}

std::optional<float> BoxCollider::intersect(const Ray& ray, float maxDistance) const {
    Vec3 o = ray.origin;
    Vec3 d = ray.direction;
    if (const GameObject* p = gameObject().parent())
        if (!rayToLocal(*p, o, d))
            return std::nullopt;
    return intersectFromParent(o, d, maxDistance);
}

std::optional<float> BoxCollider::intersectFromParent(Vec3 o, Vec3 d, float maxDistance) const {
    if (!levelToLocal(gameObject(), o, d))
        return std::nullopt;
    float lo[3] = {center.x - std::fabs(size.x) * 0.5f, center.y - std::fabs(size.y) * 0.5f,
                   center.z - std::fabs(size.z) * 0.5f};
    float hi[3] = {center.x + std::fabs(size.x) * 0.5f, center.y + std::fabs(size.y) * 0.5f,
                   center.z + std::fabs(size.z) * 0.5f};
    float oo[3] = {o.x, o.y, o.z};
    float dd[3] = {d.x, d.y, d.z};
    // Starting at 0 leaves out boxes behind the origin; a ray that starts inside the box hits at
    // 0.
    float tmin  = 0.0f;
    float tmax  = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these two faces never crosses them, so it must already lie between
        // them; dividing by its direction would be meaningless.
        if (std::fabs(dd[i]) < 1e-12f) {
            if (oo[i] < lo[i] || oo[i] > hi[i])
                return std::nullopt;
            continue;
        }
        float inv = 1.0f / dd[i];
        float t1  = (lo[i] - oo[i]) * inv;
        float t2  = (hi[i] - oo[i]) * inv;
        // A ray running towards the negative side enters through the high face.
        if (t1 > t2)
            std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return std::nullopt;
    }
    return tmin;
}

}  // namespace platform
