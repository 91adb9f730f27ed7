#pragma once

#include "platform/math.h"

#include <string>

namespace korvane::board {

// The board lies in the x/z plane, one unit per square, centred at the origin, white's side
// at +z: a1 is at (-3.5, 0, 3.5), h8 at (3.5, 0, -3.5). Square index 0 is a8, 63 is h1.
inline platform::Vec3 squarePosition(int index) {
    const int row    = index / 8;
    const int column = index % 8;
    return {static_cast<float>(column) - 3.5f, 0.0f, static_cast<float>(row) - 3.5f};
}

// The 2D view: an orthographic camera straight above the board's centre.
inline constexpr platform::Vec3 TWO_D_CAMERA_POSITION{0.0f, 20.0f, 0.0f};
// Half the view's height in board units: the frame (4.6 from the centre) stays clear of the
// end-of-game banner across the top of the screen.
inline constexpr float TWO_D_CAMERA_SIZE = 6.45f;

// The two side panels on the canvas (bottom-left corners): the side seen at the bottom of
// the screen has its panel at the bottom.
inline constexpr platform::Vec3 SIDE_PANEL_TOP{20.0f, 590.0f, 0.0f};
inline constexpr platform::Vec3 SIDE_PANEL_BOTTOM{20.0f, 100.0f, 0.0f};

// The image of a piece code: "piece2d.white.pawn" ... "piece2d.black.king"; "" for none.
std::string pieceImageName(int code);
// The mesh of a piece code: "piece.pawn" ... "piece.king"; "" for none.
std::string pieceMeshName(int code);

}  // namespace korvane::board
