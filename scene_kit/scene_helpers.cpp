/*
 * Two start-up helpers: one disables the blob shadows under a set of piece objects after a delay,
 * the other scales its object to the main camera's orthographic view.
 */
#include "scene_kit/scene_helpers.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace korvane::kit {

void hideOnStart::start() {
    callLater([this] { hideShadows(); }, sec);
}

void hideOnStart::hideShadows() {
    for (auto* piece : {Bishop, Knight, Rook, Queen, King, Pawn, o_Bishop, o_Knight, o_Rook,
                        o_Queen, o_King, o_Pawn}) {
        // Checked when the delay ends, since a piece may be gone by then.
        if (piece == nullptr || piece->destroyed()) {
            continue;
        }
        for (auto* shadow : piece->getComponentsInChildren<platform::BlobShadow>(true)) {
            shadow->setEnabled(false);
        }
    }
}

void scaleD::start() {
    const platform::Camera* camera = scene().mainCamera();
    if (camera == nullptr) {
        return;
    }
    const float s               = camera->orthographicSize;
    const platform::Vec2 canvas = engine().canvasSize();
    const float aspect          = canvas.x / canvas.y;
    // An orthographicSize of 5 on a 1600 by 800 canvas gives scale (2, 1, 1).
    gameObject().setLocalScale({2.0f * s * aspect / 10.0f, 1.0f, 2.0f * s / 10.0f});
}

}  // namespace korvane::kit
