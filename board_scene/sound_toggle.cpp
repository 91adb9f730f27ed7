/*
 * A press only writes the stored flag; a later update reads it back and sets volume and label.
 */
#include "board_scene/sound_toggle.h"

#include "platform/audio.h"
#include "platform/pref_keys.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace korvane::board {

void SoundToggle::update() {
    soundsEn      = prefs().getInt(platform::pref::SOUNDS);
    const bool on = soundsEn == 1;
    audio().setListenerVolume(on ? VOLUME_ON : 0.0f);
    if (button) {
        button->label = on ? "Sound on" : "Sound off";
    }
}

void SoundToggle::switchSound() {
    // Any value but 1 reads as off, so it becomes 1.
    prefs().setInt(platform::pref::SOUNDS, soundsEn == 1 ? 0 : 1);
}

}  // namespace korvane::board
