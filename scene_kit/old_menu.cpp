/*
 * Switches menu views by activating some panels and hiding others. Each handler sets all seven
 * panels, so the result does not depend on the view shown before.
 */
#include "scene_kit/old_menu.h"

#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "scene_kit/pref_keys.h"

namespace korvane::kit {

namespace {

// Panels left unset are skipped, so a scene may wire only some.
void show(platform::GameObject* object, bool on) {
    if (object != nullptr) {
        object->setActive(on);
    }
}

}  // namespace

void menuBB::onTouchEnd() {
    // Read at each touch, so a changed preference takes effect on the next opening.
    GameState         = prefs().getInt(pref::GAME_STATE);
    const bool inGame = GameState >= 2;
    show(playGUI, !inGame);
    show(newGame, inGame);
    show(resGame, inGame);
    show(optGUI, true);
    show(qGUI, true);
    show(menuGUI, false);
    show(menuBackB, false);
}

void Opt::onTouchEnd() {
    show(newGame, false);
    show(resGame, false);
    show(playGUI, false);
    show(optGUI, false);
    show(qGUI, false);
    show(menuGUI, true);
    show(menuBackB, true);
}

void QuitBut::onTouchEnd() {
    app().quit();
    app().log("Quit App");
}

}  // namespace korvane::kit
