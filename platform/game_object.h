#pragma once
// A scene object: name, tag, active flag, parent and children, a transform (local
// position, rotation, scale; world values on demand) and owned components. Objects are
// created and destroyed only through their Scene. A destroyed object stays allocated,
// inert and unreachable until its scene unloads, so a stale pointer held by a component
// never dangles: check destroyed().

#include "platform/component.h"
#include "platform/math.h"

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&)            = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Scene& scene() const { return *_scene; }
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void setTag(std::string tag) { _tag = std::move(tag); }

    bool activeSelf() const { return _active; }
    // Active itself and every ancestor active, and not destroyed.
    bool activeInHierarchy() const;
    void setActive(bool active) { _active = active; }
    bool destroyed() const { return _destroyed; }

    // Hierarchy. setParent keeps the local transform unless keepWorld is set.
    GameObject* parent() const { return _parent; }
    void setParent(GameObject* parent, bool keepWorld = false);
    const std::vector<GameObject*>& children() const { return _children; }
    // Child at `index`, or nullptr when out of range.
    GameObject* child(std::size_t index) const;
    // First direct child with that name, or nullptr.
    GameObject* findChild(std::string_view name) const;
    std::size_t siblingIndex() const;

    // Transform, local values.
    Vec3 localPosition() const { return _localPosition; }
    void setLocalPosition(Vec3 p) { _localPosition = p; }
    Quat localRotation() const { return _localRotation; }
    void setLocalRotation(Quat q) { _localRotation = q; }
    Vec3 localScale() const { return _localScale; }
    void setLocalScale(Vec3 s) { _localScale = s; }
    // Transform, world values (for UI objects the world x, y are canvas pixels).
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 lossyScale() const;
    Mat4 localMatrix() const;
    Mat4 worldMatrix() const;
    // Local -z is forward, +x right, +y up.
    Vec3 forward() const { return rotation().rotate({0, 0, -1}); }
    Vec3 right() const { return rotation().rotate({1, 0, 0}); }
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }
    // Rotates about the object's own local axis.
    void rotateLocal(Vec3 axis, float degrees);
    // Rotates position and orientation about a world axis through a world point.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    // Turns the object so that forward (-z) points at `target`.
    void lookAt(Vec3 target, Vec3 up = {0, 1, 0});

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref     = *owned;
        attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed())
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed())
                out.push_back(t);
        return out;
    }
    // Depth-first from this object; inactive objects are skipped unless asked for.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        if (auto* t = getComponent<T>())
            return t;
        for (auto* c : _children)
            if (auto* t = c->getComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    std::vector<Component*> components() const;
    // Calls fn(Component&) for each live component without building a list; fn must not
    // add or remove components of this object.
    template <class F>
    void forEachComponent(F&& fn) const {
        for (const auto& c : _components)
            if (!c->destroyed())
                fn(*c);
    }
    // Removes and destroys one component of this object (safe from inside its own calls).
    void removeComponent(Component* component);

    // Calls the named operation on every component of this object that has it; true
    // when at least one had it.
    bool sendMessage(std::string_view operation, const std::string& argument = {});

private:
    friend class Scene;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy())
            return;
        for (auto* t : getComponents<T>())
            out.push_back(t);
        for (auto* c : _children)
            c->collectInChildren<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> component);

    Scene* _scene;
    std::string _name;
    std::string _tag;
    bool _active        = true;
    bool _destroyed     = false;
    GameObject* _parent = nullptr;
    std::vector<GameObject*> _children;
    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale{1, 1, 1};
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace platform
