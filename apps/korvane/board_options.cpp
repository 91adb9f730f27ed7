#include "apps/korvane/board_options.h"

#include "platform/game_object.h"
#include "platform/orbit_camera.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/fps_counter.h"
#include "scene_kit/scene_toggles.h"
#include "scene_kit/translation.h"

namespace korvane::app {

namespace {

// Shows the lock only while the orbit camera runs: the flat view has no camera to lock.
class ShowWhileOrbiting : public platform::Component {
public:
    platform::GameObject* shown  = nullptr;
    platform::OrbitCamera* orbit = nullptr;

    void lateUpdate() override {
        const bool on = orbit != nullptr && orbit->enabled();
        if (shown != nullptr && shown->activeSelf() != on) {
            shown->setActive(on);
        }
    }
};

constexpr float lockSize = 56;
// Lower right corner, level with the row of game buttons and clear of the move list.
constexpr platform::Vec3 lockCentre{platform::CANVAS_WIDTH - 20 - lockSize / 2, 48, 0};

void addCameraLock(platform::Scene& scene) {
    platform::Camera* camera = scene.mainCamera();
    platform::OrbitCamera* orbit =
        camera != nullptr ? camera->gameObject().getComponent<platform::OrbitCamera>() : nullptr;
    if (orbit == nullptr) {
        return;
    }
    // Among the board's own controls, so the pause and dialog layers built after them
    // cover the lock as they cover every other control.
    platform::GameObject* controls = scene.findIncludingInactive("ingameUI");
    platform::GameObject& holder   = scene.createObject("CameraLockHolder", controls);
    platform::GameObject& button   = scene.createObject(CAMERA_LOCK_OBJECT, &holder);
    button.setPosition(lockCentre);
    button.addComponent<platform::UiRect>().size = {lockSize, lockSize};
    auto& look                                   = button.addComponent<platform::Button>();
    look.color                                   = {0.25f, 0.27f, 0.33f, 1};

    platform::GameObject& icon = scene.createObject(CAMERA_LOCK_ICON_OBJECT, &button);
    icon.setPosition(lockCentre);
    icon.addComponent<platform::UiRect>().size = {lockSize - 16, lockSize - 16};
    auto& picture                              = icon.addComponent<platform::Image>();
    picture.raycastTarget                      = false;

    // The icon alone does not say what it locks: a caption under it, in the margin.
    platform::GameObject& caption = scene.createObject(CAMERA_LOCK_LABEL_OBJECT, &button);
    caption.setPosition(lockCentre + platform::Vec3{0, -lockSize / 2 - 9, 0});
    caption.addComponent<platform::UiRect>().size = {lockSize + 30, 18};
    auto& captionText                             = caption.addComponent<platform::Text>();
    captionText.text                              = korvane::tr("Camera");
    captionText.fontSize                          = 14;
    captionText.color                             = {0.80f, 0.82f, 0.86f, 1};

    auto& locker      = button.addComponent<korvane::kit::CameraLocker>();
    locker.MainCamera = &camera->gameObject();
    locker.lockGUI    = &icon;
    locker.lockOn     = LOCK_CLOSED_IMAGE;
    locker.lockOff    = LOCK_OPEN_IMAGE;
    // The lock starts as the camera is: free to turn.
    locker.CamLocked = !orbit->acceptInput;
    picture.image    = locker.CamLocked ? LOCK_CLOSED_IMAGE : LOCK_OPEN_IMAGE;
    look.addOnClick([&locker] { locker.CallLock(); });

    auto& follow = holder.addComponent<ShowWhileOrbiting>();
    follow.shown = &button;
    follow.orbit = orbit;
}

}  // namespace

void addBoardOptions(platform::Scene& scene, const BoardOptions& options) {
    addCameraLock(scene);
    if (options.frameTimeOverlay) {
        scene.createObject(FRAME_TIME_OBJECT).addComponent<korvane::kit::FPSCounter>();
    }
}

platform::SceneBuilder withBoardOptions(platform::SceneBuilder build, BoardOptions options) {
    return [build = std::move(build), options](platform::Scene& scene) {
        build(scene);
        addBoardOptions(scene, options);
    };
}

}  // namespace korvane::app
