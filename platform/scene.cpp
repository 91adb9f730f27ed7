/*
 * Owns a scene's objects and runs their components through start, update, late update and
 * destruction, along with timers, routines and tweens. Components, colliders and cameras are also
 * kept in flat lists of raw pointers, filled by registerComponent and cleared by forgetComponent,
 * so that passes and raycasts need not walk the tree. destroy() only queues an object;
 * flushDestroyed carries it out once the passes are over. Destruction flags an object and takes it
 * off the lists but does not free it, so code that still holds a pointer can ask destroyed().
 */
#include "platform/scene.h"

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <algorithm>

namespace platform {

Scene::Scene(Engine& engine, std::string name)
    : _engine(&engine), _name(std::move(name)), _tweens(std::make_unique<Tweens>(*this)) {}

Scene::~Scene() {
    // Components learn of the unload while every object is still in place.
    for (Component* c : _components)
        if (c && !c->_destroyed)
            c->onDestroy();
    // Flags are set only after the last onDestroy, so no component sees another as destroyed
    // merely because its turn came earlier.
    for (Component* c : _components)
        if (c)
            c->_destroyed = true;
    _tweens->stopAll();
    // Timers, routines and the lists hold raw pointers into the objects, so they are emptied
    // before _objects, which owns them.
    _timers.clear();
    _routines.clear();
    _components.clear();
    _colliders.clear();
    _cameras.clear();
    _roots.clear();
    _objects.clear();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    _objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *_objects.back();
    // Each object starts as a root. It stays one when no parent is given or the parent is already
    // destroyed.
    _roots.push_back(&o);
    if (parent && !parent->destroyed())
        o.setParent(parent);
    return o;
}

GameObject* Scene::instantiate(const Prefab& prefab, GameObject* parent) {
    if (!prefab)
        return nullptr;
    return &prefab(*this, parent);
}

namespace {
// Depth first, an object before its children, so the first match in hierarchy order wins when
// names repeat. With activeOnly an inactive object hides its whole subtree.
GameObject* findIn(const std::vector<GameObject*>& list, std::string_view name, bool activeOnly) {
    for (GameObject* o : list) {
        if (o->destroyed() || (activeOnly && !o->activeSelf()))
            continue;
        if (o->name() == name)
            return o;
        if (GameObject* f = findIn(o->children(), name, activeOnly))
            return f;
    }
    return nullptr;
}

// Walks a copy of each child list, so `fn` may create or reparent objects.
void walk(std::vector<GameObject*> list, const std::function<void(GameObject&)>& fn) {
    for (GameObject* o : list) {
        if (o->destroyed())
            continue;
        fn(*o);
        // The children are read after `fn` returns, so objects it adds below this one are visited
        // too.
        walk(o->children(), fn);
    }
}
}  // namespace

GameObject* Scene::find(std::string_view name) const {
    return findIn(_roots, name, true);
}

GameObject* Scene::findIncludingInactive(std::string_view name) const {
    return findIn(_roots, name, false);
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    walk(_roots, [&](GameObject& o) {
        // The walk also reaches inactive objects, so activity is checked here.
        if (o.tag() == tag && o.activeInHierarchy())
            out.push_back(&o);
    });
    return out;
}

void Scene::forEachObject(const std::function<void(GameObject&)>& fn) const {
    walk(_roots, fn);
}

// Counts inactive objects as well, but not destroyed ones.
std::size_t Scene::objectCount() const {
    std::size_t n = 0;
    walk(_roots, [&](GameObject&) { ++n; });
    return n;
}

// The object stays fully usable until flushDestroyed. Null, an object already destroyed or queued,
// and one from another scene are ignored.
void Scene::destroy(GameObject* object) {
    if (!object || object->destroyed() || &object->scene() != this)
        return;
    if (std::find(_pendingDestroy.begin(), _pendingDestroy.end(), object) == _pendingDestroy.end())
        _pendingDestroy.push_back(object);
}

void Scene::destroyNow(GameObject* object) {
    if (!object || object->destroyed() || &object->scene() != this)
        return;
    // Detached first, so neither the former parent nor the root list holds the object while its
    // tree is taken down.
    detachFromParent(object);
    destroyTree(object);
}

void Scene::destroyTree(GameObject* object) {
    // Children first, so a parent's onDestroy still sees a consistent object.
    auto children = object->_children;
    // The loop runs over a copy, so an onDestroy that changes the child list cannot upset it. The
    // check skips a child that such a call has already destroyed.
    for (GameObject* c : children)
        if (!c->destroyed())
            destroyTree(c);
    for (auto& c : object->_components) {
        if (c->_destroyed)
            continue;
        // Called before the flag is set and before the component is forgotten, so it can still use
        // its scene, timers and tweens.
        c->onDestroy();
        c->_destroyed = true;
        forgetComponent(c.get());
    }
    _tweens->stop(*object);
    object->_destroyed = true;
}

void Scene::detachFromParent(GameObject* object) {
    // Must be a reference: the object is removed from the real list, the parent's or the scene's
    // roots.
    auto& list = object->_parent ? object->_parent->_children : _roots;
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
    object->_parent = nullptr;
}

void Scene::registerComponent(Component* c) {
    _components.push_back(c);
    if (auto* col = dynamic_cast<BoxCollider*>(c))
        _colliders.push_back(col);
    if (auto* cam = dynamic_cast<Camera*>(c))
        _cameras.push_back(cam);
}

void Scene::forgetComponent(Component* c) {
    auto it = std::find(_components.begin(), _components.end(), c);
    // The slot is emptied rather than erased, because startPending and runEach walk this list by
    // index and an erase would make them skip a component. flushDestroyed closes the gaps.
    if (it != _components.end()) {
        *it              = nullptr;
        _componentsDirty = true;
    }
    _colliders.erase(std::remove(_colliders.begin(), _colliders.end(), c), _colliders.end());
    _cameras.erase(std::remove(_cameras.begin(), _cameras.end(), c), _cameras.end());
    // An empty operation and a routine id of 0 both mean everything the component owns, so no
    // callback is left pointing at it.
    cancelTimers(c, {});
    removeRoutine(c, 0);
    _tweens->forgetTarget(c);
}

bool Scene::sendMessage(std::string_view objectName,
                        std::string_view message,
                        const std::string& argument) {
    // find() passes over inactive objects, so a message to one is not delivered; it is still
    // recorded, with delivered false.
    GameObject* target = find(objectName);
    bool delivered     = target && target->sendMessage(message, argument);
    if (_engine->recording())
        _engine->records().messages.push_back(
            {std::string(objectName), std::string(message), argument, delivered});
    return delivered;
}

std::optional<RaycastHit> Scene::raycast(const Ray& ray, float maxDistance) const {
    std::optional<RaycastHit> best;
    // Shrinks with each hit and is the limit for the next collider, so a later one has to be
    // nearer to replace it.
    float bestT = maxDistance;
    // Siblings share their parent's part of the world-to-local walk.
    const GameObject* cachedParent = nullptr;
    // Starts out as the world ray with no parent cached, which is already right for colliders on
    // root objects.
    Vec3 parentOrigin = ray.origin, parentDir = ray.direction;
    bool parentOk = true;
    for (BoxCollider* c : _colliders) {
        if (!c->enabled() || c->destroyed() || !c->gameObject().activeInHierarchy())
            continue;
        const GameObject* parent = c->gameObject().parent();
        if (parent != cachedParent) {
            cachedParent = parent;
            parentOrigin = ray.origin;
            parentDir    = ray.direction;
            // Converts the ray in place. When that fails, every following collider under the same
            // parent is skipped.
            parentOk     = !parent || rayToLocal(*parent, parentOrigin, parentDir);
        }
        if (!parentOk)
            continue;
        if (auto t = c->intersectFromParent(parentOrigin, parentDir, bestT)) {
            bestT = *t;
            // The distance was found in the parent's space but is applied to the world ray. That
            // works because an affine map keeps the ray parameter, as long as the local direction
            // is not normalised.
            best  = RaycastHit{&c->gameObject(), c, ray.at(*t), *t};
        }
    }
    return best;
}

Camera* Scene::mainCamera() const {
    Camera* first = nullptr;
    for (Camera* c : _cameras) {
        if (!c->enabled() || c->destroyed() || !c->gameObject().activeInHierarchy())
            continue;
        // The first usable camera with the tag wins at once; otherwise the first usable one
        // registered serves.
        if (c->gameObject().tag() == "MainCamera")
            return c;
        if (!first)
            first = c;
    }
    return first;
}

std::optional<Ray> Scene::screenPointToRay(Vec2 screenPoint) const {
    Camera* cam = mainCamera();
    if (!cam)
        return std::nullopt;
    return cam->screenPointToRay(screenPoint);
}

std::optional<RaycastHit> Scene::raycastFromScreen(Vec2 screenPoint, float maxDistance) const {
    auto ray = screenPointToRay(screenPoint);
    if (!ray)
        return std::nullopt;
    return raycast(*ray, maxDistance);
}

Button* Scene::findVisibleButton(std::string_view objectName) const {
    Button* found = nullptr;
    walk(_roots, [&](GameObject& o) {
        // The walk cannot be stopped early, so once a button is found the remaining visits do
        // nothing.
        if (found || o.name() != objectName || !o.activeInHierarchy())
            return;
        for (Button* b : o.getComponents<Button>())
            if (b->visible()) {
                found = b;
                return;
            }
    });
    return found;
}

void Scene::addTimer(Component* owner,
                     std::string operation,
                     std::function<void()> fn,
                     float delay) {
    // The due time is absolute on the scene's clock, and a negative delay counts as 0. The running
    // order number separates timers due at the same moment.
    _timers.push_back({owner, std::move(operation), std::move(fn), _clock + std::max(0.0f, delay),
                       _timerOrder++});
}

void Scene::cancelTimers(Component* owner, std::string_view operation) {
    std::erase_if(_timers, [&](const Timer& t) {
        return t.owner == owner && (operation.empty() || t.operation == operation);
    });
}

RoutineId Scene::addRoutine(Component* owner, std::unique_ptr<Routine> routine) {
    RoutineId id = _nextRoutine++;
    _routines.push_back({owner, id, std::move(routine)});
    std::size_t index = _routines.size() - 1;
    // The first step runs at once; the entry is looked up by index because the step may
    // start further routines.
    if (!_routines[index].routine->advance())
        _routines[index].stopped = true;
    return id;
}

void Scene::removeRoutine(Component* owner, RoutineId id) {
    // Entries are only marked, since a routine may be stopped while the list is being stepped;
    // runTimersAndRoutines erases them afterwards.
    for (auto& r : _routines)
        if (r.owner == owner && (id == 0 || r.id == id))
            r.stopped = true;
}

bool Scene::animating() const {
    if (_tweens->runningCount() > 0)
        return true;
    return std::any_of(_routines.begin(), _routines.end(),
                       [](const RoutineEntry& r) { return !r.stopped; });
}

std::optional<double> Scene::secondsToNextTimer() const {
    std::optional<double> soonest;
    // With the clock at 10 and timers due at 10.5 and 12 the answer is 0.5. An overdue timer gives
    // 0, and no live timer gives nothing.
    for (const Timer& t : _timers)
        if (!t.owner->_destroyed && (!soonest || t.dueAt - _clock < *soonest))
            soonest = std::max(0.0, t.dueAt - _clock);
    return soonest;
}

void Scene::startPending() {
    // The size is read again on each turn, so components added by a start() are started in the
    // same pass. Disabled or inactive ones are left for a later call.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (!c || c->_started || c->_destroyed || !c->_enabled)
            continue;
        if (!c->gameObject().activeInHierarchy())
            continue;
        // Set before the call, so a nested pass cannot start the component twice.
        c->_started = true;
        c->start();
    }
}

bool Scene::runTimersAndRoutines(float dt) {
    _clock += dt;
    std::vector<Timer> due;
    for (auto it = _timers.begin(); it != _timers.end();) {
        // The small margin absorbs rounding in a clock summed from many frame times.
        if (it->dueAt <= _clock + 1e-9) {
            // Due timers are moved out before any of them runs, so callbacks may add timers
            // freely. One added with delay 0 waits for the next call.
            due.push_back(std::move(*it));
            it = _timers.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        // Earliest due first, then the order in which they were added, even when one long frame
        // makes several due together.
        return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.order < b.order;
    });
    for (auto& t : due) {
        // An earlier callback in this batch may have destroyed the owner.
        if (t.owner->_destroyed)
            continue;
        if (t.fn)
            t.fn();
        else
            t.owner->callOperation(t.operation);
    }

    bool ran          = !due.empty();
    // Routines added during the loop already took their first step in addRoutine, so the count is
    // fixed here to keep them from taking a second one in the same frame.
    std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count && i < _routines.size(); ++i) {
        if (_routines[i].stopped || _routines[i].owner->_destroyed)
            continue;
        ran = true;
        if (!_routines[i].routine->advance())
            _routines[i].stopped = true;
    }
    std::erase_if(_routines, [](const RoutineEntry& r) { return r.stopped; });
    return ran;
}

void Scene::runEach(void (Component::*call)()) {
    // Components added during the pass wait for the next frame (they have not started).
    std::size_t count = _components.size();
    // By index, because a call may add components and make the vector reallocate; a slot may also
    // turn null when its component is destroyed.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (!c || !c->_started || c->_destroyed || !c->_enabled)
            continue;
        if (!c->gameObject().activeInHierarchy())
            continue;
        (c->*call)();
    }
}

void Scene::runUpdate() {
    runEach(&Component::update);
}

void Scene::runTweens(float dt) {
    _tweens->step(dt);
}

void Scene::runLateUpdate() {
    runEach(&Component::lateUpdate);
}

void Scene::flushDestroyed() {
    // Destroying may queue more destroys (from onDestroy); run until none are left.
    while (!_pendingDestroy.empty()) {
        // The batch is taken out first, so destroys queued by an onDestroy gather in the emptied
        // list and form the next round.
        auto pending = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        // An object may be queued together with its parent; destroyNow ignores it if the parent's
        // turn already destroyed it.
        for (GameObject* o : pending)
            destroyNow(o);
    }
    if (_componentsDirty) {
        // Closing the gaps shifts the indices, so this must not run from inside a pass over the
        // components.
        std::erase(_components, nullptr);
        _componentsDirty = false;
    }
}

}  // namespace platform
