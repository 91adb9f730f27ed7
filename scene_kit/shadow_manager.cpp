/*
 * Builds and clears the flat shadows of the pieces. A rebuild removes the old set, instantiates
 * the template under each object tagged "piece", then collects the results by their tag into the
 * list that DestroyShadows and shadowCount work on. With the stored real-time option on, start
 * sets the main light to soft shadows instead and InitShadows returns early.
 */
#include "scene_kit/shadow_manager.h"

#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "scene_kit/pref_keys.h"

#include <algorithm>

namespace korvane::kit {

namespace {

constexpr float kTemplateScale = 0.06f;
constexpr float kPawnScale     = 0.045f;

// An absent key counts as off and any non-zero number as on.
bool realTimeShadows(const platform::Component& self) {
    return self.prefs().getInt(pref::RTS, 0) != 0;
}

}  // namespace

ShadowManager::ShadowManager() {
    shadowPref    = shadowTemplate(0.9f);
    pieceTypeName = [](const platform::GameObject& piece) { return piece.name(); };
    addOperation("InitShadows", [this] { InitShadows(); });
    addOperation("DestroyShadows", [this] { DestroyShadows(); });
}

// The width is captured by value, so the prefab can outlive this call. For 0.9 the size is 0.9 /
// 0.06 = 15; at a pawn's scale of 0.045 that draws 15 * 0.045 = 0.675 wide.
platform::Prefab ShadowManager::shadowTemplate(float unitsAcross) {
    return [unitsAcross](platform::Scene& scene,
                         platform::GameObject* parent) -> platform::GameObject& {
        auto& shadow = scene.createObject("Shadow", parent);
        shadow.setTag("shadow");
        shadow.setLocalScale({kTemplateScale, kTemplateScale, kTemplateScale});
        // The drawn size scales with the object.
        shadow.addComponent<platform::BlobShadow>().size = unitsAcross / kTemplateScale;
        return shadow;
    };
}

void ShadowManager::start() {
    if (realTimeShadows(*this)) {
        if (mainLight != nullptr) {
            if (auto* light = mainLight->getComponent<platform::Light>()) {
                light->shadows = platform::ShadowMode::Soft;
            }
        }
        return;
    }
    InitShadows();
}

void ShadowManager::InitShadows() {
    if (realTimeShadows(*this)) {
        return;
    }
    // This must come before the tag search below, which would otherwise collect the old shadows
    // too.
    DestroyShadows();
    pieces = scene().findAllWithTag("piece");
    for (auto* piece : pieces) {
        platform::GameObject* shadow = scene().instantiate(shadowPref, piece);
        if (shadow == nullptr) {
            continue;
        }
        shadow->setPosition(piece->position());
        shadow->setRotation(platform::Quat::identity());
        // The match may be anywhere in the name, so "WhitePawn" and "BlackPawn" both count. With
        // no name function set, the template's scale stays.
        if (pieceTypeName && pieceTypeName(*piece).find("Pawn") != std::string::npos) {
            shadow->setLocalScale({kPawnScale, kPawnScale, kPawnScale});
        }
    }
    // Collecting by tag means that a template without the "shadow" tag makes objects that
    // DestroyShadows never sees.
    shadows = scene().findAllWithTag("shadow");
}

// The old shadows go at once, so that a rebuild in the same frame finds only the new ones.
void ShadowManager::DestroyShadows() {
    if (!shadows) {
        return;
    }
    for (auto* shadow : *shadows) {
        if (shadow != nullptr && !shadow->destroyed()) {
            scene().destroyNow(shadow);
        }
    }
    // The list stays present but empty, so a second call does nothing and shadowCount gives 0.
    shadows->clear();
}

int ShadowManager::shadowCount() const {
    if (!shadows) {
        return 0;
    }
    return static_cast<int>(std::count_if(shadows->begin(), shadows->end(), [](auto* shadow) {
        return shadow != nullptr && !shadow->destroyed();
    }));
}

}  // namespace korvane::kit
