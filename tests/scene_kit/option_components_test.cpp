// The small option components on the headless backend, each in a scene of its own.

#include "platform/app.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/headless.h"
#include "platform/orbit_camera.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/color_animations.h"
#include "scene_kit/fps_counter.h"
#include "scene_kit/mouse_orbit.h"
#include "scene_kit/old_menu.h"
#include "scene_kit/pref_keys.h"
#include "scene_kit/scene_helpers.h"
#include "scene_kit/scene_toggles.h"
#include "scene_kit/shadow_manager.h"
#include "scene_kit/sound_switch.h"

#include <gtest/gtest.h>

#include <functional>

namespace korvane::kit {
namespace {

// Builds tiny scenes by hand, loads them through a headless harness and checks the option
// components by what they leave in other components, in the stored preferences and in the log. The
// fixture owns the harness, so preferences written before run() are there when the scene loads.
// run() registers a builder, loads it and steps one frame; component pointers are fetched after
// that. The tests then act through touch handlers, messages or input, and step again where a
// component follows a value frame by frame.
class ComponentTest : public ::testing::Test {
protected:
    platform::TestHarness h;
    void run(const std::function<void(platform::Scene&)>& build) {
        h.registerScene("Test", build);
        h.load("Test");
        h.step();
    }
};

// A board of pieces tagged "piece", named after their type, with a shadow manager.
void buildPieces(platform::Scene& scene) {
    for (const char* type : {"WhitePawn", "BlackPawn", "WhiteKnight", "BlackKing"}) {
        auto& piece = scene.createObject(type);
        piece.setTag("piece");
        // Off the origin, so that comparing shadow and piece positions later tells a placed shadow
        // from one left at zero.
        piece.setPosition({1.5f, 0, -2.5f});
    }
    auto& light = scene.createObject("Light");
    light.addComponent<platform::Light>();
    scene.createObject("ChessBoard").addComponent<ShadowManager>().mainLight = &light;
}

TEST_F(ComponentTest, ShadowManagerGivesEachPieceAFlatShadowPawnsSmaller) {
    run(buildPieces);
    auto* manager = h.component<ShadowManager>("ChessBoard");
    // shadows is an optional around the list, so this has to stop the test before the lines below
    // dereference it.
    ASSERT_TRUE(manager->shadows.has_value());
    ASSERT_EQ(manager->shadows->size(), 4u);
    for (auto* piece : manager->pieces) {
        ASSERT_EQ(piece->children().size(), 1u);
        auto* shadow = piece->children()[0];
        EXPECT_EQ(shadow->tag(), "shadow");
        EXPECT_NE(shadow->getComponent<platform::BlobShadow>(), nullptr);
        // The size goes by the object's name: "WhitePawn" contains "Pawn" and expects 0.045,
        // "WhiteKnight" does not and expects 0.06.
        const bool pawn = piece->name().find("Pawn") != std::string::npos;
        EXPECT_FLOAT_EQ(shadow->localScale().x, pawn ? 0.045f : 0.06f) << piece->name();
        EXPECT_EQ(shadow->position(), piece->position());
    }
    // Rebuilding replaces the shadows instead of piling them up.
    manager->InitShadows();
    manager->InitShadows();
    EXPECT_EQ(manager->shadows->size(), 4u);
    // Counts the scene's objects as well as the manager's own list: loading and two rebuilds make
    // three rounds of four, so shadows dropped from the list but left in the scene would show up
    // as 12.
    EXPECT_EQ(h.scene().findAllWithTag("shadow").size(), 4u);
    manager->DestroyShadows();
    // No frame is stepped after DestroyShadows, so the shadows must be gone from tag searches at
    // once.
    EXPECT_TRUE(h.scene().findAllWithTag("shadow").empty());
}

TEST_F(ComponentTest, RealTimeShadowsLeaveTheBoardWithoutFlatShadows) {
    // Must be stored before run(), because the manager picks its kind of shadow while the scene
    // loads.
    h.prefs().setInt(korvane::pref::RTS, 1);
    run(buildPieces);
    auto* manager = h.component<ShadowManager>("ChessBoard");
    EXPECT_EQ(h.component<platform::Light>("Light")->shadows, platform::ShadowMode::Soft);
    manager->DestroyShadows();  // nothing was ever made
    manager->InitShadows();
    // The optional stays empty instead of holding an empty list, even after an explicit
    // InitShadows.
    EXPECT_FALSE(manager->shadows.has_value());
    EXPECT_TRUE(h.scene().findAllWithTag("shadow").empty());
}

void buildSoundButtons(platform::Scene& scene) {
    auto& menuButton = scene.createObject("MenuSound");
    menuButton.addComponent<platform::UiRect>();
    menuButton.addComponent<platform::Image>();
    auto& menuSound    = menuButton.addComponent<soundScr>();
    menuSound.soundOn  = "sound.on";
    menuSound.soundOff = "sound.off";

    auto& icon = scene.createObject("Icon");
    icon.addComponent<platform::UiRect>();
    icon.addComponent<platform::Image>();
    auto& takeBack  = scene.createObject("TakeBack");
    auto& inGame    = scene.createObject("GameSound").addComponent<soundInGame>();
    inGame.icon     = &icon;
    inGame.sbbut    = &takeBack;
    inGame.soundOn  = "sound.on";
    inGame.soundOff = "sound.off";
}

// No preference is stored before loading. The two buttons are not wired to each other; what they
// share is the SOUNDS key, so a switch made on one has to reach the other through it.
TEST_F(ComponentTest, SoundButtonsTreatAnAbsentKeyAsOffAndSwitchIt) {
    run(buildSoundButtons);
    EXPECT_EQ(h.component<platform::Image>("MenuSound")->image, "sound.off");
    EXPECT_EQ(h.component<platform::Image>("Icon")->image, "sound.off");
    EXPECT_FLOAT_EQ(h.engine().audio().listenerVolume(), 0.0f);
    // Neither TWO_PLAYERS nor SB_BUT is stored here, yet the button shows. A stored SB_BUT of 0
    // hides it in the next test, so an absent key must not be read as 0 in this case.
    EXPECT_TRUE(h.find("TakeBack")->activeSelf());

    h.component<soundInGame>("GameSound")->onTouchEnd();
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(h.prefs().getInt(korvane::pref::SOUNDS, -1), 1);
    // The touch went to GameSound alone; MenuSound catches up with the stored value when the next
    // frame runs.
    h.step();
    EXPECT_EQ(h.component<platform::Image>("MenuSound")->image, "sound.on");
    EXPECT_EQ(h.component<platform::Image>("Icon")->image, "sound.on");
    EXPECT_FLOAT_EQ(h.engine().audio().listenerVolume(), 5.0f);
    h.component<soundScr>("MenuSound")->switchSound();
    EXPECT_EQ(h.prefs().getInt(korvane::pref::SOUNDS, -1), 0);
}

TEST_F(ComponentTest, TakeBackButtonIsHiddenInTwoPlayerGamesAndWhenSwitchedOff) {
    struct Case {
        int twoPlayers, sbBut;
        bool shown;
    };
    // Both keys are rewritten for each case because the harness, and its preferences with it,
    // lives on across the repeated run() calls.
    for (const Case c : {Case{0, 1, true}, Case{1, 1, false}, Case{0, 0, false}}) {
        h.prefs().setInt(korvane::pref::TWO_PLAYERS, c.twoPlayers);
        h.prefs().setInt(korvane::pref::SB_BUT, c.sbBut);
        run(buildSoundButtons);
        // find() gives null for the hidden button, so the case is decided by the lookup and not by
        // activeSelf().
        EXPECT_EQ(h.find("TakeBack") != nullptr, c.shown) << c.twoPlayers << " " << c.sbBut;
    }
}

TEST_F(ComponentTest, ShadowSwitchFirstTouchTurnsShadowsOff) {
    run([](platform::Scene& scene) {
        auto& l1                                   = scene.createObject("L1");
        l1.addComponent<platform::Light>().shadows = platform::ShadowMode::Soft;
        auto& l2                                   = scene.createObject("L2");
        l2.addComponent<platform::Light>().shadows = platform::ShadowMode::Soft;
        auto& gui                                  = scene.createObject("Lock");
        gui.addComponent<platform::Image>();
        auto& opt   = scene.createObject("ShadowSwitch").addComponent<shadowOpt>();
        // The builders keep references and pointers to objects while creating further ones, which
        // relies on a scene object staying at its address.
        opt.Light1  = &l1;
        opt.Light2  = &l2;
        opt.lockGUI = &gui;
        opt.lockOn  = "lock.on";
        opt.lockOff = "lock.off";
    });
    auto* opt = h.component<shadowOpt>("ShadowSwitch");
    opt->onTouchEnd();
    EXPECT_EQ(h.component<platform::Light>("L1")->shadows, platform::ShadowMode::None);
    EXPECT_EQ(h.component<platform::Light>("L2")->shadows, platform::ShadowMode::None);
    EXPECT_EQ(h.component<platform::Image>("Lock")->image, "lock.off");
    opt->onTouchEnd();
    // The lights began as Soft but come back as Hard: the switch goes between None and Hard and
    // does not restore the earlier mode.
    EXPECT_EQ(h.component<platform::Light>("L1")->shadows, platform::ShadowMode::Hard);
    EXPECT_EQ(h.component<platform::Image>("Lock")->image, "lock.on");
}

TEST_F(ComponentTest, CameraLockTogglesOrbitInput) {
    run([](platform::Scene& scene) {
        auto& camera = scene.createObject("Main Camera");
        camera.addComponent<platform::Camera>();
        // Input starts switched off, so the first CallLock is the one that unlocks.
        camera.addComponent<platform::OrbitCamera>().setAcceptInput(false);
        auto& gui = scene.createObject("Lock");
        gui.addComponent<platform::Image>();
        auto& locker      = scene.createObject("Locker").addComponent<CameraLocker>();
        locker.MainCamera = &camera;
        locker.lockGUI    = &gui;
        locker.lockOn     = "lock.on";
        locker.lockOff    = "lock.off";
    });
    auto* locker = h.component<CameraLocker>("Locker");
    auto* orbit  = h.component<platform::OrbitCamera>("Main Camera");
    locker->CallLock();
    EXPECT_TRUE(orbit->acceptInput);
    EXPECT_FALSE(locker->CamLocked);
    EXPECT_EQ(h.component<platform::Image>("Lock")->image, "lock.off");
    // The same toggle by method name, as a message; the true result says that a component on the
    // object took it.
    EXPECT_TRUE(h.find("Locker")->sendMessage("CallLock"));
    EXPECT_FALSE(orbit->acceptInput);
    EXPECT_TRUE(locker->CamLocked);
    EXPECT_EQ(h.component<platform::Image>("Lock")->image, "lock.on");
}

TEST_F(ComponentTest, ViewChooserFollowsTheStoredModeAndKeepsItForOtherValues) {
    run([](platform::Scene& scene) {
        auto& i0 = scene.createObject("Image0");
        i0.addComponent<platform::Image>();
        auto& i1 = scene.createObject("Image1");
        i1.addComponent<platform::Image>();
        auto& label = scene.createObject("Mode");
        label.addComponent<platform::Text>();
        auto& chooser  = scene.createObject("Chooser").addComponent<colorChange>();
        chooser.image0 = &i0;
        chooser.image1 = &i1;
        chooser.chMod  = &label;
    });
    auto alpha = [&](const char* name) { return h.component<platform::Image>(name)->color.a; };
    EXPECT_EQ(h.component<platform::Text>("Mode")->text, "2D GAME MODE") << "absent reads as 0";
    // The argument travels as text: "1" has to be parsed and stored as the integer 1. The label
    // and the images follow on the next frame.
    h.find("Chooser")->sendMessage("AlphaChangeSelected", "1");
    EXPECT_EQ(h.prefs().getInt(korvane::pref::GAME_MODE, -1), 1);
    h.step();
    EXPECT_EQ(h.component<platform::Text>("Mode")->text, "3D GAME MODE");
    EXPECT_FLOAT_EQ(alpha("Image0"), 0.5f);
    EXPECT_FLOAT_EQ(alpha("Image1"), 1.0f);
    // 2 is neither mode, so the label and the half-transparent Image0 must stay as mode 1 left
    // them.
    h.prefs().setInt(korvane::pref::GAME_MODE, 2);
    h.step();
    EXPECT_EQ(h.component<platform::Text>("Mode")->text, "3D GAME MODE");
    EXPECT_FLOAT_EQ(alpha("Image0"), 0.5f);
}

void buildOldMenu(platform::Scene& scene) {
    OldMenuPanels panels;
    // Pointers to the struct's members, so one loop can fill them. slots and names run in the same
    // order, and the loop's 7 must match both; swapping entries in one array would wire panels
    // under wrong names.
    platform::GameObject** slots[] = {&panels.playGUI,  &panels.optGUI, &panels.newGame,
                                      &panels.resGame,  &panels.qGUI,   &panels.menuGUI,
                                      &panels.menuBackB};
    const char* names[]            = {"playGUI", "optGUI",  "newGame",  "resGame",
                                      "qGUI",    "menuGUI", "menuBackB"};
    for (int i = 0; i < 7; ++i) {
        *slots[i] = &scene.createObject(names[i]);
    }
    // The button components derive from OldMenuPanels. Casting to the base and assigning copies
    // just the panel pointers and leaves the rest of the component untouched.
    static_cast<OldMenuPanels&>(scene.createObject("MenuButton").addComponent<menuBB>()) = panels;
    static_cast<OldMenuPanels&>(scene.createObject("OptButton").addComponent<Opt>())     = panels;
    scene.createObject("QuitButton").addComponent<QuitBut>();
}

TEST_F(ComponentTest, OldMenuButtonsSwitchPanelsByGameState) {
    run(buildOldMenu);
    auto active = [&](const char* name) {
        // Panels are looked up even while hidden, since half of the checks are about inactive
        // ones.
        return h.scene().findIncludingInactive(name)->activeSelf();
    };
    h.component<Opt>("OptButton")->onTouchEnd();
    EXPECT_TRUE(active("menuGUI"));
    EXPECT_FALSE(active("playGUI"));
    h.component<menuBB>("MenuButton")->onTouchEnd();
    EXPECT_TRUE(active("playGUI"));
    EXPECT_FALSE(active("newGame"));
    EXPECT_TRUE(active("qGUI"));
    EXPECT_FALSE(active("menuBackB"));
    // Changed without a reload or a step, so the menu button must read the game state at the
    // moment it is touched.
    h.prefs().setInt(korvane::pref::GAME_STATE, 2);
    h.component<menuBB>("MenuButton")->onTouchEnd();
    EXPECT_FALSE(active("playGUI"));
    EXPECT_TRUE(active("newGame"));
    EXPECT_TRUE(active("resGame"));
    h.component<QuitBut>("QuitButton")->onTouchEnd();
    EXPECT_TRUE(h.quitRequested());
    // Guards back() below, which is undefined on an empty container.
    ASSERT_FALSE(h.records().logLines.empty());
    EXPECT_EQ(h.records().logLines.back(), "Quit App");
}

TEST_F(ComponentTest, FrameTimeOverlaySmoothsAndLabelsTheTopOfTheScreen) {
    run([](platform::Scene& scene) { scene.createObject("FPS").addComponent<FPSCounter>(); });
    // 200 frames of 1/60 s, a little over three seconds, give the smoothed frame time room to
    // settle: 1/60 s is 16.67 ms, shown as 16.7.
    h.step(200);
    auto* counter = h.component<FPSCounter>("FPS");
    EXPECT_NEAR(counter->deltaTime, 1.0f / 60.0f, 1e-4f);
    // The builder makes no such object; the counter creates its label itself.
    auto* label = h.scene().find("FPSLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getComponent<platform::Text>()->text, "16.7 ms (60 fps)");
    EXPECT_EQ(label->getComponent<platform::Text>()->fontSize, 28);
    const auto rect = label->getComponent<platform::UiRect>()->screenRect();
    // y grows upwards, so a rectangle at the top of the 1280 by 720 screen ends at y + h = 720.
    EXPECT_FLOAT_EQ(rect.y + rect.h, 720.0f);
    EXPECT_FLOAT_EQ(rect.w, 1280.0f);
    // A frame time of zero must give 0 fps and not a division by zero.
    EXPECT_EQ(FPSCounter::formatFrameTime(0.0f), "0.0 ms (0 fps)");
}

void buildOrbit(platform::Scene& scene) {
    auto& target = scene.createObject("Target");
    target.setPosition({1, 0, 2});
    auto& pivot  = scene.createObject("Pivot");
    auto& orbit  = scene.createObject("Camera").addComponent<MouseOrbit>();
    orbit.target = &target;
    orbit.pivot  = &pivot;
}

TEST_F(ComponentTest, OrbitCameraCommands) {
    run(buildOrbit);
    auto* orbit = h.component<MouseOrbit>("Camera");
    orbit->SetSimulateCamOffset("LEFT");
    orbit->SetSimulateCamOffset("LEFT");
    // Two steps to the left reach 360 and stay there without wrapping to 0; UP and RIGHT together
    // then take off 90.
    EXPECT_FLOAT_EQ(orbit->camOffsetFactor, 360.0f);
    orbit->SetSimulateCamOffset("UP");
    orbit->SetSimulateCamOffset("RIGHT");
    EXPECT_FLOAT_EQ(orbit->camOffsetFactor, 270.0f);
    h.find("Camera")->sendMessage("SetCamOffset", "not a number");
    // Text that is no number sets the offset to 0 and does not keep the earlier 270. Blanks around
    // a number, as in the next message, are accepted.
    EXPECT_FLOAT_EQ(orbit->camOffsetFactor, 0.0f);
    h.find("Camera")->sendMessage("SetCamOffset", " 45.5 ");
    EXPECT_FLOAT_EQ(orbit->camOffsetFactor, 45.5f);
    // Too large for a floating-point number; it has to end as 0, never as an infinite distance
    // that would spoil the camera's position.
    h.find("Camera")->sendMessage("SendTouch", "1e999");
    EXPECT_FLOAT_EQ(orbit->distance, 0.0f);
    h.find("Camera")->sendMessage("SendTouch", "42");
    EXPECT_FLOAT_EQ(orbit->distance, 42.0f);
}

TEST_F(ComponentTest, OrbitCameraCirclesTheTargetAndFreezesWhileSpaceIsHeld) {
    run(buildOrbit);
    // Ten seconds of frames let the camera settle at its distance before it is measured.
    h.step(600);
    auto& camera = *h.find("Camera");
    const platform::Vec3 target{1, 0, 2};
    // Yaw 180 puts the camera on white's side (+z), above the board, looking at the target.
    EXPECT_NEAR(platform::Vec3::distance(camera.position(), target), 50.0f, 0.01f);
    EXPECT_GT(camera.position().z, target.z);
    EXPECT_GT(camera.position().y, 0);
    const auto towards = (target - camera.position()).normalized();
    // Both vectors have length one, so a dot product of 1 means the camera looks straight at the
    // target.
    EXPECT_NEAR(camera.forward().dot(towards), 1.0f, 1e-3f);
    EXPECT_EQ(h.find("Pivot")->position(), target);

    h.pressKey(platform::Key::Space);
    h.step();
    // auto drops any reference, so this is a copy that later frames cannot change.
    const auto frozenAt = camera.position();
    h.scroll(3);
    h.step(5);
    auto* orbit = h.component<MouseOrbit>("Camera");
    EXPECT_FALSE(orbit->control);
    EXPECT_FLOAT_EQ(orbit->distance, 50.0f);
    EXPECT_EQ(camera.position(), frozenAt);
    h.releaseKey(platform::Key::Space);
    h.scroll(1);
    h.step(2);
    // Only the direction and the lower limit are checked, so the zoom speed can change without
    // breaking this test.
    EXPECT_LT(orbit->distance, 50.0f);
    EXPECT_GE(orbit->distance, orbit->minDistance);
}

TEST(ColorAnimations, PingPongAndGradient) {
    EXPECT_FLOAT_EQ(pingPong01(0.0), 0.0f);
    // A triangle wave of period 2: it equals its input up to 1 and then runs back, so 1.5 gives 2
    // - 1.5 = 0.5.
    EXPECT_FLOAT_EQ(pingPong01(0.25), 0.25f);
    EXPECT_FLOAT_EQ(pingPong01(1.5), 0.5f);
    EXPECT_FLOAT_EQ(pingPong01(2.0), 0.0f);
    ColorGradient g{{{0.0f, {0, 0, 0, 1}}, {0.5f, {1, 0, 0, 1}}, {1.0f, {1, 1, 0, 1}}}};
    // 0.25 lies halfway between the keys at 0 and 0.5, so red is half of 1. Past the last key the
    // last colour holds, and a gradient without keys gives a default colour.
    EXPECT_EQ(g.evaluate(0.25f), (platform::Color{0.5f, 0, 0, 1}));
    EXPECT_EQ(g.evaluate(0.75f), (platform::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(g.evaluate(2.0f), (platform::Color{1, 1, 0, 1}));
    EXPECT_EQ(ColorGradient{}.evaluate(0.5f), platform::Color{});
}

TEST_F(ComponentTest, ColourFadesBackAndForth) {
    run([](platform::Scene& scene) {
        auto& cube = scene.createObject("Cube");
        cube.addComponent<platform::MeshRenderer>();
        cube.addComponent<ColorLerpDrag>();
        auto& label = scene.createObject("Label");
        label.addComponent<platform::Text>();
        auto& blink    = label.addComponent<AlphaText>();
        blink.stColor  = {1, 1, 1, 1};
        blink.endColor = {1, 1, 1, 0};
    });
    // A reference to the live component, so each check reads the current colour.
    auto& colour = h.component<platform::MeshRenderer>("Cube")->color;
    h.stepSeconds(0.5f);
    EXPECT_NEAR(colour.r, 0.75f, 0.03f);
    h.stepSeconds(0.55f);  // past the first fade: it turns round
    EXPECT_NEAR(colour.r, 1.0f, 0.05f);
    // About 1.55 s in, red is back at the 0.75 it had after 0.5 s, this time on the way down.
    h.stepSeconds(0.5f);
    EXPECT_NEAR(colour.r, 0.75f, 0.05f);
    // The blink's phase is left open; its alpha just has to stay between the two end colours.
    const float alpha = h.component<platform::Text>("Label")->color.a;
    EXPECT_GE(alpha, 0.0f);
    EXPECT_LE(alpha, 1.0f);
}

TEST_F(ComponentTest, DisplayPiecesLoseTheirShadowsAfterTheWait) {
    run([](platform::Scene& scene) {
        auto& hider = scene.createObject("Hider").addComponent<hideOnStart>();
        auto& queen = scene.createObject("Queen");
        queen.addComponent<platform::BlobShadow>();
        hider.Queen = &queen;
        auto& pawn  = scene.createObject("o_Pawn");
        pawn.addComponent<platform::BlobShadow>();
        hider.o_Pawn = &pawn;
    });
    auto* queenShadow = h.component<platform::BlobShadow>("Queen");
    // The two checks enclose the wait: still on after about 13.5 s, off by about 14.5 s, with room
    // for rounding to whole frames.
    h.stepSeconds(13.5f);
    EXPECT_TRUE(queenShadow->enabled());
    h.stepSeconds(1.0f);
    // The shadow component is switched off and not removed, so the pointer fetched earlier still
    // works.
    EXPECT_FALSE(queenShadow->enabled());
    EXPECT_FALSE(h.component<platform::BlobShadow>("o_Pawn")->enabled());
}

TEST_F(ComponentTest, PlaneIsScaledToFillTheOrthographicView) {
    run([](platform::Scene& scene) {
        auto& camera = scene.createObject("Main Camera");
        // Nothing hands the camera to scaleD, so it has to find the camera in the scene itself.
        camera.setTag("MainCamera");
        auto& cam            = camera.addComponent<platform::Camera>();
        cam.orthographic     = true;
        cam.orthographicSize = 5;
        scene.createObject("Plane").addComponent<scaleD>();
    });
    const auto scale = h.find("Plane")->localScale();
    // The view is 2 * 5 = 10 units high and 10 * 1280 / 720 = 17.78 wide; divided by 10 that gives
    // an x scale of about 1.778.
    EXPECT_NEAR(scale.x, 2 * 5 * (1280.0f / 720.0f) / 10, 1e-5f);
    EXPECT_FLOAT_EQ(scale.y, 1.0f);
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
}

}  // namespace
}  // namespace korvane::kit
