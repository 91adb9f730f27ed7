#pragma once
// A component that lays its scene out for the canvas: once at start, and again in the first
// frame after the canvas changes shape (a window resized or a screen turned). Each scene
// says only where things go for one canvas size.

#include "platform/component.h"
#include "platform/math.h"

namespace korvane::kit {

class CanvasLayout : public platform::Component {
public:
    void start() override;
    void update() override;

protected:
    // Places the scene's parts for a canvas of this size (canvas pixels).
    virtual void layOut(platform::Vec2 canvas) = 0;

private:
    void _layOutNow();
    platform::Vec2 _laidOutFor;
};

}  // namespace korvane::kit
