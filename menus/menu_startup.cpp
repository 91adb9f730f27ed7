/*
 * Applies settings once, when the component starts: two go to the app, one to stored preferences.
 */
#include "menus/menu_startup.h"

#include "platform/app.h"
#include "platform/prefs.h"
#include "scene_kit/pref_keys.h"

namespace korvane::menus {

void MenuStartup::start() {
    app().setNeverSleep(true);
    app().setTargetFrameRate(60);
    prefs().setInt(korvane::pref::GAME_STATE, 0);
}

}  // namespace korvane::menus
