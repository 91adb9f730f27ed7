#include "menus/policy.h"

#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/pref_keys.h"
#include "platform/prefs.h"

namespace korvane::menus {

Policy::Policy() {
    addOperation("OpenLinkPP", [this] { OpenLinkPP(); });
    addOperation("ConfirmPolicy", [this] { ConfirmPolicy(); });
}

void Policy::start() {
    polFirstTime      = prefs().getInt(platform::pref::POLICY_NOT_SHOWED, 1);
    const bool asking = polFirstTime == 1;
    if (Cookie != nullptr) {
        Cookie->setActive(asking);
    }
    if (GamePanel != nullptr) {
        GamePanel->setActive(!asking);
    }
}

void Policy::update() {
    polFirstTime = prefs().getInt(platform::pref::POLICY_NOT_SHOWED, 1);
}

void Policy::OpenLinkPP() {
    app().openUrl(policyUrl);
}

void Policy::ConfirmPolicy() {
    prefs().setInt(platform::pref::POLICY_NOT_SHOWED, 0);
    polFirstTime = prefs().getInt(platform::pref::POLICY_NOT_SHOWED, 1);
}

}  // namespace korvane::menus
