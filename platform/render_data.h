#pragma once
// What a backend draws for one frame, gathered from a scene in one walk: the main
// camera, lights, meshes and sprites with their final world matrices, blob shadows and
// UI widgets with their screen rectangles in draw order. Only active objects and enabled
// components are included.

#include "platform/math.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;
class Scene;
class UiWidget;

struct CameraData {
    const Camera* camera = nullptr;
    Mat4 view;
    Mat4 projection;
    Vec3 position;
};

struct LightData {
    const Light* light = nullptr;
    Vec3 position;
    Vec3 direction;  // unit, the way the light travels
};

struct MeshDraw {
    const GameObject* object     = nullptr;
    const MeshRenderer* renderer = nullptr;
    Mat4 world;
};

struct SpriteDraw {
    const GameObject* object       = nullptr;
    const SpriteRenderer* renderer = nullptr;
    Mat4 world;
};

struct ShadowDraw {
    const BlobShadow* shadow = nullptr;
    Vec3 groundPoint;  // on y = 0 under the object
    float size = 1;    // diameter in world units, scaled with the object
};

// `widget` is of the class named by `kind` (static_cast is safe).
struct UiDraw {
    UiKind kind            = UiKind::Image;
    const UiWidget* widget = nullptr;
    Rect rect;
};

struct RenderFrame {
    std::optional<CameraData> camera;
    std::vector<LightData> lights;
    std::vector<MeshDraw> meshes;
    std::vector<SpriteDraw> sprites;
    std::vector<ShadowDraw> shadows;
    std::vector<UiDraw> ui;
};

RenderFrame buildRenderFrame(const Scene& scene);

// The pictures the scene's sprites (with their later images) and UI images name, on active
// objects or not (what the scene may show later), each once, in hierarchy order; the plain
// white is left out.
std::vector<std::string> picturesNamedIn(const Scene& scene);

}  // namespace platform
