/*
 * Runs three scene switches that hold their state in different places. The shadow switch and the
 * camera lock each flip a flag of their own and apply it at once to the lights or the orbit
 * camera. The 2D/3D chooser instead writes a preference, and its per-frame update reads that back
 * and redraws the text and pictures, so a change stored elsewhere shows too.
 */
#include "scene_kit/scene_toggles.h"

#include "platform/game_object.h"
#include "platform/orbit_camera.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"
#include "scene_kit/translation.h"

namespace korvane::kit {

namespace {

void showPicture(platform::GameObject* object, const std::string& picture) {
    if (object != nullptr) {
        if (auto* image = object->getComponent<platform::Image>()) {
            image->image = picture;
        }
    }
}

void setShadows(platform::GameObject* object, platform::ShadowMode mode) {
    if (object != nullptr) {
        if (auto* light = object->getComponent<platform::Light>()) {
            light->shadows = mode;
        }
    }
}

void setAlpha(platform::GameObject* object, float alpha) {
    if (object != nullptr) {
        if (auto* image = object->getComponent<platform::Image>()) {
            image->color.a = alpha;
        }
    }
}

}  // namespace

shadowOpt::shadowOpt() {
    addOperation("switchShadows", [this] { onTouchEnd(); });
}

void shadowOpt::onTouchEnd() {
    // Shadows is true while the lights cast none: from the initial false, the first touch sets
    // None and shows lockOff.
    if (Shadows) {
        setShadows(Light1, platform::ShadowMode::Hard);
        setShadows(Light2, platform::ShadowMode::Hard);
        Shadows = false;
        showPicture(lockGUI, lockOn);
    } else {
        setShadows(Light1, platform::ShadowMode::None);
        setShadows(Light2, platform::ShadowMode::None);
        Shadows = true;
        showPicture(lockGUI, lockOff);
    }
}

CameraLocker::CameraLocker() {
    addOperation("CallLock", [this] { CallLock(); });
}

void CameraLocker::CallLock() {
    // Without an orbit camera the flag and picture still change; only the input setting is
    // skipped.
    auto* orbit =
        MainCamera != nullptr ? MainCamera->getComponent<platform::OrbitCamera>() : nullptr;
    if (CamLocked) {
        showPicture(lockGUI, lockOff);
        if (orbit != nullptr) {
            orbit->setAcceptInput(true);
        }
        CamLocked = false;
    } else {
        showPicture(lockGUI, lockOn);
        if (orbit != nullptr) {
            orbit->setAcceptInput(false);
        }
        CamLocked = true;
    }
}

colorChange::colorChange() {
    addTextOperation("AlphaChangeSelected", [this](const std::string& but) {
        // Only the exact texts "0" and "1" pass, so but[0] - '0' yields 0 or 1 and other text
        // stores nothing.
        if (but == "0" || but == "1") {
            AlphaChangeSelected(but[0] - '0');
        }
    });
}

void colorChange::update() {
    GameMode = prefs().getInt(pref::GAME_MODE);
    // GameMode already holds the odd value here, but the text and both pictures keep their last
    // look.
    if (GameMode != 0 && GameMode != 1) {
        return;
    }
    const bool flat = GameMode == 0;
    if (chMod != nullptr) {
        if (auto* text = chMod->getComponent<platform::Text>()) {
            text->text = flat ? tr("2D GAME MODE") : tr("3D GAME MODE");
        }
    }
    setAlpha(image0, flat ? 1.0f : 0.5f);
    setAlpha(image1, flat ? 0.5f : 1.0f);
}

// Only stores the choice; the next update() shows it, for example 1 dims image0 to 0.5 and makes
// image1 opaque.
void colorChange::AlphaChangeSelected(int but) {
    prefs().setInt(pref::GAME_MODE, but);
}

}  // namespace korvane::kit
