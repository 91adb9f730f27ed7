/*
 * Walks the object tree depth first and sorts enabled components into draw lists, with world
 * values computed on the way down. visit does the walk and asks kindOf which list a component
 * belongs to; kindOf remembers the answer of classify per class. The lists keep hierarchy order,
 * parents before children. Entries point into the scene, so a frame must not outlive the objects
 * it names. picturesNamedIn makes a separate walk that also covers inactive objects.
 */
#include "platform/render_data.h"

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

namespace platform {

namespace {
enum class DrawKind : std::uint8_t {
    None,
    Mesh,
    Sprite,
    Light,
    Shadow,
    Rect,
    Widget
};

struct KindInfo {
    DrawKind kind = DrawKind::None;
    UiKind ui     = UiKind::Image;
};

// The first matching cast wins, and a derived class counts as its base: a subclass of MeshRenderer
// is classified as Mesh.
KindInfo classify(const Component& c) {
    if (dynamic_cast<const MeshRenderer*>(&c))
        return {DrawKind::Mesh};
    if (dynamic_cast<const SpriteRenderer*>(&c))
        return {DrawKind::Sprite};
    if (dynamic_cast<const Light*>(&c))
        return {DrawKind::Light};
    if (dynamic_cast<const BlobShadow*>(&c))
        return {DrawKind::Shadow};
    if (dynamic_cast<const UiRect*>(&c))
        return {DrawKind::Rect};
    // A widget without a kind falls through to None and is not drawn. As the result is cached per
    // class, uiKind() must answer the same for every instance of a class.
    if (const auto* w = dynamic_cast<const UiWidget*>(&c))
        if (const std::optional<UiKind> kind = w->uiKind())
            return {DrawKind::Widget, *kind};
    return {};
}

// The casts depend only on the dynamic type, so each class is classified once. A scene
// has a few dozen component classes: a short list compared by type_info address is
// faster than hashing type names. (Two addresses for one type only cost a second entry.)
KindInfo kindOf(const Component& c) {
    // One list per thread, so no lock is needed.
    thread_local std::vector<std::pair<const std::type_info*, KindInfo>> cache;
    const std::type_info* key = &typeid(c);
    for (const auto& [type, info] : cache)
        if (type == key)
            return info;
    KindInfo info = classify(c);
    cache.emplace_back(key, info);
    return info;
}

// Depth-first walk carrying the parent's world matrix and scale, so every object's
// world values cost one multiplication.
void visit(RenderFrame& f, const GameObject& o, const Mat4& parentWorld, Vec3 parentScale) {
    // Returning here drops the whole subtree, so children need no check of their ancestors.
    if (o.destroyed() || !o.activeSelf())
        return;
    const Mat4 world = parentWorld * o.localMatrix();
    const Vec3 ls    = o.localScale();
    // Carried beside the matrix because rotation mixes the axes there; rectangles and shadows need
    // the plain per-axis product.
    const Vec3 scale{parentScale.x * ls.x, parentScale.y * ls.y, parentScale.z * ls.z};
    const Vec3 pos{world.m[12], world.m[13], world.m[14]};

    // Found before the main pass, so a widget gets its rectangle even when it was added ahead of
    // the UiRect. The first one counts.
    const UiRect* rect = nullptr;
    o.forEachComponent([&](const Component& c) {
        if (!rect && kindOf(c).kind == DrawKind::Rect)
            rect = static_cast<const UiRect*>(&c);
    });
    // Without a UiRect a widget gets an empty rectangle at the object's position.
    Rect screen{pos.x, pos.y, 0, 0};
    if (rect) {
        float w = rect->size.x * scale.x;
        float h = rect->size.y * scale.y;
        // A 200 by 50 rectangle with pivot (0.5, 0.5) at (640, 360) and scale 1 starts at (540,
        // 335).
        screen  = {pos.x - rect->pivot.x * w, pos.y - rect->pivot.y * h, w, h};
    }

    o.forEachComponent([&](const Component& c) {
        if (!c.enabled())
            return;
        KindInfo k = kindOf(c);
        switch (k.kind) {
        case DrawKind::Mesh:
            f.meshes.push_back({&o, static_cast<const MeshRenderer*>(&c), world});
            break;
        case DrawKind::Sprite:
            f.sprites.push_back({&o, static_cast<const SpriteRenderer*>(&c), world});
            break;
        case DrawKind::Light: {
            // The world matrix includes scale, so the direction is normalised when stored.
            Vec3 forward = -world.transformVector({0, 0, 1});
            f.lights.push_back({static_cast<const Light*>(&c), pos, forward.normalized()});
            break;
        }
        case DrawKind::Shadow: {
            auto* b = static_cast<const BlobShadow*>(&c);
            // A mirrored object has a negative x scale; the diameter must stay positive.
            f.shadows.push_back({b, {pos.x, 0, pos.z}, b->size * std::fabs(scale.x)});
            break;
        }
        case DrawKind::Widget:
            f.ui.push_back({k.ui, static_cast<const UiWidget*>(&c), screen});
            break;
        case DrawKind::Rect:
        case DrawKind::None:
            break;
        }
    });
    for (const GameObject* child : o.children())
        visit(f, *child, world, scale);
}
}  // namespace

RenderFrame buildRenderFrame(const Scene& scene) {
    RenderFrame f;
    // With no usable main camera the field stays empty, while the lists are still filled.
    if (Camera* cam = scene.mainCamera())
        f.camera = CameraData{cam, cam->viewMatrix(), cam->projectionMatrix(),
                              cam->gameObject().position()};
    for (const GameObject* root : scene.roots())
        visit(f, *root, Mat4::identity(), {1, 1, 1});
    return f;
}

std::vector<std::string> picturesNamedIn(const Scene& scene) {
    std::vector<std::string> names;
    auto add = [&names](const std::string& name) {
        if (!name.empty() && name != "ui.white"
            && std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    };
    scene.forEachObject([&](GameObject& o) {
        o.forEachComponent([&](const Component& c) {
            // enabled() is not asked, so pictures of components that are switched on later are
            // included.
            if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(&c)) {
                add(sprite->image);
                for (const std::string& later : sprite->laterImages) {
                    add(later);
                }
            } else if (const auto* image = dynamic_cast<const Image*>(&c)) {
                add(image->image);
            }
        });
    });
    return names;
}

}  // namespace platform
