#pragma once
// A compact stand-alone menu that starts a board in its own scene: two side toggles pick
// who plays which side, a slider (1 to 4) the difficulty, a drop-down the board template
// and a toggle the 3D view. Play builds the board from the chosen template, hands it the
// chosen search depths, mode and view through `startBoard`, and removes the menu.
//
// The menu does not know the board's controller: the scene that uses it supplies
// `startBoard`, which sets the controller's fields and starts it.

#include "platform/component.h"
#include "platform/scene.h"
#include "scene_kit/board_mode.h"

#include <array>
#include <cstdint>
#include <functional>

namespace platform {
class GameObject;
}

namespace korvane::menus {

struct BoardSetup {
    std::uint8_t searchDepthWeak   = 4;
    std::uint8_t searchDepthStrong = 4;
    BoardMode mode                 = BoardMode::PlayerVsEngine;
    bool displayAs3d               = true;
};

class cgMenuScript : public platform::Component {
public:
    platform::GameObject* DifficultySlider = nullptr;
    platform::GameObject* HumanAsWhite     = nullptr;
    platform::GameObject* HumanAsBlack     = nullptr;
    platform::GameObject* DisplayAs3D      = nullptr;
    platform::GameObject* ModeDisplayText  = nullptr;
    platform::GameObject* BoardType        = nullptr;
    platform::Prefab ChessBoard;
    platform::Prefab ChessBoardTiny;
    BoardMode currentBoardMode = BoardMode::PlayerVsEngine;
    std::function<void(platform::GameObject& board, const BoardSetup& setup)> startBoard;

    void start() override;
    void ToggleMode();
    void DifficultyChanged();
    void Play();
    void Quit();

    // The slider's depths are the level table's (opponent/strength.h, depthsForDifficulty).
    static constexpr int _difficultyCount = 4;
};

}  // namespace korvane::menus
