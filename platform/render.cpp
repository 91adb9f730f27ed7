/*
 * Turns a camera's settings and its object's pose into matrices, and converts between canvas
 * points and world space. view() settles the frame, aspect and widening from the current canvas;
 * the no-argument projection and screenPointToRay both build on it, so picking agrees with the
 * drawn picture. worldToScreenPoint goes back through that same projection.
 */
#include "platform/render.h"

#include "platform/engine.h"
#include "platform/game_object.h"

#include <cmath>

namespace platform {

Mat4 Camera::viewMatrix() const {
    const GameObject& o = gameObject();
    Quat inv            = o.rotation().inverse();
    // The inverse of the object's pose, so the translation is undone first and the rotation after
    // it.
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

Camera::View Camera::view() const {
    const Vec2 canvas = engine().canvasSize();
    View v;
    v.canvas = canvas;
    v.frame  = frame.w > 0 && frame.h > 0 ? frame : Rect{0, 0, canvas.x, canvas.y};
    v.aspect = v.frame.w / v.frame.h;
    // With narrowestAspect 1.5 and a frame aspect of 0.75 this is 2: twice the height is shown,
    // and so the width of a 1.5 frame. A setting of 0 leaves it at 1.
    v.widen  = narrowestAspect > v.aspect ? narrowestAspect / v.aspect : 1.0f;
    return v;
}

Mat4 Camera::projectionMatrix() const {
    const View v = view();
    Mat4 p;
    if (orthographic) {
        float h = orthographicSize * v.widen;
        float w = h * v.aspect;
        p       = Mat4::orthographic(-w, w, -h, h, nearClip, farClip);
    } else {
        float fov = fieldOfView;
        if (v.widen != 1.0f)
            fov = 2.0f * std::atan(std::tan(fov * DEG_TO_RAD * 0.5f) * v.widen) / DEG_TO_RAD;
        p = Mat4::perspective(fov, v.aspect, nearClip, farClip);
    }
    // The frame's clip space onto the canvas's: scale and shift x and y (shifts by w, so
    // they hold through the perspective divide).
    Mat4 place;
    const float sx     = v.frame.w / v.canvas.x;
    const float sy     = v.frame.h / v.canvas.y;
    place.m[0]         = sx;
    place.m[5]         = sy;
    // On a 1280 wide canvas a frame at x 0, 640 wide, gets scale 0.5 and shift -0.5, so it covers
    // clip x from -1 to 0.
    place.m[3 * 4]     = (2.0f * v.frame.x + v.frame.w) / v.canvas.x - 1.0f;
    place.m[3 * 4 + 1] = (2.0f * v.frame.y + v.frame.h) / v.canvas.y - 1.0f;
    return place * p;
}

Ray Camera::screenPointToRay(Vec2 p) const {
    const GameObject& o = gameObject();
    const View v        = view();
    float nx            = (p.x - v.frame.x) / v.frame.w * 2.0f - 1.0f;
    float ny            = (p.y - v.frame.y) / v.frame.h * 2.0f - 1.0f;
    Quat r              = o.rotation();
    if (orthographic) {
        float h     = orthographicSize * v.widen;
        Vec3 origin = o.position() + r.rotate({nx * h * v.aspect, ny * h, 0});
        return {origin, r.rotate({0, 0, -1}).normalized()};
    }
    float t  = std::tan(fieldOfView * DEG_TO_RAD * 0.5f) * v.widen;
    Vec3 dir = r.rotate(Vec3{nx * t * v.aspect, ny * t, -1}).normalized();
    return {o.position(), dir};
}

std::optional<Vec2> Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 v = viewMatrix().transformPoint(world);
    // The view looks along -z, so a point with z >= 0 has no valid perspective divide.
    if (!orthographic && v.z >= 0)
        return std::nullopt;
    Vec3 ndc          = projectionMatrix().projectPoint(v);
    const Vec2 canvas = engine().canvasSize();
    return Vec2{(ndc.x + 1) * 0.5f * canvas.x, (ndc.y + 1) * 0.5f * canvas.y};
}

}  // namespace platform
