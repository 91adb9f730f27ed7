/*
 * Taps the menu's paste and clock buttons and reads the outcome from notices, panels and stored
 * preferences. A pasted text leads from the clipboard to either a notice or a question panel; the
 * game is stored and the board loaded only once the question is answered.
 */
#include "menus/game_import_panel.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "tests/menus/menu_fixture.h"

namespace korvane::menus::testing {
namespace {

class GameImportMenu : public MenuTest {
protected:
    void paste(const std::string& clipboard) {
        h.engine().app().setClipboardText(clipboard);
        ASSERT_TRUE(h.tapObject("PasteGame"));
        h.step();
    }
    std::string pending() { return h.prefs().getString(korvane::pref::PENDING_GAME, ""); }
    bool onBoard() { return h.scene().find("ChessBoard") != nullptr; }
};

TEST_F(GameImportMenu, TheClockButtonCyclesTheTimeControls) {
    open();
    std::vector<std::string> seen;
    // Each value is read before the tap, so six reads show the five settings and the wrap back to
    // the empty one. The sixth tap then moves on to 300+0, which the button shows as 5 min.
    for (int i = 0; i < 6; ++i) {
        seen.push_back(h.prefs().getString(korvane::pref::TIME_CONTROL, ""));
        ASSERT_TRUE(h.tapObject("TimeControlButton"));
        h.step();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "300+0", "600+0", "900+10", "1800+0", ""}));
    EXPECT_EQ(h.component<platform::Button>("TimeControlButton")->label, "Clock: 5 min");
}

TEST_F(GameImportMenu, BadTextIsNamedAndChangesNothing) {
    // A saved game is planted first, so that a refused paste can be seen to leave it alone.
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. e4 e5 ");
    open();
    // The explicit length of 10 keeps the two NUL bytes, which a plain literal would cut off. The
    // FEN's last rank fills only seven squares.
    const struct {
        std::string text, words;
    } cases[] = {
        {"", "empty"},
        {"1. e4 e5 2. Ke3", "move 2 \"Ke3\" is an illegal move"},
        {std::string("\x89PNG\r\n\x1a\n\0\0", 10), "binary"},
        {std::string(3 << 20, 'a'), "too long"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq -", "FEN piece placement"},
        {"[Event \"a\" \"b\"]\n1. e4", "a tag Event with more than one value"},
    };
    for (const auto& c : cases) {
        paste(c.text);
        EXPECT_NE(text("PasteNotice").find(c.words), std::string::npos)
            << c.words << " / " << text("PasteNotice");
        EXPECT_FALSE(object("PastePanel").activeSelf());
        EXPECT_EQ(pending(), "");
        EXPECT_EQ(h.prefs().getString(korvane::pref::SAVED_GAME_LIST, ""), "1. e4 e5 ");
        EXPECT_FALSE(onBoard());
    }
}

TEST_F(GameImportMenu, AGoodGameAsksHowToPlayItThenStartsIt) {
    open();
    const std::string fen = "4k3/8/8/8/8/8/8/4K2R b K - 0 1";
    paste(fen);
    ASSERT_TRUE(object("PastePanel").activeSelf());
    ASSERT_TRUE(h.tapObject("PasteCancel"));
    h.step();
    EXPECT_FALSE(object("PastePanel").activeSelf());
    EXPECT_EQ(pending(), "");

    paste(fen);
    ASSERT_TRUE(h.tapObject("PasteVsComputer"));
    h.step(2);
    EXPECT_EQ(pending(), fen);
    // The default of -1 tells a key never written from a stored 0.
    EXPECT_EQ(h.prefs().getInt(korvane::pref::TWO_PLAYERS, -1), 0);
    EXPECT_EQ(h.prefs().getInt(korvane::pref::SIDE_PREF, -1), 1);  // black is to move
    EXPECT_TRUE(onBoard());
}

}  // namespace
}  // namespace korvane::menus::testing
