#pragma once

namespace korvane::board {

// Who plays which side of the board scene's game.
enum class BoardMode : int {
    Undefined      = 0,
    PlayerVsPlayer = 1,
    PlayerVsEngine = 2,  // the human plays white
    EngineVsPlayer = 3,  // the human plays black
    EngineVsEngine = 4,
};

}  // namespace korvane::board
