#pragma once
// Rendering data that backends draw and the headless backend ignores: cameras, mesh and
// sprite renderers (content by name), lights with a shadow mode and flat blob shadows.

#include "platform/component.h"
#include "platform/math.h"

#include <optional>
#include <string>

namespace platform {

inline constexpr float CANVAS_WIDTH  = 1280.0f;
inline constexpr float CANVAS_HEIGHT = 720.0f;

// Looks along the object's local -z with +y up. Perspective uses a vertical field of
// view; orthographic shows `orthographicSize` units from the centre to the top edge.
class Camera : public Component {
public:
    bool orthographic      = false;
    float fieldOfView      = 60.0f;  // degrees, vertical
    float orthographicSize = 5.0f;
    float nearClip         = 0.3f;
    float farClip          = 1000.0f;
    Color background{0.1f, 0.1f, 0.12f, 1.0f};

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect = CANVAS_WIDTH / CANVAS_HEIGHT) const;
    // Ray through a canvas point (1280x720, origin bottom-left).
    Ray screenPointToRay(Vec2 screenPoint) const;
    // Canvas point of a world point; nothing when it lies behind the camera.
    std::optional<Vec2> worldToScreenPoint(Vec3 world) const;
};

// Mesh by name ("piece.pawn" ... "board.square", "board.frame", "cube", "plane").
class MeshRenderer : public Component {
public:
    std::string mesh;
    Color color;
    bool castShadows = true;
};

// A flat image quad of `size` units centred on the object, lying in its local x/z plane
// facing +y, with the image's top towards local -z. Flips mirror the image.
class SpriteRenderer : public Component {
public:
    std::string image;
    Color color;
    Vec2 size{1, 1};
    bool flipX = false;
    bool flipY = false;
};

enum class LightType {
    Directional,
    Point
};
enum class ShadowMode {
    None,
    Hard,
    Soft
};

// A directional light shines along the object's forward (-z).
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color;
    float intensity    = 1.0f;
    ShadowMode shadows = ShadowMode::None;
};

// A dark disc on the ground (y = 0) under the object, following it.
class BlobShadow : public Component {
public:
    float size    = 0.9f;
    float opacity = 0.45f;
};

}  // namespace platform
