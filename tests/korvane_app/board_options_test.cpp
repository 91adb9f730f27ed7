/*
 * Runs the chess scene with the board options wrapped around it and checks the camera lock, its
 * picture and the optional frame-time overlay. Each test builds its own board, acts through taps,
 * keys or the orbit component, and steps frames before it reads the result. The orbit camera's
 * acceptInput flag and the lock picture are read together, because they have to change together.
 */
#include "apps/korvane/board_options.h"
#include "board_scene/chess_scene.h"
#include "platform/headless.h"
#include "platform/orbit_camera.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

using namespace korvane::app;

namespace {

struct WrappedBoard {
    platform::TestHarness h;
    explicit WrappedBoard(BoardOptions options = {}) {
        // The options wrap the scene's builder, so they have to be given before the scene is
        // loaded.
        h.registerScene(korvane::board::CHESS_SCENE_NAME,
                        withBoardOptions(korvane::board::buildChessScene, options));
        h.load(korvane::board::CHESS_SCENE_NAME);
        h.step(3);
    }
    platform::OrbitCamera* orbit() {
        return h.engine().scene()->findComponent<platform::OrbitCamera>();
    }
    std::string lockPicture() {
        auto* icon = h.find(CAMERA_LOCK_ICON_OBJECT);
        return icon ? icon->getComponent<platform::Image>()->image : "<none>";
    }
};

}  // namespace

TEST(BoardOptions, TheLockButtonTurnsTheOrbitCameraInputOffAndOn) {
    WrappedBoard b;
    ASSERT_NE(b.orbit(), nullptr);
    ASSERT_NE(b.h.engine().scene()->findVisibleButton(CAMERA_LOCK_OBJECT), nullptr);
    EXPECT_TRUE(b.orbit()->acceptInput);
    EXPECT_EQ(b.lockPicture(), LOCK_OPEN_IMAGE);
    // The icon is named by a caption under it, inside the canvas.
    auto* caption = b.h.component<platform::Text>(CAMERA_LOCK_LABEL_OBJECT);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "Camera");
    EXPECT_GE(caption->screenRect().y, 0);

    b.h.tapObject(CAMERA_LOCK_OBJECT);
    EXPECT_FALSE(b.orbit()->acceptInput);
    EXPECT_EQ(b.lockPicture(), LOCK_CLOSED_IMAGE);

    b.h.tapObject(CAMERA_LOCK_OBJECT);
    EXPECT_TRUE(b.orbit()->acceptInput);
    EXPECT_EQ(b.lockPicture(), LOCK_OPEN_IMAGE);
}

TEST(BoardOptions, TheLockHidesWhileTheCameraDoesNotOrbitAndTheOverlayNeedsAsking) {
    WrappedBoard b;
    EXPECT_EQ(b.h.find(FRAME_TIME_OBJECT), nullptr);
    b.orbit()->setEnabled(false);  // the flat view
    // The button follows the camera's state only once a frame has run, so a step is needed after
    // each change.
    b.h.step();
    EXPECT_EQ(b.h.engine().scene()->findVisibleButton(CAMERA_LOCK_OBJECT), nullptr);
    b.orbit()->setEnabled(true);
    b.h.step();
    EXPECT_NE(b.h.engine().scene()->findVisibleButton(CAMERA_LOCK_OBJECT), nullptr);

    WrappedBoard withStats(BoardOptions{true});
    auto* overlay = withStats.h.find("FPSLabel");
    ASSERT_NE(overlay, nullptr);
    EXPECT_NE(overlay->getComponent<platform::Text>()->text.find(" ms ("), std::string::npos);
}

TEST(BoardOptions, ThePausePanelCoversTheLockAsItCoversTheOtherControls) {
    WrappedBoard b;
    auto* lock = b.h.find(CAMERA_LOCK_OBJECT);
    ASSERT_NE(lock, nullptr);
    // The centre is kept before the panel opens, so the later tap lands on the lock's own spot.
    const platform::Vec3 centre = lock->position();
    b.h.tapKey(platform::Key::Escape);
    b.h.step(30);
    ASSERT_NE(b.h.find("PausePanel"), nullptr);
    // The tap goes to a screen point rather than to a named object, which lets the panel over that
    // point take it.
    b.h.tap({centre.x, centre.y});
    b.h.step(3);
    EXPECT_TRUE(b.orbit()->acceptInput) << "a tap on the dimmed board reached the lock";
    EXPECT_EQ(b.lockPicture(), LOCK_OPEN_IMAGE);
}
