/*
 * Switches between solid and flat pieces by toggling renderers on objects found by tag, so nothing
 * is created or destroyed. CallView drives a switch: it flips the mode, refreshes the lists, swaps
 * the renderers, then toggles the camera. Board and SHD_Controller are separate components that
 * share no state with it.
 */
#include "board_scene/view_mode.h"

#include "board_scene/scene_layout.h"
#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/orbit_camera.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace korvane::board {

namespace {

void setRenderersEnabled(platform::GameObject* object, bool on) {
    for (auto* mesh : object->getComponentsInChildren<platform::MeshRenderer>(true)) {
        mesh->setEnabled(on);
    }
    for (auto* sprite : object->getComponentsInChildren<platform::SpriteRenderer>(true)) {
        sprite->setEnabled(on);
    }
}

// Looks only at the object's own components, whereas setRenderersEnabled also reaches its
// children.
void setBlobShadowEnabled(platform::GameObject* object, bool on) {
    for (auto* shadow : object->getComponents<platform::BlobShadow>()) {
        shadow->setEnabled(on);
    }
}

}  // namespace

void ViewMode::_collect() {
    pieces3D = scene().findAllWithTag("piece");
    pieces2D = scene().findAllWithTag("2d");
}

void ViewMode::update() {
    _collect();
    if (!mode3D) {
        CallForMode2D();
    }
}

void ViewMode::_hideListed() {
    for (platform::GameObject* object : toHide) {
        setRenderersEnabled(object, false);
        if (object->tag() == "piece") {
            setBlobShadowEnabled(object, false);
        }
    }
}

void ViewMode::CallForMode2D() {
    if (mode3D) {
        return;
    }
    for (platform::GameObject* piece : pieces3D) {
        setBlobShadowEnabled(piece, false);
    }
    pieces3DTo2D();
    _hideListed();
}

void ViewMode::CallView() {
    // Ignores a call made while a switch is still running; cameraSwitch clears the flag.
    if (camInvoked) {
        return;
    }
    camInvoked = true;
    mode3D     = !mode3D;
    // The swap works on these lists, so they are refreshed first to include pieces added or
    // removed since the last collection.
    _collect();
    if (!mode3D) {
        if (icon) {
            icon->image = threeD;
        }
        setEnabled(false);
        pieces3DTo2D();
    } else {
        if (icon) {
            icon->image = twoD;
        }
        setEnabled(true);
        pieces2DTo3D();
    }
    cameraSwitch();
    // Must follow the swap, which turns on renderers for a whole list and would bring back objects
    // meant to stay hidden.
    _hideListed();
}

void ViewMode::pieces3DTo2D() {
    for (platform::GameObject* piece : pieces3D) {
        setRenderersEnabled(piece, false);
    }
    for (platform::GameObject* image : pieces2D) {
        setRenderersEnabled(image, true);
    }
}

void ViewMode::pieces2DTo3D() {
    for (platform::GameObject* image : pieces2D) {
        setRenderersEnabled(image, false);
    }
    for (platform::GameObject* piece : pieces3D) {
        setRenderersEnabled(piece, true);
    }
    scene().sendMessage("Script2", "CameraSwitchTP");
}

void ViewMode::cameraSwitch() {
    // Cleared before the camera check, so a scene without a main camera can still switch again
    // later.
    camInvoked               = false;
    platform::Camera* camera = scene().mainCamera();
    if (!camera) {
        return;
    }
    if (auto* orbit = camera->gameObject().getComponent<platform::OrbitCamera>()) {
        orbit->setEnabled(!orbit->enabled());
    }
    // Toggled rather than set from mode3D, so the projection and the mode must start out in step.
    camera->orthographic = !camera->orthographic;
    camera->gameObject().setRotation(platform::Quat::fromAxisAngle({1, 0, 0}, -90.0f));
    camera->gameObject().setPosition(TWO_D_CAMERA_POSITION);
}

void Board::start() {
    app().log("Board Created");
    tiles.clear();
    for (int i = 0; i < boardSize; ++i) {
        for (int j = 0; j < boardSize; ++j) {
            platform::GameObject* tile = scene().instantiate(Tile, &gameObject());
            // One failed tile ends the whole build, leaving the tiles made so far in the list.
            if (!tile) {
                return;
            }
            tile->setPosition({static_cast<float>(i), 0.0f, static_cast<float>(j)});
            // In a full grid, tile (i, j) sits at index i * boardSize + j: with size 8, (2, 3) is
            // tiles[19].
            tiles.push_back(tile);
        }
    }
}

void SHD_Controller::update() {
    // The list is replaced on each update, and its tag differs from the "2d" that ViewMode
    // collects.
    pieces2d = scene().findAllWithTag("piece2d");
}

}  // namespace korvane::board
