#pragma once
// Box colliders for picking. A collider is an oriented box (centre and size in the
// object's local space, so it follows the object's world transform); switching the
// component off removes it from ray casts.

#include "platform/component.h"
#include "platform/math.h"

#include <optional>

namespace platform {

class GameObject;

class BoxCollider : public Component {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    // Nearest hit distance along the ray, if the ray meets the box within maxDistance.
    std::optional<float> intersect(const Ray& ray, float maxDistance) const;
    // The same for a ray already given in the parent's frame (direction not normalised,
    // so the parameter is still the world distance); scenes use it to share the parent
    // step between sibling colliders.
    std::optional<float> intersectFromParent(Vec3 origin, Vec3 direction, float maxDistance) const;
};

// Brings a world ray into the local frame of `object` (origin as a point, direction as
// a vector, not renormalised); false when a scale of zero makes that impossible.
bool rayToLocal(const GameObject& object, Vec3& origin, Vec3& direction);

struct RaycastHit {
    GameObject* object    = nullptr;
    BoxCollider* collider = nullptr;
    Vec3 point;
    float distance = 0;
};

}  // namespace platform
