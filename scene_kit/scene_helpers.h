#pragma once
// Two start-up helpers of the scenes: hideOnStart switches off the flat shadows of its
// twelve display pieces `sec` seconds after start; scaleD scales its plane so that a
// 10-unit plane fills the main camera's orthographic view.

#include "platform/component.h"

namespace platform {
class GameObject;
}

namespace korvane::kit {

class hideOnStart : public platform::Component {
public:
    platform::GameObject* Bishop   = nullptr;
    platform::GameObject* Knight   = nullptr;
    platform::GameObject* Rook     = nullptr;
    platform::GameObject* Queen    = nullptr;
    platform::GameObject* King     = nullptr;
    platform::GameObject* Pawn     = nullptr;
    platform::GameObject* o_Bishop = nullptr;
    platform::GameObject* o_Knight = nullptr;
    platform::GameObject* o_Rook   = nullptr;
    platform::GameObject* o_Queen  = nullptr;
    platform::GameObject* o_King   = nullptr;
    platform::GameObject* o_Pawn   = nullptr;
    float sec                      = 14.0f;

    void start() override;
    void hideShadows();
};

class scaleD : public platform::Component {
public:
    void start() override;
};

}  // namespace korvane::kit
