/*
 * Tests the way from a screen position to the object under it, and the cameras and draw lists
 * around it. A fixture loads a scene with one camera ten units up, looking straight down, and each
 * test adds box colliders or drawables to it. Rays are given directly or built by the camera from
 * pixels, and the nearest active collider answers. The later tests cover touch delivery, the orbit
 * camera's placement and input, and the contents of a RenderFrame.
 */
#include "platform/headless.h"
#include "platform/orbit_camera.h"
#include "platform/render.h"
#include "platform/render_data.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct PickFixture : ::testing::Test {
    TestHarness h;
    GameObject* cam = nullptr;
    // The scene builder runs during load, so `cam` is null until then and is valid in the test
    // bodies.
    void SetUp() override {
        h.registerScene("S", [this](Scene& s) {
            cam = &s.createObject("Main Camera");
            cam->setTag("MainCamera");
            cam->addComponent<Camera>();
            cam->setPosition({0, 10, 0});
            cam->setRotation(Quat::fromEuler(-90, 0, 0));  // straight down
        });
        h.load("S");
    }
    // Adds an object with a box collider centred on `at`; `size` is the full edge length, so the
    // default reaches 0.5 to each side.
    GameObject& box(const std::string& name, Vec3 at, Vec3 size = {1, 1, 1}) {
        auto& o = h.scene().createObject(name);
        o.setPosition(at);
        o.addComponent<BoxCollider>().size = size;
        return o;
    }
};

TEST_F(PickFixture, NearestEnabledColliderIsHit) {
    box("low", {0, 0, 0});
    auto& high = box("high", {0, 3, 0});
    auto hit   = h.scene().raycast({{0, 10, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &high);
    // The box at y = 3 has its top at 3 + 0.5 = 3.5, which is 10 - 3.5 = 6.5 below the ray's
    // origin.
    EXPECT_NEAR(hit->point.y, 3.5f, 1e-5);
    EXPECT_NEAR(hit->distance, 6.5f, 1e-5);
    high.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(h.scene().raycast({{0, 10, 0}, {0, -1, 0}})->object->name(), "low");
    high.getComponent<BoxCollider>()->setEnabled(true);
    // Switching off the whole object must hide its collider as well, even though the component
    // itself is enabled again.
    high.setActive(false);
    EXPECT_EQ(h.scene().raycast({{0, 10, 0}, {0, -1, 0}})->object->name(), "low");
    // The top of "low" is at y = 0.5, 9.5 away, beyond the limit of 5.
    EXPECT_FALSE(h.scene().raycast({{0, 10, 0}, {0, -1, 0}}, 5.0f));  // too short
    EXPECT_FALSE(h.scene().raycast({{5, 10, 0}, {0, -1, 0}}));
}

TEST_F(PickFixture, CollidersFollowRotationAndScaleOfTheirObject) {
    auto& parent = h.scene().createObject("holder");
    parent.setLocalScale({2, 2, 2});
    parent.setPosition({4, 0, 0});
    auto& tile = box("tile", {0, 0, 0}, {1, 0.1f, 1});
    tile.setParent(&parent);
    // Set after the parenting, so the tile sits exactly on the holder at x = 4 whatever setParent
    // does with the earlier position.
    tile.setLocalPosition({0, 0, 0});
    // Scaled by 2, the 1-wide tile covers x in [3, 5].
    EXPECT_TRUE(h.scene().raycast({{4.9f, 10, 0}, {0, -1, 0}}));
    EXPECT_FALSE(h.scene().raycast({{5.1f, 10, 0}, {0, -1, 0}}));
    auto hit = h.scene().raycast({{4, 10, 0}, {0, -1, 0}});
    // The tile is 0.1 thick, 0.2 after scaling, so its top lies half of that above y = 0.
    EXPECT_NEAR(hit->point.y, 0.1f, 1e-5);
}

TEST_F(PickFixture, ScreenRaysFromPerspectiveAndOrthographicCameras) {
    box("centre", {0, 0, 0});
    // The expected values fit a 1280 by 720 screen with y growing upwards: {640, 360} is its
    // centre and y = 720 its top edge.
    EXPECT_EQ(h.scene().raycastFromScreen({640, 360})->object->name(), "centre");
    EXPECT_FALSE(h.scene().raycastFromScreen({10, 10}));
    // Screen right is +x and screen up is -z for a camera looking down from above white.
    auto ray = h.scene().screenPointToRay({1280, 360});
    EXPECT_GT(ray->direction.x, 0);
    auto up = h.scene().screenPointToRay({640, 720});
    EXPECT_LT(up->direction.z, 0);
    auto& c            = *cam->getComponent<Camera>();
    c.orthographic     = true;
    // The size is half the visible height in world units, so the top edge of the screen lies at z
    // = -4.
    c.orthographicSize = 4;
    auto o             = c.screenPointToRay({640, 720});
    EXPECT_NEAR(o.origin.z, -4, 1e-4);
    EXPECT_NEAR(o.direction.y, -1, 1e-5);
    // The way back: the world point at the top edge must land on pixel row 720 again.
    auto back = c.worldToScreenPoint({0, 0, -4});
    EXPECT_NEAR(back->y, 720, 1e-2);
}

TEST_F(PickFixture, TapWorldTouchesTheObjectUnderIt) {
    struct Counter : Component {
        int touches = 0;
        void onTouchEnd() override { ++touches; }
    };
    auto& piece = box("piece", {-3.5f, 0, 3.5f});
    auto& c     = piece.addComponent<Counter>();
    // The tapped point is the top face of the box, 0.5 above its centre.
    EXPECT_TRUE(h.tapWorld({-3.5f, 0.5f, 3.5f}));
    EXPECT_EQ(c.touches, 1);
}

TEST_F(PickFixture, OrbitCameraSitsBehindTheChosenSide) {
    auto& orbit    = cam->addComponent<OrbitCamera>();
    orbit.pitch    = 45;
    orbit.distance = 10;
    h.step();
    // With the centre at the origin, distance 10 at a pitch of 45 degrees gives 10 * cos 45, about
    // 7.07, along z, so 5 leaves some margin.
    EXPECT_GT(cam->position().z, 5);  // at the front, +z
    Vec3 f = cam->forward();
    EXPECT_LT(f.z, 0);
    EXPECT_LT(f.y, 0);
    orbit.turnToBack();
    h.step();
    EXPECT_LT(cam->position().z, -5);
    orbit.setAcceptInput(false);
    Vec3 before = cam->position();
    // The same drag is made twice, first refused and then accepted, so the second result proves
    // that the gesture itself would have moved the camera.
    h.drag({600, 300}, {900, 300}, 5);
    EXPECT_NEAR((cam->position() - before).length(), 0, 1e-4);
    orbit.setAcceptInput(true);
    h.drag({600, 300}, {900, 300}, 5);
    EXPECT_GT((cam->position() - before).length(), 0.5f);
}

TEST_F(PickFixture, RenderFrameCollectsActiveDrawablesInOrder) {
    auto& piece                             = h.scene().createObject("piece");
    piece.addComponent<MeshRenderer>().mesh = "piece.queen";
    piece.addComponent<BlobShadow>();
    auto& hidden                             = h.scene().createObject("hidden");
    hidden.addComponent<MeshRenderer>().mesh = "cube";
    // The inactive object has a valid mesh, so only its state can keep it out of the list of one
    // mesh below.
    hidden.setActive(false);
    auto& panel = h.scene().createObject("panel");
    panel.addComponent<UiRect>();
    panel.addComponent<Image>();
    auto& label = h.scene().createObject("label", &panel);
    label.addComponent<UiRect>();
    label.addComponent<Text>().text                             = "Draw!";
    h.scene().createObject("sun").addComponent<Light>().shadows = ShadowMode::Soft;
    RenderFrame f                                               = buildRenderFrame(h.scene());
    ASSERT_TRUE(f.camera);
    ASSERT_EQ(f.meshes.size(), 1u);
    EXPECT_EQ(f.meshes[0].renderer->mesh, "piece.queen");
    EXPECT_EQ(f.shadows.size(), 1u);
    ASSERT_EQ(f.ui.size(), 2u);
    // The panel comes before its child, so the label is drawn over the panel's image.
    EXPECT_EQ(f.ui[0].kind, UiKind::Image);
    EXPECT_EQ(f.ui[1].kind, UiKind::Text);
    EXPECT_EQ(f.lights.size(), 1u);
}

}  // namespace
