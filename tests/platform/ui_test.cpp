/*
 * Places widgets at known screen rectangles in an empty scene and works them with the harness's
 * pointer, keys and wheel. Callbacks append to local variables, so a test can tell an event that
 * was reported from a state that merely changed. Input takes effect when a frame runs: the tap
 * helpers run their own, while setPointer, press, release, typeText and scroll are followed by
 * step().
 */
#include "platform/headless.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct UiFixture : ::testing::Test {
    TestHarness h;
    void SetUp() override {
        h.registerScene("S", [](Scene&) {});
        h.load("S");
    }
    // With the pivot at {0, 0} the object's position is the corner of its rectangle, so r is the
    // screen area the widget covers. The scene owns the widget; the reference is of no use after
    // another load.
    template <class W>
    W& widget(const std::string& name, Rect r, GameObject* parent = nullptr) {
        auto& o    = h.scene().createObject(name, parent);
        auto& rect = o.addComponent<UiRect>();
        rect.size  = {r.w, r.h};
        rect.pivot = {0, 0};
        o.setPosition({r.x, r.y, 0});
        return o.addComponent<W>();
    }
};

TEST_F(UiFixture, ButtonClicksOnlyWhenInteractableAndReleasedInside) {
    auto& b    = widget<Button>("pb", {100, 100, 200, 50});
    int clicks = 0;
    b.addOnClick([&] { ++clicks; });
    EXPECT_TRUE(h.tapObject("pb"));
    EXPECT_EQ(clicks, 1);
    b.interactable = false;
    h.tap({150, 120});
    EXPECT_EQ(clicks, 1);
    b.interactable = true;
    h.setPointer({150, 120});
    h.press();
    // The press gets a frame of its own while the pointer is still inside; the release then comes
    // in a later frame at the new place.
    h.step();
    h.setPointer({900, 600});  // dragged off before release
    h.release();
    h.step();
    EXPECT_EQ(clicks, 1);
}

// Input held during a transition reaches nothing, is played back in order once the hold
// ends, and never holds back the window's own events; a scene load drops it.
TEST_F(UiFixture, HeldInputIsCarriedOutAfterTheHoldInOrder) {
    auto& b    = widget<Button>("pb", {100, 100, 200, 50});
    int clicks = 0;
    b.addOnClick([&] { ++clicks; });
    std::string keys;
    h.engine().setInputHeld(true);
    h.tap({150, 120});
    h.tapKey(Key::A);
    h.tapKey(Key::B);
    h.backend().next.closeRequested = true;
    h.step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(h.engine().input().anyKeyPressed());
    EXPECT_TRUE(h.quitRequested());  // the window's close is never kept
    EXPECT_EQ(h.engine().heldInputFrames(), 6u);
    h.engine().setInputHeld(false);
    // Eight steps are more than the six frames waiting. The keys are read after each step because
    // a press shows for one frame only, and the order of the letters proves the order of playback.
    for (int i = 0; i < 8; ++i) {
        h.step();
        for (Key k : {Key::A, Key::B}) {
            if (h.engine().input().keyPressed(k)) {
                keys += k == Key::A ? 'a' : 'b';
            }
        }
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(keys, "ab");
    EXPECT_EQ(h.engine().heldInputFrames(), 0u);

    h.engine().setInputHeld(true);
    h.tap({150, 120});
    // b belongs to the scene being replaced, so from here on only the engine is examined.
    h.load("S");
    EXPECT_FALSE(h.engine().inputHeld());
    EXPECT_EQ(h.engine().heldInputFrames(), 0u);
}

TEST_F(UiFixture, TopmostWidgetTakesThePressAndBlocksColliders) {
    auto& under = widget<Button>("under", {0, 0, 400, 400});
    auto& panel = widget<Image>("panel", {0, 0, 400, 400});
    int clicks  = 0;
    under.addOnClick([&] { ++clicks; });
    h.tap({100, 100});
    EXPECT_EQ(clicks, 0);  // the image drawn later covers it
    // The image is still drawn on top, but no longer takes the pointer, so the same tap reaches
    // the button below.
    panel.raycastTarget = false;
    h.tap({100, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(h.engine().input().pressStartedOnUi());
}

TEST_F(UiFixture, FindVisibleButtonSkipsHiddenAndOffscreen) {
    // The rectangle spans y from -500 to -460, wholly outside the screen, so the button is not
    // found although it is active.
    widget<Button>("bb", {100, -500, 100, 40});  // laid out off screen
    EXPECT_EQ(h.scene().findVisibleButton("bb"), nullptr);
    EXPECT_FALSE(h.tapObject("bb"));
    auto& ok = widget<Button>("ob", {100, 100, 100, 40});
    EXPECT_EQ(h.scene().findVisibleButton("ob"), &ok);
    ok.gameObject().setActive(false);
    EXPECT_EQ(h.scene().findVisibleButton("ob"), nullptr);
}

TEST_F(UiFixture, ToggleFlipsAndReportsState) {
    auto& t = widget<Toggle>("snd", {0, 0, 50, 50});
    std::vector<bool> seen;
    t.onValueChanged.push_back([&](bool on) { seen.push_back(on); });
    h.tapObject("snd");
    h.tapObject("snd");
    t.setIsOn(false);  // no change, no event
    // The second argument turns the callback off: the toggle ends up on, but seen keeps just the
    // two taps.
    t.setIsOn(true, false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(t.isOn());
}

TEST_F(UiFixture, SliderFollowsDragAndClampsAndRounds) {
    auto& s        = widget<Slider>("str", {100, 100, 500, 20});
    s.minValue     = 0;
    s.maxValue     = 5;
    s.wholeNumbers = true;
    // -1 lies outside the slider's range, so a 3 here can only have come from the callback.
    float last     = -1;
    s.onValueChanged.push_back([&](float v) { last = v; });
    // The track starts at 100 and is 500 wide: (400 - 100) / 500 = 0.6, and 0.6 of the range 0 to
    // 5 is 3.
    h.drag({100, 110}, {400, 110}, 4);  // 60% of the way
    EXPECT_EQ(s.value(), 3);
    EXPECT_EQ(last, 3);
    s.setValue(99);
    EXPECT_EQ(s.value(), 5);
    // NaN compares false with everything, so a plain clamp could let it through; the slider must
    // end at a real number, here 0.
    s.setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(s.value(), 0);
}

TEST_F(UiFixture, DropdownOpensAndChoosesARow) {
    auto& d    = widget<Dropdown>("board", {100, 400, 200, 40});
    d.options  = {"8x8", "tiny"};
    int chosen = -1;
    d.onValueChanged.push_back([&](int v) { chosen = v; });
    h.tapObject("board");
    EXPECT_TRUE(d.expanded());
    // Rows count from 0, so this is "tiny". Choosing a row also closes the list.
    h.tap(d.optionRect(1).center());
    EXPECT_FALSE(d.expanded());
    EXPECT_EQ(chosen, 1);
    d.setValue(7);  // out of range ignored
    EXPECT_EQ(d.value(), 1);
}

TEST_F(UiFixture, InputFieldTypesEditsAndEndsOnEnterOrClickElsewhere) {
    auto& f          = widget<InputField>("name", {100, 300, 300, 40});
    f.characterLimit = 8;
    std::vector<std::string> ends;
    f.onEndEdit.push_back([&](const std::string& t) { ends.push_back(t); });
    h.tapObject("name");
    EXPECT_TRUE(f.focused());
    // The é is two bytes, so removing a single byte would leave a broken sequence in the text.
    h.typeText("Ann\xC3\xA9");  // "Anné"
    h.step();
    h.tapKey(Key::Backspace);  // removes the whole two-byte character
    EXPECT_EQ(f.text(), "Ann");
    // "Ann" leaves room for five of the ten letters; the rest are dropped.
    h.typeText("abcdefghij");
    h.step();
    EXPECT_EQ(f.text(), "Annabcde");  // limited to 8 characters
    h.tapKey(Key::Enter);
    EXPECT_FALSE(f.focused());
    h.tapObject("name");
    // This point is outside the field, whose x runs from 100 to 400. The second edit changed
    // nothing but is still reported, hence two equal entries.
    h.tap({900, 50});
    EXPECT_EQ(ends, (std::vector<std::string>{"Annabcde", "Annabcde"}));
}

TEST_F(UiFixture, ScrollbarMovesWithWheelAndStaysInRange) {
    auto& s = widget<Scrollbar>("log", {1000, 100, 20, 400});
    s.setValue(0.5f);
    h.setPointer({1010, 300});
    // Two wheel steps move the bar from 0.5 to 0.7, which is 0.1 a step. The pointer was put over
    // the bar first.
    h.scroll(2);
    h.step();
    EXPECT_NEAR(s.value(), 0.7f, 1e-6);
    s.setValue(3);
    EXPECT_EQ(s.value(), 1);
}

TEST_F(UiFixture, RectFollowsParentPositionAndScale) {
    auto& parent = h.scene().createObject("panel");
    parent.setPosition({640, 360, 0});
    parent.setLocalScale({0.5f, 0.5f, 1});
    auto& t                                      = widget<Text>("label", {0, 0, 100, 40}, &parent);
    // Replaces the corner pivot set by widget(), so the label is centred on its position.
    t.gameObject().getComponent<UiRect>()->pivot = {0.5f, 0.5f};
    t.gameObject().setLocalPosition({100, 0, 0});
    Rect r = t.screenRect();
    // The local offset 100 is halved by the parent's scale to 50, and half of the scaled width 50
    // is 25: 640 + 50 - 25 = 665.
    EXPECT_FLOAT_EQ(r.x, 640 + 50 - 25);
    EXPECT_FLOAT_EQ(r.w, 50);
}

}  // namespace
