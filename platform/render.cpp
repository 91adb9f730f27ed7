#include "platform/render.h"

#include "platform/game_object.h"

#include <cmath>

namespace platform {

Mat4 Camera::viewMatrix() const {
    const GameObject& o = gameObject();
    Quat inv            = o.rotation().inverse();
    return Mat4::rotation(inv) * Mat4::translation(-o.position());
}

Mat4 Camera::projectionMatrix(float aspect) const {
    if (orthographic) {
        float h = orthographicSize;
        float w = h * aspect;
        return Mat4::orthographic(-w, w, -h, h, nearClip, farClip);
    }
    return Mat4::perspective(fieldOfView, aspect, nearClip, farClip);
}

Ray Camera::screenPointToRay(Vec2 p) const {
    const GameObject& o = gameObject();
    float aspect        = CANVAS_WIDTH / CANVAS_HEIGHT;
    float nx            = p.x / CANVAS_WIDTH * 2.0f - 1.0f;
    float ny            = p.y / CANVAS_HEIGHT * 2.0f - 1.0f;
    Quat r              = o.rotation();
    if (orthographic) {
        Vec3 origin =
            o.position() + r.rotate({nx * orthographicSize * aspect, ny * orthographicSize, 0});
        return {origin, r.rotate({0, 0, -1}).normalized()};
    }
    float t  = std::tan(fieldOfView * DEG_TO_RAD * 0.5f);
    Vec3 dir = r.rotate(Vec3{nx * t * aspect, ny * t, -1}).normalized();
    return {o.position(), dir};
}

std::optional<Vec2> Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 v = viewMatrix().transformPoint(world);
    if (!orthographic && v.z >= 0)
        return std::nullopt;
    Vec3 ndc = projectionMatrix().projectPoint(v);
    return Vec2{(ndc.x + 1) * 0.5f * CANVAS_WIDTH, (ndc.y + 1) * 0.5f * CANVAS_HEIGHT};
}

}  // namespace platform
