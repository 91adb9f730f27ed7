#pragma once
// Rendering data that backends draw and the headless backend ignores: cameras, mesh and
// sprite renderers (content by name), lights with a shadow mode and flat blob shadows.

#include "platform/component.h"
#include "platform/math.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The canvas of a 16:9 window (see canvas.h for the others).
inline constexpr float CANVAS_WIDTH  = 1280.0f;
inline constexpr float CANVAS_HEIGHT = 720.0f;

// Looks along the object's local -z with +y up. Perspective uses a vertical field of
// view; orthographic shows `orthographicSize` units from the centre to the top edge.
// Both apply to the camera's frame: a part of the canvas (the whole canvas unless
// `frame` is set) whose centre the camera looks through; the picture goes on beyond the
// frame over the rest of the canvas.
class Camera : public Component {
public:
    Rect frame;  // canvas pixels; empty: the whole canvas
    // A frame narrower than this aspect widens the view so that it shows this aspect's
    // width, so what the camera frames stays inside the frame's sides (0: never).
    float narrowestAspect  = 0;
    bool orthographic      = false;
    float fieldOfView      = 60.0f;  // degrees, vertical
    float orthographicSize = 5.0f;
    float nearClip         = 0.3f;
    float farClip          = 1000.0f;
    Color background{0.1f, 0.1f, 0.12f, 1.0f};

    Mat4 viewMatrix() const;
    // The projection onto the current canvas, frame included.
    Mat4 projectionMatrix() const;
    // A plain projection filling a view of this aspect (no frame).
    Mat4 projectionMatrix(float aspect) const;
    // Ray through a canvas point (origin bottom-left).
    Ray screenPointToRay(Vec2 screenPoint) const;
    // Canvas point of a world point; nothing when it lies behind the camera.
    std::optional<Vec2> worldToScreenPoint(Vec3 world) const;

private:
    struct View {
        Vec2 canvas;
        Rect frame;
        float aspect = 1;
        float widen  = 1;  // vertical extent over the one the settings give
    };
    View view() const;
};

// How a mesh's surface takes the light. Smooth: curved surfaces lit per pixel. Flat: boxes
// and tiles whose faces are flat, so lighting is constant over a face and worked out per
// vertex (exact for them, and far cheaper on a software rasteriser).
enum class MeshMaterial {
    Smooth,
    Flat
};

// Mesh by name, as the content provider makes it.
class MeshRenderer : public Component {
public:
    std::string mesh;
    Color color;
    bool castShadows = true;
    // Off for a surface no shadow falls on that matters (a wide floor around the scene):
    // it is then lit without looking up the shadow map, the dearest part of shadowing.
    bool receiveShadows   = true;
    MeshMaterial material = MeshMaterial::Smooth;
    // Lower draws first. Small near things before the wide surfaces under them let early
    // depth testing skip shading what they cover.
    int drawOrder = 0;
    // When set, drawn in place of the mesh's own texture while the view looks from the
    // object's far side (the screen's up direction runs along the object's +z): markings
    // that read the right way from either end of a table.
    std::string textureFromFarSide;
};

// A flat image quad of `size` units centred on the object, lying in its local x/z plane
// facing +y, with the image's top towards local -z. Flips mirror the image.
class SpriteRenderer : public Component {
public:
    std::string image;
    // Other pictures the sprite may switch to later, loaded with the scene so that none
    // stalls the frame it first shows in.
    std::vector<std::string> laterImages;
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
    // The light turns with the main camera about the vertical axis: its rotation is the
    // one it has for a camera looking along -z, so what faces the viewer stays lit from
    // whichever side the scene is seen.
    bool followsCamera = false;
};

// A dark disc on the ground (y = 0) under the object, following it.
class BlobShadow : public Component {
public:
    float size    = 0.9f;
    float opacity = 0.45f;
};

}  // namespace platform
