#pragma once

namespace korvane {

// Who plays which side of a game: the menu chooses it, the board controller plays it.
enum class BoardMode : int {
    Undefined      = 0,
    PlayerVsPlayer = 1,
    PlayerVsEngine = 2,  // the human plays white
    EngineVsPlayer = 3,  // the human plays black
    EngineVsEngine = 4,
};

}  // namespace korvane
