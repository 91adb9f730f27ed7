/*
 * Drives the platform services through the headless harness and checks what they record. The
 * fixture loads an empty scene before each of its tests, which then add objects, send input and
 * run frames with step() or with the tap and click helpers. Results are read back from the
 * engine's services, from records() and from counters in small components. The random, clock and
 * quit tests at the end do without the fixture.
 */
#include "platform/clock_text.h"
#include "platform/headless.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <regex>

using namespace platform;

namespace {

struct ServicesFixture : ::testing::Test {
    TestHarness h;
    void SetUp() override {
        h.registerScene("S", [](Scene&) {});
        h.load("S");
    }
};

// Each record keeps the volume in force when the sound was started: "check" plays before the
// change and keeps 1, "click" plays after it and gets 0.
TEST_F(ServicesFixture, SoundsAreRecordedWithTheListenerVolume) {
    auto& o   = h.scene().createObject("CheckSound");
    auto& src = o.addComponent<SoundSource>();
    src.clip  = "check";
    src.play();
    h.engine().audio().setListenerVolume(0);
    src.playOneShot("click");
    SoundSource& silent = h.scene().createObject("none").addComponent<SoundSource>();
    silent.play();  // no clip: nothing
    auto& s = h.records().sounds;
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].clip, "check");
    EXPECT_EQ(s[0].objectName, "CheckSound");
    EXPECT_EQ(s[0].listenerVolume, 1);
    EXPECT_EQ(s[1].clip, "click");
    EXPECT_EQ(s[1].listenerVolume, 0);
}

// F11 switches full screen in any scene; the headless backend keeps the request as a flag.
TEST_F(ServicesFixture, F11SwitchesFullScreenAndTheSecondButtonIsSeen) {
    Application& app = h.engine().app();
    EXPECT_FALSE(app.fullScreen());
    h.tapKey(Key::F11);
    EXPECT_TRUE(app.fullScreen());
    EXPECT_TRUE(h.backend().fullScreen);
    h.tapKey(Key::F11);
    EXPECT_FALSE(app.fullScreen());
    h.rightClick({40, 50});
    EXPECT_TRUE(h.engine().input().secondaryDown());
    EXPECT_FALSE(h.engine().input().pointerDown());
    // The second button counts as down only for the frame of the click, so one more frame clears
    // it.
    h.step();
    EXPECT_FALSE(h.engine().input().secondaryDown());
}

TEST_F(ServicesFixture, OnlyWebLinksAreOpened) {
    Application& app = h.engine().app();
    EXPECT_TRUE(app.openUrl("https://example.org/rate"));
    EXPECT_FALSE(app.openUrl("file:///etc/passwd"));
    EXPECT_FALSE(app.openUrl("https://x.org/; rm -rf ~"));
    EXPECT_FALSE(app.openUrl("javascript:alert(1)"));
    EXPECT_EQ(h.records().linksOpened, std::vector<std::string>{"https://example.org/rate"});
}

TEST_F(ServicesFixture, ApplicationSettingsQuitAndResources) {
    Application& app = h.engine().app();
    app.setNeverSleep(true);
    app.setTargetFrameRate(60);
    EXPECT_TRUE(app.neverSleep());
    EXPECT_EQ(app.targetFrameRate(), 60);
    EXPECT_FALSE(app.version().empty());
    app.setPlatformName("WindowsPlayer");
    EXPECT_EQ(app.platformName(), "WindowsPlayer");
    // The length is given because the data has a zero byte in the middle; built from the bare
    // literal, the view would end after one byte.
    app.addResource("book.bin", std::string_view("\x01\x00\x02", 3));
    ASSERT_TRUE(app.resource("book.bin"));
    EXPECT_EQ(app.resource("book.bin")->size(), 3u);
    EXPECT_FALSE(app.resource("missing"));
    app.log("Quit App");
    app.quit();
    EXPECT_TRUE(h.quitRequested());
    EXPECT_EQ(h.records().quitRequests, 1);
    EXPECT_EQ(h.records().logLines.back(), "Quit App");
}

TEST_F(ServicesFixture, TimeAdvancesByTheFixedStep) {
    // 30 frames of 1/60 s make 0.5 s.
    h.step(30);
    EXPECT_NEAR(h.engine().time().time(), 0.5, 1e-6);
    EXPECT_FLOAT_EQ(h.engine().time().deltaTime(), 1.0f / 60);
    EXPECT_EQ(h.engine().time().frameCount(), 30u);
}

TEST_F(ServicesFixture, KeysPressedAndHeldAreSeenForTheRightFrames) {
    struct KeyWatch : Component {
        int pressed = 0, held = 0;
        void update() override {
            // The bool adds 0 or 1 a frame, so pressed counts the frames that report a new press,
            // while held counts the frames with the key down.
            pressed += input().keyPressed(Key::C);
            held += input().keyHeld(Key::LeftControl);
        }
    };
    auto& w = h.scene().createObject("k").addComponent<KeyWatch>();
    h.pressKey(Key::LeftControl);
    h.step(3);
    h.tapKey(Key::C);
    h.releaseKey(Key::LeftControl);
    h.step();
    EXPECT_EQ(w.pressed, 1);
    EXPECT_EQ(w.held, 5);
}

TEST(RandomGenerator, SeededSequencesRepeatAndStayInRange) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int x = a.range(0, 2);
        EXPECT_EQ(x, b.range(0, 2));
        EXPECT_TRUE(x == 0 || x == 1);
        float v = a.value();
        // The value is dropped, but the draw keeps b level with a; without it the next range()
        // calls would differ.
        b.value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
    // The upper bound is exclusive, yet an empty range returns its bound.
    EXPECT_EQ(a.range(5, 5), 5);
}

TEST(ClockText, GeneralDateAndTimeForm) {
    std::string t = dateTimeText();
    // regex_match must cover the whole string, so extra text before or after fails too.
    EXPECT_TRUE(std::regex_match(t, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)"))) << t;
}

}  // namespace

namespace {

TEST(ApplicationQuit, ComponentsHearTheEndOnceAfterTheQuitFrame) {
    struct Relay : platform::Component {
        int quits = 0;
        void update() override {
            if (input().keyPressed(platform::Key::Escape))
                app().quit();
        }
        void onApplicationQuit() override { ++quits; }
    };
    platform::TestHarness h;
    Relay* relay = nullptr;
    h.registerScene(
        "S", [&](platform::Scene& s) { relay = &s.createObject("relay").addComponent<Relay>(); });
    h.load("S");
    h.step();
    EXPECT_EQ(relay->quits, 0);
    // tapKey runs the frame in which update() asks to quit, and the notice has arrived by the time
    // it returns. The later shutdown() must not send a second one.
    h.tapKey(platform::Key::Escape);
    EXPECT_EQ(relay->quits, 1);
    h.engine().shutdown();
    EXPECT_EQ(relay->quits, 1);
}

}  // namespace
