// The menu's settings: side, avatars, names, toggles and the strength control, each
// stored at once; and what the menu shows from the stored values at start.

#include "menus/avatar_slots.h"
#include "menus/chess_strength.h"
#include "menus/strength_levels.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "tests/menus/menu_fixture.h"

namespace korvane::menus::testing {
namespace {

// Nothing is stored before open(), so every value checked here comes from the defaults. Player
// one's picture stands in two places, the pvp icon and the playerAvatar image, and both have to
// agree; player two starts with a different one.
TEST_F(MenuTest, FreshInstallShowsDefaults) {
    open();
    EXPECT_EQ(text("p1Place"), "Player 1");
    EXPECT_EQ(text("playerOptPlace"), "Player 1");
    EXPECT_EQ(text("p2Place"), "Player 2");
    EXPECT_EQ(h.component<platform::Image>("p1AvatarIcon")->image, "avatar.0");
    EXPECT_EQ(h.component<platform::Image>("playerAvatar")->image, "avatar.0");
    EXPECT_EQ(h.component<platform::Image>("p2AvatarIcon")->image, "avatar.1");
    EXPECT_TRUE(h.component<platform::Toggle>("soundTog")->isOn());
    EXPECT_TRUE(h.component<platform::Toggle>("sbTog")->isOn());
    EXPECT_TRUE(h.component<platform::Toggle>("amTog")->isOn());
    EXPECT_FALSE(h.component<platform::Toggle>("rtsTog")->isOn());
    EXPECT_EQ(text("ChessStrength"), strengthLabel(3));
    // The sound toggle drives the listener volume: on gives 5, and the tests further down expect 0
    // when it is off.
    EXPECT_FLOAT_EQ(h.engine().audio().listenerVolume(), 5.0f);
    // Reading the defaults writes nothing but the start-up key and the sound option the
    // menu shows, so the board's switch, which reads an absent option as off, agrees.
    EXPECT_EQ(h.prefs().getInt(korvane::pref::SOUNDS, -1), 1);
    // The label above shows level 3 from the default alone, so showing a level must not store it.
    // The strength key appears once a step or the slider changes it.
    EXPECT_FALSE(h.prefs().hasKey(korvane::pref::CHESS_STR));
}

TEST_F(MenuTest, SideButtonsStoreTheSide) {
    open();
    press("pve");
    settle();
    // White comes twice so that the last press has to overwrite the 2 stored for rSide with 0,
    // which shows that a choice can be taken back.
    for (auto [button, side] : {std::pair{"wSide", 0}, {"bSide", 1}, {"rSide", 2}, {"wSide", 0}}) {
        press(button);
        // The fallback of -1 is not a value any button stores, so a missing key cannot pass for
        // side 0. The other tests read the store with -1 for the same reason.
        EXPECT_EQ(h.prefs().getInt(korvane::pref::SIDE_PREF, -1), side) << button;
    }
}

TEST_F(MenuTest, BothAvatarButtonsCycleThroughAllSevenPictures) {
    // Starting at 5 brings the wrap into three presses: 5 to 6, 6 back to 0, then 0 to 1. Both
    // players start from the same index, so one expected value serves both buttons.
    h.prefs().setInt(korvane::pref::AVATAR1, 5);
    h.prefs().setInt(korvane::pref::AVATAR2, 5);
    open();
    press("pvp");
    settle();
    const int expected[] = {6, 0, 1};
    for (int next : expected) {
        press("p1AvatarButton");
        press("p2AvatarButton");
        EXPECT_EQ(h.prefs().getInt(korvane::pref::AVATAR1, -1), next);
        EXPECT_EQ(h.prefs().getInt(korvane::pref::AVATAR2, -1), next);
        // The store and the pictures are checked after every press, because the new index must
        // reach the screen at once and not at the next start. Player one's index feeds two images,
        // player two's feeds one.
        const std::string picture = "avatar." + std::to_string(next);
        EXPECT_EQ(h.component<platform::Image>("p1AvatarIcon")->image, picture);
        EXPECT_EQ(h.component<platform::Image>("playerAvatar")->image, picture);
        EXPECT_EQ(h.component<platform::Image>("p2AvatarIcon")->image, picture);
    }
}

// The two functions have different bounds. The cycle runs over 0 to 6 and sends everything else
// tried here to 0, while the image name still accepts 7 and falls back to avatar.0 from 8 upwards
// and below 0. A stored 7 therefore has a picture of its own that tapping does not reach.
TEST(AvatarSlots, StoredIndexesOutsideThePictureListAreBounded) {
    EXPECT_EQ(nextAvatar(6), 0);
    EXPECT_EQ(nextAvatar(0), 1);
    EXPECT_EQ(nextAvatar(-4), 0);
    EXPECT_EQ(nextAvatar(99), 0);
    EXPECT_EQ(avatarImageName(7), "avatar.7");
    EXPECT_EQ(avatarImageName(8), "avatar.0");
    EXPECT_EQ(avatarImageName(-1), "avatar.0");
}

// Player one's name can be edited on the pvp screen and on the options panel. Both fields write
// the same key and both labels show it, so an edit in one place has to appear in the other.
TEST_F(MenuTest, PlayerOneNameIsStoredFromEitherField) {
    open();
    press("pvp");
    settle();
    press("p1ProfName");
    h.typeText("Ann");
    // Enter ends the edit, and the step after it lets the menu run a frame before the store and
    // the labels are read.
    h.tapKey(platform::Key::Enter);
    h.step();
    EXPECT_EQ(h.prefs().getString(korvane::pref::PROF_NAME1), "Ann");
    EXPECT_EQ(text("p1Place"), "Ann");
    EXPECT_EQ(text("playerOptPlace"), "Ann");

    press("p2ProfName");
    h.typeText("Bo");
    h.tapKey(platform::Key::Enter);
    h.step();
    EXPECT_EQ(h.prefs().getString(korvane::pref::PROF_NAME2), "Bo");
    EXPECT_EQ(text("p2Place"), "Bo");

    // On the options panel only the options field's text counts.
    press("ob");
    settle();
    // The pvp field was last used for "Ann" and the store holds that name, so getting "Cleo" shows
    // that the older text does not win over the field on the panel now open.
    press("playerName");
    h.typeText("Cleo");
    h.tapKey(platform::Key::Enter);
    h.step();
    EXPECT_EQ(h.prefs().getString(korvane::pref::PROF_NAME1), "Cleo");
    EXPECT_EQ(text("p1Place"), "Cleo");
}

// Pressing the field and then Enter without typing counts as no edit. If the empty text were
// stored, a stray tap on the name would wipe it.
TEST_F(MenuTest, AnEmptyNameEditKeepsTheStoredName) {
    h.prefs().setString(korvane::pref::PROF_NAME1, "Ann");
    open();
    press("pvp");
    settle();
    press("p1ProfName");
    h.tapKey(platform::Key::Enter);
    h.step();
    EXPECT_EQ(h.prefs().getString(korvane::pref::PROF_NAME1), "Ann");
    EXPECT_EQ(text("p1Place"), "Ann");
}

// An empty string that is stored differs from a key that is absent: the absent key shows "Player
// 2", as on a fresh install, while the stored empty name is shown as it is.
TEST_F(MenuTest, StoredEmptyNameIsShownEmpty) {
    h.prefs().setString(korvane::pref::PROF_NAME2, "");
    open();
    EXPECT_EQ(text("p2Place"), "");
}

// Two lengths are tried: 40 wide letters for player one, where the test asks that the label fits
// and the stored name stays whole, and 16 for player two, which must also be shown in full.
TEST_F(MenuTest, LongNamesStayOnOneLineAndAreStoredWhole) {
    const std::string longName(40, 'W');
    h.prefs().setString(korvane::pref::PROF_NAME1, longName);
    h.prefs().setString(korvane::pref::PROF_NAME2, "WWWWWWWWWWWWWWWW");
    open();
    for (const char* label : {"p1Place", "p2Place", "playerOptPlace"}) {
        const auto* shown = h.component<platform::Text>(label);
        const auto* rect  = h.component<platform::UiRect>(label);
        // The width is measured at the label's current font size, since fitting a name may change
        // that size as well as the text shown.
        EXPECT_LE(shown->measuredWidth(shown->text, shown->fontSize), rect->size.x) << label;
    }
    EXPECT_EQ(text("p2Place"), "WWWWWWWWWWWWWWWW");
    EXPECT_EQ(h.prefs().getString(korvane::pref::PROF_NAME1), longName) << "kept whole";

    // A short name typed later gets the full font back.
    press("pvp");
    settle();
    press("p1ProfName");
    h.typeText("Ann");
    h.tapKey(platform::Key::Enter);
    h.step();
    EXPECT_EQ(text("p1Place"), "Ann");
    // Size 30 is the full font of this label. Fitting must start from it again for each new name,
    // or "Ann" would keep the size that the 40 letters needed.
    EXPECT_EQ(h.component<platform::Text>("p1Place")->fontSize, 30);
    EXPECT_EQ(h.prefs().getString(korvane::pref::PROF_NAME2), "WWWWWWWWWWWWWWWW");
}

TEST_F(MenuTest, TogglesStoreTheirStateAndSoundFollows) {
    open();
    press("ob");
    settle();
    struct Case {
        const char* toggle;
        std::string_view key;
    };
    for (const Case& c :
         {Case{"soundTog", korvane::pref::SOUNDS}, Case{"sbTog", korvane::pref::SB_BUT},
          Case{"amTog", korvane::pref::AM_BUT}, Case{"rtsTog", korvane::pref::RTS},
          Case{"lettersTog", korvane::pref::LOCAL_PIECE_LETTERS},
          Case{"turnTog", korvane::pref::TURN_BOARD_FOR_PLAYERS}}) {
        // The starting state is read from the toggle and not from the store, where the key may
        // still be absent. For rtsTog, which starts off, the first press must store 1 and the
        // second 0; for amTog, which starts on, it is 0 and then 1.
        const bool before = h.component<platform::Toggle>(c.toggle)->isOn();
        press(c.toggle);
        EXPECT_EQ(h.prefs().getInt(c.key, -1), before ? 0 : 1) << c.toggle;
        press(c.toggle);
        EXPECT_EQ(h.prefs().getInt(c.key, -1), before ? 1 : 0) << c.toggle;
    }
    // The two presses in the loop left the sound on, as it started, so this third press turns it
    // off and the volume must fall to 0.
    press("soundTog");
    h.step();
    EXPECT_FLOAT_EQ(h.engine().audio().listenerVolume(), 0.0f);
}

// Each toggle gets a stored value before open(), among them states opposite to the defaults, such
// as sbTog off and rtsTog on, so a toggle that ignored its key would show up. A stored sound of 0
// must also mute the listener without any press.
TEST_F(MenuTest, StoredOptionsSetTheTogglesAtStart) {
    h.prefs().setInt(korvane::pref::SOUNDS, 0);
    h.prefs().setInt(korvane::pref::SB_BUT, 0);
    h.prefs().setInt(korvane::pref::AM_BUT, 7);
    h.prefs().setInt(korvane::pref::RTS, 1);
    h.prefs().setInt(korvane::pref::LOCAL_PIECE_LETTERS, 1);
    h.prefs().setInt(korvane::pref::TURN_BOARD_FOR_PLAYERS, 0);
    open();
    EXPECT_FALSE(h.component<platform::Toggle>("soundTog")->isOn());
    EXPECT_FALSE(h.component<platform::Toggle>("sbTog")->isOn());
    EXPECT_FALSE(h.component<platform::Toggle>("amTog")->isOn()) << "only 1 means on";
    EXPECT_TRUE(h.component<platform::Toggle>("rtsTog")->isOn());
    EXPECT_TRUE(h.component<platform::Toggle>("lettersTog")->isOn());
    EXPECT_FALSE(h.component<platform::Toggle>("turnTog")->isOn());
    EXPECT_FLOAT_EQ(h.engine().audio().listenerVolume(), 0.0f);
}

TEST_F(MenuTest, StrengthStepsStopAtTheEndsButStillStore) {
    // One below the top, so the first press up reaches the maximum and the second has nowhere to
    // go.
    h.prefs().setInt(korvane::pref::CHESS_STR, kMaxStrength - 1);
    open();
    press("pve");
    settle();
    auto* slider = h.component<platform::Slider>("StrengthSlider");
    EXPECT_FLOAT_EQ(slider->value(), kMaxStrength - 1);
    press("StrengthUp");
    EXPECT_EQ(h.prefs().getInt(korvane::pref::CHESS_STR, -1), kMaxStrength);
    EXPECT_EQ(text("ChessStrength"), strengthLabel(kMaxStrength));
    EXPECT_EQ(text("StrengthDetail"), levelName(kMaxStrength));
    // With the key removed, a press that cannot raise the level still has to write it. Without the
    // removal, the old value would hide a press that stored nothing.
    h.prefs().deleteKey(korvane::pref::CHESS_STR);
    press("StrengthUp");
    EXPECT_EQ(h.prefs().getInt(korvane::pref::CHESS_STR, -1), kMaxStrength)
        << "stored again at the top";
    EXPECT_FLOAT_EQ(slider->value(), kMaxStrength);
    // Two presses more than the way down needs, so the last ones meet the lower end and must stay
    // at 0 instead of going to -1.
    for (int i = 0; i < kMaxStrength + 2; ++i) {
        press("StrengthDown");
    }
    EXPECT_EQ(h.prefs().getInt(korvane::pref::CHESS_STR, -1), 0);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_EQ(text("ChessStrength"), strengthLabel(0));
    EXPECT_EQ(text("StrengthDetail"), levelName(0));
    // Setting the slider from code takes the same path as the buttons: the level is stored and the
    // label follows.
    slider->setValue(3);
    EXPECT_EQ(h.prefs().getInt(korvane::pref::CHESS_STR, -1), 3);
    EXPECT_EQ(text("ChessStrength"), strengthLabel(3));
}

TEST(StrengthEdits, FollowTheStepAndSliderRules) {
    struct Case {
        // The edit is 0 for a step down, 1 for a step up and 2 for taking the slider's value.
        // Other numbers, such as 7 and -1 below, leave the current level alone.
        int current, edit;
        float slider;
        int expected;
    };
    // Steps ignore the slider column and stop at the ends. Slider values go to the nearest level,
    // with halves going to the even one: 2.5 gives 2 and 3.5 gives 4, while 4.4 gives 4. NAN has
    // no nearest level, so the current 3 stays.
    const Case cases[] = {
        {3, 1, 0, 4},    {kMaxStrength, 1, 0, kMaxStrength},
        {5, 1, 0, 6},    {0, 0, 0, 0},
        {2, 0, 0, 1},    {3, 2, 2.5f, 2},
        {3, 2, 3.5f, 4}, {3, 2, 4.4f, 4},
        {1, 7, 4, 1},    {3, 2, NAN, 3},
        {3, -1, 2, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(editedStrength(c.current, c.edit, c.slider), c.expected)
            << c.current << " edit " << c.edit << " slider " << c.slider;
    }
}

// Each level is named as the computer is everywhere: its number counted from 1 and its
// measured figure rounded to 50.
TEST(StrengthLabels, NameTheComputerWithTheLevelAndItsFigure) {
    for (int level = kMinStrength; level <= kMaxStrength; ++level) {
        // Adding 25 before the integer division rounds to the nearest 50: a figure of 1274 gives
        // 1299 / 50 = 25 and so 1250, while 1275 gives 26 and so 1300. The stored level counts
        // from 0, hence the + 1 in the label.
        const int figure = levelFor(level).figure;
        EXPECT_EQ(strengthLabel(level), "Computer \u00B7 Level " + std::to_string(level + 1)
                                            + ", about " + std::to_string((figure + 25) / 50 * 50));
    }
    EXPECT_EQ(strengthLabel(-3), strengthLabel(defaultLevel));
    EXPECT_EQ(strengthLabel(42), strengthLabel(defaultLevel));
}

TEST_F(MenuTest, OutOfRangeStoredStrengthShowsTheDefaultLevel) {
    // 17 lies outside the levels, so the label falls back to the default. The stored value itself
    // is not what the next step counts from.
    h.prefs().setInt(korvane::pref::CHESS_STR, 17);
    open();
    EXPECT_EQ(text("ChessStrength"), strengthLabel(defaultLevel));
    // The steps start from the level on screen, so the first one shows at once and the
    // slider, the label and the store agree.
    press("pve");
    settle();
    press("StrengthDown");
    EXPECT_EQ(h.prefs().getInt(korvane::pref::CHESS_STR, -1), defaultLevel - 1);
    EXPECT_EQ(text("ChessStrength"), strengthLabel(defaultLevel - 1));
    EXPECT_FLOAT_EQ(h.component<platform::Slider>("StrengthSlider")->value(), defaultLevel - 1);
}

// The first tap must lead to picture 1, not 0. nextAvatar(99) alone gives 0, the picture already
// on screen, so the index has to be bounded to the one shown before it is advanced.
TEST_F(MenuTest, OutOfRangeStoredAvatarStartsTheCycleFromThePictureShown) {
    h.prefs().setInt(korvane::pref::AVATAR1, 99);
    h.prefs().setInt(korvane::pref::AVATAR2, -3);
    open();
    EXPECT_EQ(h.component<platform::Image>("p1AvatarIcon")->image, "avatar.0");
    EXPECT_EQ(h.component<platform::Image>("p2AvatarIcon")->image, "avatar.0");
    press("pvp");
    settle();
    press("p1AvatarButton");
    press("p2AvatarButton");
    EXPECT_EQ(h.prefs().getInt(korvane::pref::AVATAR1, -1), 1) << "the first tap changed nothing";
    EXPECT_EQ(h.prefs().getInt(korvane::pref::AVATAR2, -1), 1);
    EXPECT_EQ(h.component<platform::Image>("p1AvatarIcon")->image, "avatar.1");
}

}  // namespace
}  // namespace korvane::menus::testing
