#pragma once
// Base class of every scene component. The engine calls start() once before the
// component's first update, update() every frame, lateUpdate() after the frame's tweens
// and onTouchEnd() when a touch that began on this object's collider has ended (wherever
// it ended). Named operations make "call X by name", "send message X with a text to
// object Y" and "call X after a delay" one mechanism. Services come from the engine that
// runs the scene, never from globals.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class Application;
class Audio;
class Engine;
class GameObject;
class Input;
class PreferenceStore;
class Random;
class Scene;
class Time;
class Tweens;
class Workers;

// A stepped routine: advance() runs once per frame and returns false when it is done.
class Routine {
public:
    virtual ~Routine()     = default;
    virtual bool advance() = 0;
};

using RoutineId = std::uint64_t;

class Component {
public:
    Component()                            = default;
    Component(const Component&)            = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component()                   = default;

    // Called once right after the component is attached to its object.
    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onTouchEnd() {}
    // Called when the component or its object is destroyed or the scene unloads.
    virtual void onDestroy() {}
    // Called once when the application ends (after the frame in which quit was asked,
    // or when the engine shuts down), before the scene unloads.
    virtual void onApplicationQuit() {}

    // A disabled component gets no start/update/lateUpdate/onTouchEnd; a disabled
    // collider, renderer or widget is ignored by picking, drawing and UI events.
    bool enabled() const { return _enabled; }
    void setEnabled(bool on) { _enabled = on; }
    bool started() const { return _started; }
    // True once the component was removed or its object destroyed.
    bool destroyed() const { return _destroyed; }

    GameObject& gameObject() const { return *_object; }
    Scene& scene() const;
    Engine& engine() const;

    // Services of the engine that runs this scene.
    Time& time() const;
    Input& input() const;
    PreferenceStore& prefs() const;
    Audio& audio() const;
    Random& random() const;
    Application& app() const;
    Workers& workers() const;
    Tweens& tweens() const;
    // The next frame is drawn. Input, tweens, routines and timed calls draw frames of
    // their own; a component that changes what is shown otherwise (from update(), say)
    // asks for its frame here.
    void requestRedraw() const;

    // Named operations. A text operation receives the message's one text argument;
    // a plain operation ignores it.
    void addOperation(std::string name, std::function<void()> op);
    void addTextOperation(std::string name, std::function<void(const std::string&)> op);
    bool hasOperation(std::string_view name) const;
    // Runs the named operation; false (and nothing happens) when there is none.
    bool callOperation(std::string_view name, const std::string& argument = {});

    // Calls the named operation of this component after `delaySeconds` of frame time
    // (in the timers phase of a later frame). Cancelled when the component goes away.
    void invoke(std::string operation, float delaySeconds);
    void callLater(std::function<void()> fn, float delaySeconds);
    // Cancels pending invokes of `operation` (all of this component's when empty).
    void cancelInvoke(std::string_view operation = {});

    // Starts a stepped routine: its first step runs at once, then one step per frame in
    // the routines phase until advance() returns false or the component goes away.
    RoutineId startRoutine(std::unique_ptr<Routine> routine);
    RoutineId startRoutine(std::function<bool()> step);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

private:
    friend class GameObject;
    friend class Scene;
    GameObject* _object = nullptr;
    bool _enabled       = true;
    bool _started       = false;
    bool _destroyed     = false;
    std::unordered_map<std::string, std::function<void(const std::string&)>> _operations;
};

}  // namespace platform
