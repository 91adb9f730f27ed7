#pragma once

#include "platform/math.h"

namespace korvane::board {

// Where the pieces one side has lost stand beside the board: tidy rows along the board's
// edge, further rows further out, each piece a little more than its foot apart so that none
// overlaps another. The spacing is the layout's to set.
struct CapturedTray {
    platform::Vec3 first;  // the first piece's place
    float outward  = 1;    // +1: further rows towards +x, -1: towards -x
    int perRow     = 8;
    float along    = 0.85f;  // between neighbours in a row
    float rowApart = 0.8f;   // between rows

    platform::Vec3 place(int index) const {
        const int rowLength = perRow > 0 ? perRow : 1;
        const int row       = index / rowLength;
        const int column    = index % rowLength;
        return first
               + platform::Vec3{outward * rowApart * static_cast<float>(row), 0,
                                along * static_cast<float>(column)};
    }
};

}  // namespace korvane::board
