#pragma once
// The privacy-policy consent panel: shown over the game panel until the player confirms
// it once ("PolicyNotShowed" 0). The policy page opens in the system browser.

#include "platform/component.h"

#include <string>

namespace platform {
class GameObject;
}

namespace korvane::menus {

// Where the privacy policy is published.
inline constexpr const char* PRIVACY_POLICY_URL = "https://korvane-chess.example.org/privacy";

class Policy : public platform::Component {
public:
    int polFirstTime                = 1;
    platform::GameObject* Cookie    = nullptr;
    platform::GameObject* GamePanel = nullptr;
    std::string policyUrl           = PRIVACY_POLICY_URL;

    void start() override;
    void update() override;
    void OpenLinkPP();
    void ConfirmPolicy();
};

}  // namespace korvane::menus
