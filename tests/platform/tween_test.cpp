/*
 * Checks the easing curves and the slides that move or scale an object over time. The fixture
 * makes one object to move and one component whose named operations count completions; a test
 * starts a tween with options from opts, runs frames, then checks position, scale and counters. A
 * coarse fixed step turns durations into small frame counts, which the expected values depend on.
 */
#include "platform/headless.h"
#include "platform/tween.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Completions are found by operation name, so each counter tells which tween finished.
class Menu : public Component {
public:
    int enabled = 0, other = 0;
    void awake() override {
        addOperation("enableButs", [this] { ++enabled; });
        addOperation("other", [this] { ++other; });
    }
};

struct TweenFixture : ::testing::Test {
    TestHarness h;
    GameObject* obj = nullptr;
    Menu* menu      = nullptr;
    void SetUp() override {
        // With 0.05 s a frame, a 0.5 s tween takes ten frames and a 0.1 s tween two.
        h.fixedStep = 0.05f;
        h.registerScene("S", [this](Scene& s) {
            obj  = &s.createObject("panel");
            menu = &s.createObject("menu").addComponent<Menu>();
        });
        h.load("S");
    }
    Tweens& tw() { return h.scene().tweens(); }
    TweenOptions opts(float time, Ease e = Ease::Linear, std::string completion = {}) {
        TweenOptions o;
        o.time             = time;
        o.ease             = e;
        // Set for every tween made here, even those given no completion name.
        o.completionTarget = menu;
        o.completion       = std::move(completion);
        return o;
    }
};

TEST(Easing, CurvesHitTheirEndsAndMiddle) {
    EXPECT_FLOAT_EQ(applyEase(Ease::Linear, 0.25f), 0.25f);
    EXPECT_NEAR(applyEase(Ease::InOutSine, 0.5f), 0.5f, 1e-6);
    // The curve is (1 - cos(pi t)) / 2; at 0.25 that is (1 - 0.7071) / 2 = 0.14645.
    EXPECT_NEAR(applyEase(Ease::InOutSine, 0.25f), 0.1464466f, 1e-5);
    EXPECT_FLOAT_EQ(applyEase(Ease::InOutSine, 1.0f), 1.0f);
    // Times past the end are held at 1, so a late frame cannot overshoot.
    EXPECT_FLOAT_EQ(applyEase(Ease::InOutSine, 2.0f), 1.0f);
}

TEST_F(TweenFixture, MoveXReachesTargetThenCallsCompletionByName) {
    obj->setLocalPosition({0, 7, 0});
    tw().moveX(*obj, 100, opts(0.5f, Ease::Linear, "enableButs"));
    h.step(5);  // made between frames: the next frame already moves it
    EXPECT_NEAR(obj->position().x, 50, 1e-3);
    EXPECT_EQ(obj->position().y, 7);  // other axes untouched
    h.step(5);
    // Compared exactly: the last frame must set the target itself rather than a computed value
    // near it.
    EXPECT_EQ(obj->position().x, 100);
    EXPECT_EQ(menu->enabled, 1);
    h.step(5);
    EXPECT_EQ(menu->enabled, 1);
}

TEST_F(TweenFixture, UnknownCompletionNameDoesNothing) {
    // Menu has no operation of this name; the slide still reaches its end and nothing is called.
    tw().moveY(*obj, 10, opts(0.1f, Ease::Linear, "oncomplete"));
    h.step(5);
    EXPECT_EQ(obj->position().y, 10);
    EXPECT_EQ(menu->enabled + menu->other, 0);
}

TEST_F(TweenFixture, NewSlideReplacesRunningOneWhoseCompletionNeverRuns) {
    tw().moveX(*obj, 100, opts(0.5f, Ease::InOutSine, "enableButs"));
    h.step(3);
    tw().moveY(*obj, 50, opts(0.5f, Ease::InOutSine, "other"));  // another axis still replaces
    h.step(20);
    EXPECT_EQ(menu->enabled, 0);
    EXPECT_EQ(menu->other, 1);
    EXPECT_EQ(obj->position().y, 50);
    // x stops where the replaced slide left it after three frames.
    EXPECT_LT(obj->position().x, 100);
}

TEST_F(TweenFixture, IdenticalSlideIsDroppedAndTheRunningOneCompletes) {
    TweenId first = tw().moveXY(*obj, 10, 20, opts(0.5f, Ease::InOutSine, "enableButs"));
    h.step(4);
    TweenId again = tw().moveXY(*obj, 10, 20, opts(0.5f, Ease::InOutSine, "enableButs"));
    // Zero is the answer for a slide that was not started.
    EXPECT_EQ(again, 0u);
    EXPECT_TRUE(tw().isRunning(first));
    // Four frames and seven make 0.55 s, past the first slide's end; a restarted one would have
    // run until frame 14.
    h.step(7);  // 0.5 s after the first began, not after the second
    EXPECT_EQ(menu->enabled, 1);
    EXPECT_EQ(obj->position().x, 10);
}

TEST_F(TweenFixture, DelayHoldsTheStartAndScaleIsItsOwnChannel) {
    TweenOptions o = opts(0.5f);
    o.delay        = 1.5f;
    tw().scaleTo(*obj, {0, 0, 0}, o);
    // Started after the scaling but does not replace it, since moves and scales are tracked apart.
    tw().moveX(*obj, 5, opts(0.1f));
    h.step(20);
    EXPECT_EQ(obj->localScale().x, 1);
    EXPECT_EQ(obj->position().x, 5);
    // The delay takes 30 frames and the scaling 10. Frame 20 falls within the delay and frame 45
    // after the end.
    h.step(25);
    EXPECT_EQ(obj->localScale().x, 0);
}

TEST_F(TweenFixture, CompletionMayStartTheNextSlide) {
    TweenOptions o = opts(0.1f);
    // Starts a move on the same object from within the completion of the previous one, so the
    // tween list must bear additions while it is being worked through.
    o.onComplete   = [&] { tw().moveX(*obj, 0, opts(0.1f, Ease::Linear, "other")); };
    tw().moveX(*obj, 10, o);
    h.step(10);
    EXPECT_EQ(obj->position().x, 0);
    EXPECT_EQ(menu->other, 1);
}

TEST_F(TweenFixture, DestroyedObjectOrTargetDropsTheTween) {
    tw().moveX(*obj, 10, opts(0.2f, Ease::Linear, "enableButs"));
    h.step(2);
    // The moved object lives on, but with its completion target gone the operation must not be
    // called.
    h.scene().destroyNow(&menu->gameObject());
    h.step(10);
    EXPECT_EQ(menu->enabled, 0);
    tw().moveX(*obj, 20, opts(0.2f));
    // This destruction waits for the frame end, so frames must run before the count is read.
    h.scene().destroy(obj);
    h.step(10);
    EXPECT_EQ(tw().runningCount(), 0u);
}

}  // namespace
