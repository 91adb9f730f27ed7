#pragma once
// One loaded scene: the object tree, find by name or tag, templates, destruction now or
// at the end of the frame, timed calls, stepped routines, tweens, picking and messages.
// A scene is built by a registered builder function and driven by its Engine.

#include "platform/collider.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Button;
class Camera;
class Engine;

// A template: a function that builds an object tree under `parent` (may be null) and
// returns its root.
using Prefab = std::function<GameObject&(Scene& scene, GameObject* parent)>;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    Scene(const Scene&)            = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& engine() const { return *_engine; }
    const std::string& name() const { return _name; }

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Builds a copy of the template; nullptr for an empty template.
    GameObject* instantiate(const Prefab& prefab, GameObject* parent = nullptr);

    // First active object with this name, in hierarchy order (depth first), or nullptr.
    GameObject* find(std::string_view name) const;
    GameObject* findIncludingInactive(std::string_view name) const;
    // Every active object with this tag, in hierarchy order.
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // First enabled component of type T on an active object, in hierarchy order.
    template <class T>
    T* findComponent() const {
        T* found = nullptr;
        forEachObject([&](GameObject& o) {
            if (!found && o.activeInHierarchy())
                found = o.getComponent<T>();
        });
        return found;
    }

    // Destroys an object and its children at the end of this frame.
    void destroy(GameObject* object);
    // Destroys at once: the object leaves the tree and gets no further calls.
    void destroyNow(GameObject* object);

    // Root objects in creation order; children follow their parent's child order.
    const std::vector<GameObject*>& roots() const { return _roots; }
    // Depth-first walk of live objects, active or not.
    void forEachObject(const std::function<void(GameObject&)>& fn) const;
    std::size_t objectCount() const;

    // Sends `message` with one text to the first active object named `objectName`; the
    // send is recorded and dropped when no such object (or no such operation) exists.
    bool sendMessage(std::string_view objectName,
                     std::string_view message,
                     const std::string& argument = {});

    // Picking. Only enabled box colliders on active objects are hit.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = 1e9f) const;
    // Ray from the main camera through a canvas point (origin bottom-left).
    std::optional<Ray> screenPointToRay(Vec2 screenPoint) const;
    std::optional<RaycastHit> raycastFromScreen(Vec2 screenPoint, float maxDistance = 1e9f) const;
    // The first enabled camera on an active object tagged "MainCamera", else the first
    // enabled camera at all.
    Camera* mainCamera() const;

    // The visible button whose scene object is named `objectName`: active, enabled and
    // on screen (for scripted front-ends and tests).
    Button* findVisibleButton(std::string_view objectName) const;

    Tweens& tweens() { return *_tweens; }

    // Something moves on its own: a tween or a stepped routine is running.
    bool animating() const;
    // Scene seconds until the earliest timed call is due; nothing when none is waiting.
    std::optional<double> secondsToNextTimer() const;

    // Frame phases, called by the Engine.
    void startPending();
    // True when a timed call ran or a routine stepped.
    bool runTimersAndRoutines(float dt);
    void runUpdate();
    void runTweens(float dt);
    void runLateUpdate();
    void flushDestroyed();

private:
    friend class Component;
    friend class GameObject;
    struct Timer {
        Component* owner;
        std::string operation;
        std::function<void()> fn;
        double dueAt;
        std::uint64_t order;
    };
    struct RoutineEntry {
        Component* owner;
        RoutineId id;
        std::unique_ptr<Routine> routine;
        bool stopped = false;
    };

    void runEach(void (Component::*call)());
    void registerComponent(Component* c);
    void forgetComponent(Component* c);
    void destroyTree(GameObject* object);
    void detachFromParent(GameObject* object);
    void addTimer(Component* owner, std::string operation, std::function<void()> fn, float delay);
    void cancelTimers(Component* owner, std::string_view operation);
    RoutineId addRoutine(Component* owner, std::unique_ptr<Routine> routine);
    void removeRoutine(Component* owner, RoutineId id);

    Engine* _engine;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _objects;  // live and destroyed, kept until unload
    std::vector<GameObject*> _roots;
    std::vector<Component*> _components;  // in creation order; nulls compacted at frame end
    std::vector<BoxCollider*> _colliders;
    std::vector<Camera*> _cameras;
    bool _componentsDirty = false;
    std::vector<GameObject*> _pendingDestroy;
    std::vector<Timer> _timers;
    std::vector<RoutineEntry> _routines;
    std::uint64_t _nextRoutine = 1;
    std::uint64_t _timerOrder  = 0;
    double _clock              = 0;
    std::unique_ptr<Tweens> _tweens;
};

}  // namespace platform
