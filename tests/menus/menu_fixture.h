#pragma once
// A headless run of the menu scene with a stand-in board scene, and the screen checks the
// flow tests share.

#include "menus/animator_dot.h"
#include "menus/menu_layout.h"
#include "menus/menu_pref_keys.h"
#include "menus/menu_scene.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/headless.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::menus::testing {

// Where an element stands when it is on screen: one axis checked, the other free.
struct Spot {
    std::string name;
    char axis;  // 'x' or 'y'
    float value;
};

class MenuTest : public ::testing::Test {
protected:
    platform::TestHarness h;

    // Opens the menu as a returning user (consent given) unless told otherwise.
    // Without the stand-in board scene a load request leaves the menu in place.
    void open(bool consentGiven = true, bool withBoard = true) {
        if (consentGiven) {
            h.prefs().setInt(korvane::pref::POLICY_NOT_SHOWED, 0);
        }
        registerMenuScene(h.engine());
        if (withBoard) {
            h.registerScene("Chess_3D",
                            [](platform::Scene& scene) { scene.createObject("ChessBoard"); });
        }
        h.load("Menu_Free");
        h.step();
        settle();
    }

    AnimatorDot& menu() { return *h.component<AnimatorDot>("AnimatorDot"); }
    platform::GameObject& object(const std::string& name) {
        auto* found = h.scene().findIncludingInactive(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    std::string text(const std::string& name) {
        auto* label = h.component<platform::Text>(name);
        return label != nullptr ? label->text : "<no text>";
    }

    // Runs frames until every slide of a screen change is over.
    void settle() { h.stepSeconds(1.0f); }

    // Presses a visible button by its object name, as the scripted front-end does.
    void press(const std::string& name) {
        ASSERT_TRUE(h.tapObject(name)) << name << " is not on screen";
    }

    bool onCanvas(const std::string& name) {
        auto& o = object(name);
        if (!o.activeInHierarchy()) {
            return false;
        }
        auto* rect                  = o.getComponent<platform::UiRect>();
        const platform::Vec2 canvas = h.engine().canvasSize();
        return rect != nullptr && rect->screenRect().overlaps({0, 0, canvas.x, canvas.y});
    }

    // Exactly the listed moving elements are on screen, each where the screen puts it.
    void expectScreen(const std::vector<Spot>& visible) {
        static const char* movers[] = {"pve",     "pvp",      "qb",       "fb",       "ob",
                                       "bb",      "pb",       "fbg",      "newGame",  "lastGame",
                                       "aiLevel", "Settings", "p1Avatar", "p2Avatar", "mainTXT"};
        for (const char* name : movers) {
            bool listed = false;
            for (const auto& spot : visible) {
                listed = listed || spot.name == name;
            }
            if (!listed) {
                EXPECT_FALSE(onCanvas(name)) << name << " should be off screen";
            }
        }
        for (const auto& spot : visible) {
            EXPECT_TRUE(onCanvas(spot.name)) << spot.name << " should be on screen";
            const auto at = object(spot.name).position();
            EXPECT_NEAR(spot.axis == 'x' ? at.x : at.y, spot.value, 0.5f) << spot.name;
        }
        EXPECT_TRUE(menu().buttonsFree()) << "buttons locked after the change";
    }
};

// Screen layouts on the 1280x720 canvas: W/3 = 426, 2*(W/3) = 852, W/2 = 640, H/10 = 72,
// H/1.4 = 514.3.
inline const std::vector<Spot> kMainScreen     = {{"pve", 'x', 426}, {"pvp", 'x', 852},
                                                  {"qb", 'y', 72},   {"fb", 'y', 72},
                                                  {"ob", 'y', 72},   {"mainTXT", 'y', 514.29f}};
inline const std::vector<Spot> kContinueScreen = {
    {"pve", 'x', 640}, {"newGame", 'x', 412.9f}, {"lastGame", 'x', 864}, {"newGame", 'y', 250},
    {"bb", 'y', 72},   {"fb", 'y', 72},          {"ob", 'y', 72},        {"mainTXT", 'y', 514.29f}};
inline const std::vector<Spot> kAiScreen        = {{"aiLevel", 'x', 640},
                                                   {"bb", 'y', 72},
                                                   {"pb", 'y', 72},
                                                   {"ob", 'y', 72},
                                                   {"mainTXT", 'y', 514.29f}};
inline const std::vector<Spot> kTwoPlayerScreen = {
    {"p1Avatar", 'x', 426}, {"p2Avatar", 'x', 852}, {"bb", 'y', 72},
    {"pb", 'y', 72},        {"ob", 'y', 72},        {"mainTXT", 'y', 514.29f}};
inline const std::vector<Spot> kOptionsScreen = {{"Settings", 'x', 640},
                                                 {"bb", 'y', 72},
                                                 {"fbg", 'y', 72},
                                                 {"fb", 'y', 72},
                                                 {"mainTXT", 'y', 514.29f}};

// The same screens for any arrangement, from the spots its layout gives (on a canvas
// where the stage is neither scaled nor moved, as on an upright 9:16 phone).
inline std::vector<Spot> screenAt(MenuScreen screen, const MenuSpots& s) {
    if (screen == MenuScreen::Main) {
        return {{"pve", 'x', s.modeLeftX}, {"pvp", 'x', s.modeRightX}, {"qb", 'y', s.rowY},
                {"fb", 'y', s.rowY},       {"ob", 'y', s.rowY},        {"mainTXT", 'y', s.titleY}};
    }
    if (screen == MenuScreen::ContinueOrNew) {
        return {{"pve", 'x', s.centreX},       {"newGame", 'x', s.newGame.x},
                {"newGame", 'y', s.newGame.y}, {"lastGame", 'x', s.lastGame.x},
                {"bb", 'y', s.rowY},           {"fb", 'y', s.rowY},
                {"ob", 'y', s.rowY},           {"mainTXT", 'y', s.titleY}};
    }
    if (screen == MenuScreen::Computer) {
        return {{"aiLevel", 'x', s.centreX},
                {"bb", 'y', s.rowY},
                {"pb", 'y', s.playY},
                {"ob", 'y', s.rowY},
                {"mainTXT", 'y', s.titleY}};
    }
    if (screen == MenuScreen::TwoPlayers) {
        return {{"p1Avatar", 'x', s.player1X}, {"p2Avatar", 'x', s.player2X},
                {"bb", 'y', s.rowY},           {"pb", 'y', s.playY},
                {"ob", 'y', s.rowY},           {"mainTXT", 'y', s.titleY}};
    }
    return {{"Settings", 'x', s.centreX},
            {"bb", 'y', s.rowY},
            {"fbg", 'y', s.noteY},
            {"fb", 'y', s.rowY},
            {"mainTXT", 'y', s.titleY}};
}

}  // namespace korvane::menus::testing
