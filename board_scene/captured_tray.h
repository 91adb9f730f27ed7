#pragma once

#include "platform/math.h"

namespace korvane::board {

// Where the pieces one side has lost stand beside the board: tidy rows of eight along the
// board's edge, a second row further out, each piece a little more than its foot apart so
// that none overlaps another.
struct CapturedTray {
    platform::Vec3 first;  // the first piece's place
    float outward = 1;     // +1: further rows towards +x, -1: towards -x

    static constexpr int PER_ROW     = 8;
    static constexpr float ALONG     = 0.85f;
    static constexpr float ROW_APART = 0.8f;

    platform::Vec3 place(int index) const {
        const int row    = index / PER_ROW;
        const int column = index % PER_ROW;
        return first
               + platform::Vec3{outward * ROW_APART * static_cast<float>(row), 0,
                                ALONG * static_cast<float>(column)};
    }
};

}  // namespace korvane::board
