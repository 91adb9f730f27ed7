#pragma once

#include "platform/component.h"

namespace platform {
class GameObject;
}

namespace korvane::board {

class cgChessBoardScript;

// Shows the computer's progress bar only while one of its searches (a reply or a hint) is
// under way. Once the answer is in, the bar empties and goes with its track, so that a bar
// left full never reads as the computer still thinking, and a two-player game never shows it.
class EngineProgressView : public platform::Component {
public:
    void start() override;
    void update() override;

private:
    void _show(bool shown);
    cgChessBoardScript* _board   = nullptr;
    platform::GameObject* _track = nullptr;
    platform::GameObject* _bar   = nullptr;
    bool _shown                  = false;
};

}  // namespace korvane::board
