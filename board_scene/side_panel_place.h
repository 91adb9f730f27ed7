#pragma once

#include "platform/math.h"

#include <functional>
#include <utility>
#include <vector>

namespace platform {
class GameObject;
}

namespace korvane::board {

// Places a panel that takes the move log's place beside the board (the review, the
// analysis board): tall in the log's place on desktops and tablets, and on phones held
// upright across the band under the board (the bottom player's panel and the log), its
// upper part moved into the band's left half and the rest into the right half. The panel
// is scaled down to fit and centred against the top of its place; a backdrop covers the
// whole place.
class SidePanelPlacer {
public:
    static constexpr platform::Vec2 TALL_SIZE{300, 440};
    static constexpr platform::Vec2 BAND_SIZE{600, 232};

    // Whether a child, at its place in the tall panel, belongs to the panel's upper part.
    using UpperPart = std::function<bool(const platform::GameObject& child, platform::Vec3 tall)>;

    // Places `panel` (and `backdrop`, if any) for `canvas`, unless it is already placed for
    // a canvas of that size. `bandStrip` is kept free along the band's top for something
    // else (the panel's backdrop still covers it).
    void place(platform::Vec2 canvas,
               platform::GameObject& panel,
               platform::GameObject* backdrop,
               const UpperPart& upper,
               float bandStrip = 0);
    // Places the panel again at the next call, whatever the canvas.
    void forget() { _placedCanvas = {-1, -1}; }

private:
    platform::Vec2 _placedCanvas{-1, -1};
    // Every child's place in the tall panel, as it was built.
    std::vector<std::pair<platform::GameObject*, platform::Vec3>> _tallPlaces;
};

}  // namespace korvane::board
