/*
 * Drives colours from the frame clock. Two of the components turn absolute time into a 0..1
 * ping-pong and so keep no state of their own, while ColorLerpDrag remembers when its current fade
 * began and swaps its two ends when it completes.
 */
#include "scene_kit/color_animations.h"

#include "platform/frame_time.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

namespace korvane::kit {

float pingPong01(double t) {
    // fmod of an infinity is NaN, which would spread into the colour.
    if (!std::isfinite(t)) {
        return 0.0f;
    }
    // 1.25 folds back to 0.75, and 2.5 wraps to 0.5.
    const double phase = std::fmod(std::fabs(t), 2.0);
    return static_cast<float>(phase <= 1.0 ? phase : 2.0 - phase);
}

platform::Color ColorGradient::evaluate(float t) const {
    if (keys.empty()) {
        return {};
    }
    if (t <= keys.front().first) {
        return keys.front().second;
    }
    // The first key at or beyond t closes the segment; past the last key, its colour holds.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const auto& [p1, c1] = keys[i];
        if (t <= p1) {
            const auto& [p0, c0] = keys[i - 1];
            const float span     = p1 - p0;
            return span > 0 ? platform::Color::lerp(c0, c1, (t - p0) / span) : c1;
        }
    }
    return keys.back().second;
}

void AlphaText::update() {
    if (auto* text = gameObject().getComponent<platform::Text>()) {
        text->color = platform::Color::lerp(stColor, endColor, pingPong01(time().time()));
    }
}

void GradientTest::update() {
    if (auto* image = gameObject().getComponent<platform::Image>()) {
        // strobeDuration is the time of one sweep: at 2, the gradient runs forward in 2 seconds
        // and back in 2 more.
        const double t = strobeDuration != 0.0f ? time().time() / strobeDuration : 0.0;
        image->color   = myGradient.evaluate(pingPong01(t));
    }
}

void ColorLerpDrag::start() {
    if (auto* mesh = gameObject().getComponent<platform::MeshRenderer>()) {
        // Points into the component, so writing through it recolours the renderer directly.
        material = &mesh->color;
    } else if (auto* sprite = gameObject().getComponent<platform::SpriteRenderer>()) {
        material = &sprite->color;
    } else if (auto* image = gameObject().getComponent<platform::Image>()) {
        material = &image->color;
    }
    startColor          = Color1;
    endColor            = Color2;
    lastColorChangeTime = time().time();
}

void ColorLerpDrag::update() {
    const double now = time().time();
    float f =
        FadeDuration > 0.0f ? static_cast<float>((now - lastColorChangeTime) / FadeDuration) : 1.0f;
    f = std::clamp(f, 0.0f, 1.0f);
    if (material != nullptr) {
        *material = platform::Color::lerp(startColor, endColor, f);
    }
    // The end colour is drawn before the swap, and the next fade starts from this frame's time.
    if (f >= 1.0f) {
        lastColorChangeTime = now;
        std::swap(startColor, endColor);
    }
}

}  // namespace korvane::kit
