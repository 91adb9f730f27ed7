/*
 * Chooses between the consent panel and the game panel from a stored flag, which reads as 1, not
 * yet confirmed, when nothing is stored. Confirming stores 0 and refreshes the field; in this
 * class the panels are switched in start.
 */
#include "menus/policy.h"

#include "menus/menu_pref_keys.h"
#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "scene_kit/pref_keys.h"

namespace korvane::menus {

void Policy::start() {
    polFirstTime      = prefs().getInt(korvane::pref::POLICY_NOT_SHOWED, 1);
    const bool asking = polFirstTime == 1;
    if (Cookie != nullptr) {
        Cookie->setActive(asking);
    }
    if (GamePanel != nullptr) {
        GamePanel->setActive(!asking);
    }
}

void Policy::update() {
    polFirstTime = prefs().getInt(korvane::pref::POLICY_NOT_SHOWED, 1);
}

void Policy::OpenLinkPP() {
    app().openUrl(policyUrl);
}

void Policy::ConfirmPolicy() {
    prefs().setInt(korvane::pref::POLICY_NOT_SHOWED, 0);
    polFirstTime = prefs().getInt(korvane::pref::POLICY_NOT_SHOWED, 1);
}

}  // namespace korvane::menus
