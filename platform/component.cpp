/*
 * Connects a component to the scene that holds its object and, through it, to the engine's
 * services. Named operations live in the component itself, while delayed calls and routines are
 * handed to the scene together with this component as their owner. The service accessors follow
 * the object pointer unchecked, so they may be used only once the component is attached to an
 * object.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace platform {

namespace {
// A routine made of one step function.
class FunctionRoutine : public Routine {
public:
    explicit FunctionRoutine(std::function<bool()> step) : _step(std::move(step)) {}
    // An empty function counts as finished at its first step.
    bool advance() override { return _step && _step(); }

private:
    std::function<bool()> _step;
};
}  // namespace

Scene& Component::scene() const {
    return _object->scene();
}
Engine& Component::engine() const {
    return _object->scene().engine();
}
Time& Component::time() const {
    return engine().time();
}
Input& Component::input() const {
    return engine().input();
}
PreferenceStore& Component::prefs() const {
    return engine().prefs();
}
Audio& Component::audio() const {
    return engine().audio();
}
Random& Component::random() const {
    return engine().random();
}
Application& Component::app() const {
    return engine().app();
}
Workers& Component::workers() const {
    return engine().workers();
}
void Component::requestRedraw() const {
    engine().requestRedraw();
}
Tweens& Component::tweens() const {
    return scene().tweens();
}

void Component::addOperation(std::string name, std::function<void()> op) {
    // Wrapped to take a text it ignores, so both kinds of operation share one map. Adding a name
    // again replaces the earlier operation.
    _operations[std::move(name)] = [op = std::move(op)](const std::string&) {
        if (op)
            op();
    };
}

void Component::addTextOperation(std::string name, std::function<void(const std::string&)> op) {
    _operations[std::move(name)] = std::move(op);
}

bool Component::hasOperation(std::string_view name) const {
    return _operations.find(std::string(name)) != _operations.end();
}

bool Component::callOperation(std::string_view name, const std::string& argument) {
    if (_destroyed)
        return false;
    auto it = _operations.find(std::string(name));
    // An empty text operation is stored as it is and counts as missing here; a plain one is
    // wrapped, so it is never empty.
    if (it == _operations.end() || !it->second)
        return false;
    // Copy: the operation may rebind or remove itself while it runs.
    auto op = it->second;
    op(argument);
    return true;
}

void Component::invoke(std::string operation, float delaySeconds) {
    if (_destroyed || !_object)
        return;
    // This timer carries a name and no function; callLater() passes an empty name and a function.
    scene().addTimer(this, std::move(operation), nullptr, delaySeconds);
}

void Component::callLater(std::function<void()> fn, float delaySeconds) {
    if (_destroyed || !_object || !fn)
        return;
    scene().addTimer(this, {}, std::move(fn), delaySeconds);
}

void Component::cancelInvoke(std::string_view operation) {
    if (_object)
        scene().cancelTimers(this, operation);
}

RoutineId Component::startRoutine(std::unique_ptr<Routine> routine) {
    // Returns 0 when nothing was started.
    if (_destroyed || !_object || !routine)
        return 0;
    return scene().addRoutine(this, std::move(routine));
}

RoutineId Component::startRoutine(std::function<bool()> step) {
    return startRoutine(std::make_unique<FunctionRoutine>(std::move(step)));
}

void Component::stopRoutine(RoutineId id) {
    if (_object)
        scene().removeRoutine(this, id);
}

void Component::stopAllRoutines() {
    // Id 0 stands for every routine of this component.
    if (_object)
        scene().removeRoutine(this, 0);
}

}  // namespace platform
