#include "platform/render_data.h"

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <cmath>

namespace platform {

namespace {
void addUi(RenderFrame& f, const Component* c) {
    auto* w = dynamic_cast<const UiWidget*>(c);
    if (!w || !w->enabled())
        return;
    UiKind kind;
    if (dynamic_cast<const Button*>(w))
        kind = UiKind::Button;
    else if (dynamic_cast<const Toggle*>(w))
        kind = UiKind::Toggle;
    else if (dynamic_cast<const Slider*>(w))
        kind = UiKind::Slider;
    else if (dynamic_cast<const Dropdown*>(w))
        kind = UiKind::Dropdown;
    else if (dynamic_cast<const InputField*>(w))
        kind = UiKind::InputField;
    else if (dynamic_cast<const Scrollbar*>(w))
        kind = UiKind::Scrollbar;
    else if (dynamic_cast<const Text*>(w))
        kind = UiKind::Text;
    else if (dynamic_cast<const Image*>(w))
        kind = UiKind::Image;
    else
        return;
    f.ui.push_back({kind, w, w->screenRect()});
}

void visit(RenderFrame& f, const GameObject& o) {
    if (o.destroyed() || !o.activeSelf())
        return;
    for (Component* c : o.components()) {
        if (!c->enabled())
            continue;
        if (auto* m = dynamic_cast<const MeshRenderer*>(c)) {
            f.meshes.push_back({&o, m, o.worldMatrix()});
        } else if (auto* s = dynamic_cast<const SpriteRenderer*>(c)) {
            f.sprites.push_back({&o, s, o.worldMatrix()});
        } else if (auto* l = dynamic_cast<const Light*>(c)) {
            f.lights.push_back({l, o.position(), o.forward().normalized()});
        } else if (auto* b = dynamic_cast<const BlobShadow*>(c)) {
            Vec3 p     = o.position();
            Vec3 scale = o.lossyScale();
            f.shadows.push_back({b, {p.x, 0, p.z}, b->size * std::fabs(scale.x)});
        } else {
            addUi(f, c);
        }
    }
    for (const GameObject* child : o.children())
        visit(f, *child);
}
}  // namespace

RenderFrame buildRenderFrame(const Scene& scene, float aspect) {
    RenderFrame f;
    if (Camera* cam = scene.mainCamera())
        f.camera = CameraData{cam, cam->viewMatrix(), cam->projectionMatrix(aspect),
                              cam->gameObject().position()};
    for (const GameObject* root : scene.roots())
        visit(f, *root);
    return f;
}

}  // namespace platform
