#pragma once

namespace platform {
class Scene;
}

namespace korvane::board {

// The small box a move typed on the board goes into ("MoveBox": the field "MoveBoxField" and
// the line "MoveBoxError" under it), hidden until the player types.
void buildMoveBox(platform::Scene& scene);

}  // namespace korvane::board
