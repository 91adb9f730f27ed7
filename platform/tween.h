#pragma once
// Tweens: move (x, y, z, or x and y together) or scale an object to a target over a time
// with an easing, optionally after a delay, then a completion call. An object has at most
// one running slide (any move tween): a new slide replaces it, and the replaced slide's
// completion never runs; a new slide identical to the running one is dropped. Scale
// tweens form a second, independent channel with the same rule. Tweens advance in the
// tweens phase, starting with the frame after they were made; a tween of a destroyed
// object is dropped without its completion.

#include "platform/math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Component;
class GameObject;
class Scene;

enum class Ease {
    Linear,
    InOutSine
};

float applyEase(Ease ease, float t);

struct TweenOptions {
    float time  = 1.0f;  // seconds; 0 or less finishes on the first step
    float delay = 0.0f;  // seconds before the tween starts moving
    Ease ease   = Ease::Linear;
    // Completion by name: `completion` is called on `completionTarget` through its named
    // operations (an unknown name does nothing). `onComplete` runs after it when set.
    Component* completionTarget = nullptr;
    std::string completion;
    std::function<void()> onComplete;
    // Move tweens change the world position by default, the local position when set.
    bool local = false;
};

using TweenId = std::uint64_t;

class Tweens {
public:
    explicit Tweens(Scene& scene);
    ~Tweens();

    TweenId moveTo(GameObject& object, Vec3 target, const TweenOptions& options);
    TweenId moveX(GameObject& object, float x, const TweenOptions& options);
    TweenId moveY(GameObject& object, float y, const TweenOptions& options);
    TweenId moveXY(GameObject& object, float x, float y, const TweenOptions& options);
    // Local scale.
    TweenId scaleTo(GameObject& object, Vec3 target, const TweenOptions& options);

    // 0 is returned for a dropped (identical) slide; isRunning(0) is false.
    bool isRunning(TweenId id) const;
    bool isSliding(const GameObject& object) const;
    bool isScaling(const GameObject& object) const;
    // Stops every tween of the object without completion calls.
    void stop(const GameObject& object);
    void stopAll();
    std::size_t runningCount() const;

    // Called by the scene once per frame.
    void step(float dt);
    // Drops tweens whose completion target is `component` (it is going away).
    void forgetTarget(const Component* component);

private:
    struct Tween;
    TweenId add(std::unique_ptr<Tween> tween);
    static std::unique_ptr<Tween> makeTween(GameObject& object,
                                            bool scale,
                                            const bool (&axes)[3],
                                            Vec3 target,
                                            const TweenOptions& options);
    Scene& _scene;
    std::vector<std::unique_ptr<Tween>> _tweens;
    TweenId _nextId = 1;
};

}  // namespace platform
