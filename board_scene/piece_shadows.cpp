/*
 * Chooses between two kinds of shadow by the stored setting: start either switches the light to
 * soft shadows or hands over to InitShadows. The flat shadows are components on the pieces
 * themselves and no list of them is kept, so removing and counting them means walking the whole
 * scene.
 */
#include "board_scene/piece_shadows.h"

#include "board_scene/chess_piece_script.h"
#include "platform/game_object.h"
#include "platform/pref_keys.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace korvane::board {

namespace {
constexpr float PIECE_SHADOW_SIZE = 0.8f;
constexpr float PAWN_SHADOW_SIZE  = 0.55f;
}  // namespace

void PieceShadows::start() {
    if (prefs().getInt(platform::pref::RTS, 0) != 0) {
        if (auto* light = scene().findComponent<platform::Light>()) {
            light->shadows = platform::ShadowMode::Soft;
        }
        return;
    }
    InitShadows();
}

void PieceShadows::InitShadows() {
    // Checked here as well as in start, since the method is public and can be called directly.
    if (prefs().getInt(platform::pref::RTS, 0) != 0) {
        return;
    }
    // Removing the old ones first keeps a repeated call from giving a piece two shadows.
    DestroyShadows();
    for (platform::GameObject* piece : scene().findAllWithTag("piece")) {
        auto& shadow = piece->addComponent<platform::BlobShadow>();
        shadow.size  = PIECE_SHADOW_SIZE;
        if (auto* view = piece->getComponent<cgChessPieceScript>()) {
            const int kind = static_cast<int>(view->type);
            // The sign tells the sides apart, so both values are pawns. An object without a piece
            // script keeps the larger size.
            if (kind == 1 || kind == -1) {
                shadow.size = PAWN_SHADOW_SIZE;
            }
        }
    }
}

void PieceShadows::DestroyShadows() {
    scene().forEachObject([](platform::GameObject& object) {
        for (auto* shadow : object.getComponents<platform::BlobShadow>()) {
            object.removeComponent(shadow);
        }
    });
}

int PieceShadows::shadowCount() const {
    int count = 0;
    scene().forEachObject([&count](platform::GameObject& object) {
        count += static_cast<int>(object.getComponents<platform::BlobShadow>().size());
    });
    return count;
}

}  // namespace korvane::board
