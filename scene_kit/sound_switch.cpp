/*
 * Drives two sound buttons from one stored flag, through a pair of shared helpers. Each frame
 * update() reads the flag, sets the listener volume and picture, and keeps the number read in
 * soundsEn. A switch writes only the preference, so its effect appears at the next update().
 */
#include "scene_kit/sound_switch.h"

#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"
#include "scene_kit/translation.h"

namespace korvane::kit {

namespace {

constexpr float kVolumeOn = 5.0f;

// Reads the stored sound flag, applies it to the listener and shows it on `target`.
int followSoundSetting(platform::Component& self,
                       platform::GameObject* target,
                       const std::string& soundOn,
                       const std::string& soundOff) {
    const int soundsEn = self.prefs().getInt(pref::SOUNDS);
    const bool on      = soundsEn == 1;
    self.audio().setListenerVolume(on ? kVolumeOn : 0.0f);
    if (target != nullptr) {
        const std::string& picture = on ? soundOn : soundOff;
        // An Image takes precedence; a Button is used only without one, and its text goes through
        // tr() while an image name does not.
        if (auto* image = target->getComponent<platform::Image>()) {
            image->image = picture;
        } else if (auto* button = target->getComponent<platform::Button>()) {
            button->label = tr(picture);
        }
    }
    return soundsEn;
}

void storeSwitchedSound(platform::Component& self, int lastRead) {
    // Works from the last value read, not the stored one: 1 becomes 0, anything else becomes 1,
    // and two switches between updates store the same value.
    self.prefs().setInt(pref::SOUNDS, lastRead == 1 ? 0 : 1);
}

}  // namespace

soundScr::soundScr() {
    addOperation("switchSound", [this] { switchSound(); });
}

void soundScr::update() {
    soundsEn = followSoundSetting(*this, &gameObject(), soundOn, soundOff);
}

void soundScr::switchSound() {
    storeSwitchedSound(*this, soundsEn);
}

soundInGame::soundInGame() {
    addOperation("switchSound", [this] { switchSound(); });
}

void soundInGame::start() {
    TwoPlayers = prefs().getInt(pref::TWO_PLAYERS, 0);
    sbEn       = prefs().getInt(pref::SB_BUT, 1);
    if (sbbut != nullptr) {
        // Decided once here, so a preference changed later does not show or hide the button until
        // start() runs again.
        sbbut->setActive(sbEn == 1 && TwoPlayers == 0);
    }
}

void soundInGame::update() {
    soundsEn = followSoundSetting(*this, icon, soundOn, soundOff);
}

void soundInGame::onTouchEnd() {
    switchSound();
}

void soundInGame::switchSound() {
    storeSwitchedSound(*this, soundsEn);
}

}  // namespace korvane::kit
