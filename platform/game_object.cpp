/*
 * Implements the object tree, its transforms and the life of components. Only local transforms are
 * stored; world values are computed by walking up the parents on each call, so moving a parent
 * needs no update of its children. Roots are listed in the scene, other objects in their parent.
 */
#include "platform/game_object.h"

#include "platform/scene.h"

#include <algorithm>

namespace platform {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (!o->_active || o->_destroyed)
            return false;
    return true;
}

// Asking for the current parent changes nothing, not even the sibling order; a null parent makes
// the object a root. It joins the end of its new list.
void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == _parent || _destroyed)
        return;
    // Refuse cycles: the new parent may not be this object or one of its descendants.
    for (GameObject* p = parent; p; p = p->_parent)
        if (p == this)
            return;
    if (parent && &parent->scene() != _scene)
        return;
    // Read while the old parent still applies; setPosition() and setRotation() below convert them
    // for the new one. Scale is not adjusted, so the world size may change.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    _scene->detachFromParent(this);
    _parent = parent;
    if (parent)
        parent->_children.push_back(this);
    else
        _scene->_roots.push_back(this);
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
}

GameObject* GameObject::child(std::size_t index) const {
    return index < _children.size() ? _children[index] : nullptr;
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (auto* c : _children)
        if (c->_name == name)
            return c;
    return nullptr;
}

std::size_t GameObject::siblingIndex() const {
    const auto& list = _parent ? _parent->_children : _scene->_roots;
    auto it          = std::find(list.begin(), list.end(), this);
    return static_cast<std::size_t>(it - list.begin());
}

Vec3 GameObject::position() const {
    return _parent ? _parent->worldMatrix().transformPoint(_localPosition) : _localPosition;
}

void GameObject::setPosition(Vec3 world) {
    // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local x = (14 - 10) / 2
    // = 2.
    _localPosition = _parent ? _parent->worldMatrix().inverse().transformPoint(world) : world;
}

Quat GameObject::rotation() const {
    return _parent ? (_parent->rotation() * _localRotation).normalized() : _localRotation;
}

void GameObject::setRotation(Quat world) {
    _localRotation = _parent ? (_parent->rotation().inverse() * world).normalized() : world;
}

// Multiplies scales axis by axis and ignores rotations, so it is only approximate when a rotated
// object sits under an unevenly scaled parent.
Vec3 GameObject::lossyScale() const {
    Vec3 s = _localScale;
    for (const GameObject* p = _parent; p; p = p->_parent)
        s = {s.x * p->_localScale.x, s.y * p->_localScale.y, s.z * p->_localScale.z};
    return s;
}

Mat4 GameObject::localMatrix() const {
    return Mat4::trs(_localPosition, _localRotation, _localScale);
}

Mat4 GameObject::worldMatrix() const {
    return _parent ? _parent->worldMatrix() * localMatrix() : localMatrix();
}

void GameObject::rotateLocal(Vec3 axis, float degrees) {
    // Multiplying on the right turns about the object's own axes; rotateAround() multiplies on the
    // left for world axes. Normalizing keeps rounding errors from building up.
    _localRotation = (_localRotation * Quat::fromAxisAngle(axis, degrees)).normalized();
}

void GameObject::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::fromAxisAngle(axis, degrees);
    Vec3 p = position();
    Quat r = rotation();
    // Turns the offset from the point: x = 3 turned 180 degrees about y through x = 1 has offset
    // 2, which becomes -2, giving x = -1.
    setPosition(point + q.rotate(p - point));
    setRotation((q * r).normalized());
}

void GameObject::lookAt(Vec3 target, Vec3 upVector) {
    Vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (dir.lengthSquared() == 0)
        return;
    setRotation(Quat::lookRotation(dir, upVector));
}

// The component is owned, linked to its object and registered before awake() runs, so awake() can
// already use its object and scene.
void GameObject::attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_object   = this;
    _components.push_back(std::move(component));
    _scene->registerComponent(c);
    c->awake();
}

std::vector<Component*> GameObject::components() const {
    std::vector<Component*> out;
    for (const auto& c : _components)
        if (!c->destroyed())
            out.push_back(c.get());
    return out;
}

void GameObject::removeComponent(Component* component) {
    if (!component || component->_object != this || component->_destroyed)
        return;
    component->onDestroy();
    // Only marked here, not erased from _components, so a component may remove itself while one of
    // its own calls is running.
    component->_destroyed = true;
    _scene->forgetComponent(component);
}

bool GameObject::sendMessage(std::string_view operation, const std::string& argument) {
    bool any = false;
    // Walks a copy of the list, since an operation may add or remove components; destroyed() is
    // checked again for those removed on the way. The call stands before "|| any" so that an
    // earlier success doesn't skip it.
    for (Component* c : components())
        if (!c->destroyed() && c->hasOperation(operation))
            any = c->callOperation(operation, argument) || any;
    return any;
}

}  // namespace platform
