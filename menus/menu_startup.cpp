#include "menus/menu_startup.h"

#include "platform/app.h"
#include "platform/pref_keys.h"
#include "platform/prefs.h"

namespace korvane::menus {

void MenuStartup::start() {
    app().setNeverSleep(true);
    app().setTargetFrameRate(60);
    prefs().setInt(platform::pref::GAME_STATE, 0);
}

}  // namespace korvane::menus
