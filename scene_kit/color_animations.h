#pragma once
// Colour animations for scene decoration. t is the ping-pong of the given time between 0
// and 1 (period 2): AlphaText blends its text between two colours, GradientTest samples a
// gradient for its image, ColorLerpDrag fades its renderer back and forth between two
// colours over FadeDuration seconds.

#include "platform/component.h"
#include "platform/math.h"

#include <utility>
#include <vector>

namespace korvane::kit {

// Ping-pong of `t` between 0 and 1: 0 at even, 1 at odd whole numbers.
float pingPong01(double t);

// Colour keys at positions 0..1, sorted by position; evaluated by linear blending.
struct ColorGradient {
    std::vector<std::pair<float, platform::Color>> keys;
    platform::Color evaluate(float t) const;
};

class AlphaText : public platform::Component {
public:
    platform::Color stColor{1, 1, 1, 1};
    platform::Color endColor{1, 1, 1, 0};
    void update() override;
};

class GradientTest : public platform::Component {
public:
    ColorGradient myGradient{{{0.0f, {1, 1, 1, 1}}, {1.0f, {0.5f, 0.5f, 0.5f, 1}}}};
    float strobeDuration = 2.0f;
    void update() override;
};

class ColorLerpDrag : public platform::Component {
public:
    float FadeDuration = 1.0f;
    platform::Color Color1{0.5f, 0.5f, 0.5f, 1};
    platform::Color Color2{1, 1, 1, 1};
    platform::Color startColor;
    platform::Color endColor;
    double lastColorChangeTime = 0;
    // The colour being faded: the object's mesh renderer, sprite or image colour.
    platform::Color* material = nullptr;

    void start() override;
    void update() override;
};

}  // namespace korvane::kit
