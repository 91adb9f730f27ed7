#pragma once

#include "platform/component.h"

#include <vector>

namespace korvane::board {

// Keeps the shown buttons of a row centred on a point with even gaps: a control that is
// hidden (the take-back in a two-player game) leaves no hole and the row stays centred.
class ToolbarRow : public platform::Component {
public:
    float centreX = 640;
    float gap     = 10;

    void update() override;

private:
    std::vector<const void*> _laidOut;
    float _laidOutAt = 0;
};

}  // namespace korvane::board
