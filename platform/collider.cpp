#include "platform/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"

namespace platform {

namespace {
// Brings a world ray into an object's local frame one level at a time. The direction is
// not renormalised, so the ray parameter stays the world distance.
bool toLocal(const GameObject& o, Vec3& origin, Vec3& dir) {
    if (const GameObject* p = o.parent())
        if (!toLocal(*p, origin, dir)) return false;
    Vec3 s = o.localScale();
    if (s.x == 0 || s.y == 0 || s.z == 0) return false;
    Quat inv = o.localRotation().inverse();
    origin = inv.rotate(origin - o.localPosition());
    dir = inv.rotate(dir);
    origin = {origin.x / s.x, origin.y / s.y, origin.z / s.z};
    dir = {dir.x / s.x, dir.y / s.y, dir.z / s.z};
    return true;
}
}  // namespace

std::optional<float> BoxCollider::intersect(const Ray& ray, float maxDistance) const {
    Vec3 o = ray.origin;
    Vec3 d = ray.direction;
    if (!toLocal(gameObject(), o, d)) return std::nullopt;
    float lo[3] = {center.x - std::fabs(size.x) * 0.5f, center.y - std::fabs(size.y) * 0.5f,
                   center.z - std::fabs(size.z) * 0.5f};
    float hi[3] = {center.x + std::fabs(size.x) * 0.5f, center.y + std::fabs(size.y) * 0.5f,
                   center.z + std::fabs(size.z) * 0.5f};
    float oo[3] = {o.x, o.y, o.z};
    float dd[3] = {d.x, d.y, d.z};
    float tmin = 0.0f;
    float tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dd[i]) < 1e-12f) {
            if (oo[i] < lo[i] || oo[i] > hi[i]) return std::nullopt;
            continue;
        }
        float inv = 1.0f / dd[i];
        float t1 = (lo[i] - oo[i]) * inv;
        float t2 = (hi[i] - oo[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    return tmin;
}

}  // namespace platform
