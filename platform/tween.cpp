/*
 * Moves and scales game objects over time. The move and scale calls build a Tween record and pass
 * it to add, which drops it as a repeat or cancels the object's tween on the same channel and
 * appends the new one to _tweens. step then advances the list and writes the interpolated values
 * to the objects. Cancelling just empties a slot, because completions run inside step's loop and
 * may start or stop tweens; the empty slots are erased when that loop is over, so its indices stay
 * valid.
 */
#include "platform/tween.h"

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

#include <algorithm>
#include <cmath>

namespace platform {

float applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    // Slow at both ends: t = 0.25 gives about 0.146, 0.5 gives 0.5, and 1 gives 1.
    case Ease::InOutSine:
        return -(std::cos(PI * t) - 1.0f) * 0.5f;
    case Ease::Linear:
        break;
    }
    return t;
}

// Which channels a tween drives: x, y, z of the position, or the scale.
struct Tweens::Tween {
    TweenId id         = 0;
    GameObject* object = nullptr;
    bool scale         = false;
    bool axes[3]       = {false, false, false};
    Vec3 target;
    // Components whose axis flag is off are ignored; moveX, for one, leaves y and z at 0 here.
    Vec3 from;
    TweenOptions options;
    float elapsed           = 0;
    bool begun              = false;
    std::uint64_t bornFrame = 0;  // a tween starts moving in the frame after it was made

    // Progress is left out, so repeating a half-finished move does not restart it. Functions
    // cannot be compared, so two tweens that both have an onComplete match whatever those
    // functions do.
    bool sameAs(const Tween& o) const {
        return object == o.object && scale == o.scale && axes[0] == o.axes[0]
               && axes[1] == o.axes[1] && axes[2] == o.axes[2] && target == o.target
               && options.time == o.options.time && options.delay == o.options.delay
               && options.ease == o.options.ease && options.local == o.options.local
               && options.completionTarget == o.options.completionTarget
               && options.completion == o.options.completion
               && static_cast<bool>(options.onComplete) == static_cast<bool>(o.options.onComplete);
    }
    Vec3 current() const {
        if (scale)
            return object->localScale();
        return options.local ? object->localPosition() : object->position();
    }
    void set(Vec3 v) const {
        if (scale)
            object->setLocalScale(v);
        else if (options.local)
            object->setLocalPosition(v);
        else
            object->setPosition(v);
    }
};

Tweens::Tweens(Scene& scene) : _scene(scene) {}
Tweens::~Tweens() = default;

TweenId Tweens::add(std::unique_ptr<Tween> tween) {
    if (!tween->object || tween->object->destroyed())
        return 0;
    for (auto& t : _tweens) {
        if (!t || t->object != tween->object || t->scale != tween->scale)
            continue;
        if (t->sameAs(*tween))
            return 0;  // identical to the running one: dropped
        // The slot is emptied, not erased, since this may run from a completion while step is
        // walking the list by index.
        t.reset();     // replaced: its completion never runs
    }
    // Ids start at 1, which keeps 0 free to mean that no tween was made.
    tween->id        = _nextId++;
    tween->bornFrame = _scene.engine().time().frameCount();
    TweenId id       = tween->id;
    _tweens.push_back(std::move(tween));
    return id;
}

TweenId Tweens::moveTo(GameObject& object, Vec3 target, const TweenOptions& options) {
    return add(makeTween(object, false, {true, true, true}, target, options));
}

TweenId Tweens::moveX(GameObject& object, float x, const TweenOptions& options) {
    return add(makeTween(object, false, {true, false, false}, {x, 0, 0}, options));
}

TweenId Tweens::moveY(GameObject& object, float y, const TweenOptions& options) {
    return add(makeTween(object, false, {false, true, false}, {0, y, 0}, options));
}

TweenId Tweens::moveXY(GameObject& object, float x, float y, const TweenOptions& options) {
    return add(makeTween(object, false, {true, true, false}, {x, y, 0}, options));
}

TweenId Tweens::scaleTo(GameObject& object, Vec3 target, const TweenOptions& options) {
    return add(makeTween(object, true, {true, true, true}, target, options));
}

std::unique_ptr<Tweens::Tween> Tweens::makeTween(GameObject& object,
                                                 bool scale,
                                                 const bool (&axes)[3],
                                                 Vec3 target,
                                                 const TweenOptions& options) {
    auto t     = std::make_unique<Tweens::Tween>();
    t->object  = &object;
    t->scale   = scale;
    t->axes[0] = axes[0];
    t->axes[1] = axes[1];
    t->axes[2] = axes[2];
    t->target  = target;
    t->options = options;
    return t;
}

bool Tweens::isRunning(TweenId id) const {
    if (id == 0)
        return false;
    return std::any_of(_tweens.begin(), _tweens.end(),
                       [&](const auto& t) { return t && t->id == id; });
}

// True from the moment the tween is added, so also during its delay.
bool Tweens::isSliding(const GameObject& object) const {
    return std::any_of(_tweens.begin(), _tweens.end(),
                       [&](const auto& t) { return t && t->object == &object && !t->scale; });
}

bool Tweens::isScaling(const GameObject& object) const {
    return std::any_of(_tweens.begin(), _tweens.end(),
                       [&](const auto& t) { return t && t->object == &object && t->scale; });
}

void Tweens::stop(const GameObject& object) {
    for (auto& t : _tweens)
        if (t && t->object == &object)
            t.reset();
}

void Tweens::stopAll() {
    for (auto& t : _tweens)
        t.reset();
}

std::size_t Tweens::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) { return t != nullptr; }));
}

// The whole tween goes, not just its completion: the object stays where it is and onComplete does
// not run either.
void Tweens::forgetTarget(const Component* component) {
    for (auto& t : _tweens)
        if (t && t->options.completionTarget == component)
            t.reset();
}

void Tweens::step(float dt) {
    std::uint64_t frame = _scene.engine().time().frameCount();
    // Fixed before the loop, so tweens appended by completions wait for the next step. Appending
    // may move the vector's storage, which is why slots are reached by index.
    std::size_t count   = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = _tweens[i].get();
        if (!t)
            continue;
        if (t->object->destroyed()) {
            _tweens[i].reset();
            continue;
        }
        if (t->bornFrame == frame)
            continue;
        t->elapsed += dt;
        if (t->elapsed < t->options.delay)
            continue;
        if (!t->begun) {
            // The start value is read once the delay is over, not when the tween was made, so
            // movement during the delay causes no jump back.
            t->begun = true;
            t->from  = t->current();
        }
        float duration = t->options.time;
        // elapsed includes the delay: with a delay of 0.5 and a time of 1, an elapsed 0.75 gives k
        // = 0.25. Testing the duration first avoids dividing by zero.
        float k        = duration > 0 ? (t->elapsed - t->options.delay) / duration : 1.0f;
        bool done      = k >= 1.0f;
        float e        = done ? 1.0f : applyEase(t->options.ease, k);
        // Read afresh on each step so that undriven axes keep what other code gave them. A moveX
        // from 2 to 10 at e = 0.25 writes x = 4 and puts the current y and z back.
        Vec3 cur       = t->current();
        float from[3]  = {t->from.x, t->from.y, t->from.z};
        float to[3]    = {t->target.x, t->target.y, t->target.z};
        float out[3]   = {cur.x, cur.y, cur.z};
        for (int a = 0; a < 3; ++a)
            if (t->axes[a])
                out[a] = from[a] + (to[a] - from[a]) * e;
        t->set({out[0], out[1], out[2]});
        if (!done)
            continue;
        // Finished: take it out before the completion, which may start a new tween.
        auto finished     = std::move(_tweens[i]);
        // The slot is empty by now, so a completion that moves the same object again is not
        // compared with this tween. The local owner keeps the options alive until both calls have
        // returned.
        Component* target = finished->options.completionTarget;
        if (target && !target->destroyed() && !finished->options.completion.empty())
            target->callOperation(finished->options.completion);
        if (finished->options.onComplete)
            finished->options.onComplete();
    }
    std::erase(_tweens, nullptr);
}

}  // namespace platform
