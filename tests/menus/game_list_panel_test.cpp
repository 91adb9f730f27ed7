// The game list over the menu, played by scripted touches and keys: a paste of many games
// opens it and writes nothing; typing filters it; the wheel, a drag, the buttons and the
// keys move through it; a game that cannot be read is marked and named while the others
// still open; the game opened is the only thing handed to the board.

#include "board_scene/chess_board_script.h"
#include "board_scene/chess_scene.h"
#include "menus/game_list_panel.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "tests/menus/menu_fixture.h"

#include <memory>

namespace korvane::menus::testing {
namespace {

using platform::Key;

// One game's text, as the list hands it on: up to and with its result.
std::string game(int i, const std::string& moves) {
    return "[Event \"Open " + std::to_string(i) + "\"]\n[White \"Player " + std::to_string(i)
           + "\"]\n[Black \"Rival " + std::to_string(i % 5) + "\"]\n[Result \"*\"]\n\n" + moves
           + " *";
}

// 25 games; the fourth (game 4) holds an illegal move, the sixth no moves at all, the
// seventh control characters and quotes in its tags.
std::string manyGames() {
    std::string file;
    for (int i = 0; i < 25; ++i) {
        if (i == 6) {
            file += "[White \"Tab\there \\\"quoted\\\"\x07\"]\n[Black \"Rival 1\"]\n\n"
                    "1. d4 d5 *\n\n";
            continue;
        }
        file += game(i, i == 3 ? "1. e4 e5 2. Ke3" : i == 5 ? "" : "1. e4 e5 2. Nf3") + "\n\n";
    }
    return file;
}

class GameListMenu : public MenuTest {
protected:
    void openWithPaste(const std::string& text = manyGames()) {
        h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. e4 e5 ");
        open();
        h.engine().app().setClipboardText(text);
        press("PasteGame");
        h.step();
    }
    GameListPanel& panel() { return *h.component<GameListPanel>("AnimatorDot"); }
    bool listShown() { return object("GameListPanel").activeInHierarchy(); }
    std::string row(int i, const char* part = "Players") {
        return text("GameListRow" + std::to_string(i) + part);
    }
    std::string pending() { return h.prefs().getString(korvane::pref::PENDING_GAME, ""); }
    void expectNothingWritten() {
        EXPECT_EQ(pending(), "");
        EXPECT_EQ(h.prefs().getString(korvane::pref::SAVED_GAME_LIST, ""), "1. e4 e5 ");
        EXPECT_FALSE(h.prefs().hasKey(korvane::pref::TWO_PLAYERS));
        EXPECT_EQ(h.scene().find("ChessBoard"), nullptr);
    }
    platform::Vec2 rowCentre(int i) {
        return object("GameListRow" + std::to_string(i))
            .getComponent<platform::UiRect>()
            ->screenRect()
            .center();
    }
};

TEST_F(GameListMenu, APasteOfManyGamesListsThemAndEscapeLeavesEverythingAsItWas) {
    openWithPaste();
    ASSERT_TRUE(listShown());
    EXPECT_FALSE(object("PastePanel").activeSelf());
    EXPECT_EQ(text("GameListTitle"), "Pasted games");
    EXPECT_EQ(text("GameListCount"), "25 games");
    EXPECT_EQ(row(0), "Player 0 \u2013 Rival 0");
    EXPECT_EQ(row(0, "Moves"), "2");
    EXPECT_EQ(row(5, "Moves"), "0");
    EXPECT_EQ(row(6), "Tab here \"quoted\" \u2013 Rival 1");
    EXPECT_EQ(row(0, "Event"), "Open 0");
    EXPECT_EQ(row(3, "Mark"), "\u26a0");  // read when it came into view
    EXPECT_EQ(row(2, "Mark"), "");
    EXPECT_EQ(panel().games().selected(), 0u);  // Enter would open the first game
    expectNothingWritten();

    h.tapKey(Key::Escape);
    h.step();
    EXPECT_FALSE(listShown());
    EXPECT_FALSE(object("quitPanel").activeSelf()) << "Escape was the list's";
    expectNothingWritten();

    // Cancel closes it too; a paste of one game asks at once, as before.
    press("PasteGame");
    h.step();
    ASSERT_TRUE(listShown());
    press("GameListCancel");
    h.step();
    EXPECT_FALSE(listShown());
    h.engine().app().setClipboardText(game(1, "1. e4"));
    press("PasteGame");
    h.step();
    EXPECT_FALSE(listShown());
    EXPECT_TRUE(object("PastePanel").activeSelf());
}

TEST_F(GameListMenu, TypingFiltersTheListAndTheKeysOpenTheGameChosen) {
    openWithPaste();
    h.typeText("rival 2");
    h.step();
    EXPECT_EQ(text("GameListCount"), "5 of 25 games");
    EXPECT_EQ(text("GameListFilterText"), "Filter: rival 2");
    EXPECT_EQ(row(0), "Player 2 \u2013 Rival 2");
    EXPECT_EQ(row(1), "Player 7 \u2013 Rival 2");
    EXPECT_EQ(row(5), "");
    EXPECT_FALSE(h.component<platform::Button>("GameListRow5")->interactable);

    h.typeText("x");
    h.step();
    EXPECT_NE(text("GameListNotice").find("rival 2x"), std::string::npos);
    h.tapKey(Key::Backspace);
    h.step();
    EXPECT_EQ(text("GameListCount"), "5 of 25 games");
    h.tapKey(Key::Down);
    h.tapKey(Key::Down);
    h.tapKey(Key::Up);
    h.step();
    EXPECT_EQ(panel().games().selected(), 1u);
    h.tapKey(Key::Enter);
    h.step();
    ASSERT_TRUE(object("PastePanel").activeSelf());
    EXPECT_TRUE(listShown());
    // Keys go to the question now, not to the list under it.
    h.tapKey(Key::Down);
    h.step();
    EXPECT_EQ(panel().games().selected(), 1u);
    expectNothingWritten();
    press("PasteTwoPlayers");
    h.step(2);
    EXPECT_EQ(pending(), game(7, "1. e4 e5 2. Nf3"));
    EXPECT_EQ(h.prefs().getInt(korvane::pref::TWO_PLAYERS, -1), 1);
    EXPECT_NE(h.scene().find("ChessBoard"), nullptr);
}

TEST_F(GameListMenu, AnUnreadableGameIsNamedAndTheOthersStillOpen) {
    openWithPaste();
    press("GameListRow3");
    h.step();
    EXPECT_EQ(panel().games().selected(), 3u);
    EXPECT_FALSE(object("PastePanel").activeSelf()) << "one touch only chooses";
    press("GameListRow3");
    h.step();
    const std::string said = text("GameListNotice");
    EXPECT_NE(said.find("Game 4 (Player 3 \u2013 Rival 3) cannot be opened"), std::string::npos)
        << said;
    EXPECT_NE(said.find("Ke3"), std::string::npos) << said;
    EXPECT_TRUE(listShown());
    EXPECT_FALSE(object("PastePanel").activeSelf());
    expectNothingWritten();

    // A game without moves opens as its start position.
    press("GameListRow5");
    press("GameListRow5");
    h.step();
    ASSERT_TRUE(object("PastePanel").activeSelf());
    h.tapKey(Key::Escape);
    EXPECT_FALSE(object("PastePanel").activeSelf());
    EXPECT_TRUE(listShown()) << "Escape on the question goes back to the list";
    press("GameListRow5");
    h.step();
    ASSERT_TRUE(object("PastePanel").activeSelf());
    press("PasteCancel");
    h.step();
    EXPECT_TRUE(listShown()) << "cancelling the question goes back to the list";
    press("GameListRow1");
    press("GameListOpen");
    h.step();
    ASSERT_TRUE(object("PastePanel").activeSelf());
    press("PasteVsComputer");
    h.step(2);
    EXPECT_EQ(pending(), game(1, "1. e4 e5 2. Nf3"));
    EXPECT_EQ(h.prefs().getInt(korvane::pref::SIDE_PREF, -1), 1);  // black to move
}

// A window turned upright while the list is open: two-line rows for the phone, as many as
// fit, and the game chosen still in view.
TEST_F(GameListMenu, AResizedWindowLaysTheListOutAgain) {
    openWithPaste();
    h.tapKey(Key::PageDown);
    h.tapKey(Key::PageDown);
    const std::size_t chosen = *panel().games().selected();
    EXPECT_FALSE(panel().layout().twoLineRows);
    h.setWindowSize(1080, 1920);
    h.step(2);
    EXPECT_TRUE(panel().layout().twoLineRows);
    EXPECT_EQ(panel().games().rowsInView(), static_cast<int>(panel().layout().rows.size()));
    EXPECT_EQ(panel().games().selected(), chosen);
    EXPECT_GE(chosen, panel().games().top());
    EXPECT_LT(chosen, panel().games().top() + panel().layout().rows.size());
    EXPECT_EQ(row(static_cast<int>(chosen - panel().games().top()), "Moves"), "2 moves");
}

// Past the most games a list holds, the first ones are listed and the notice says so.
TEST_F(GameListMenu, AListBeyondItsBoundSaysWhatItLeavesOut) {
    std::string games;
    for (std::size_t i = 0; i <= MAX_LISTED_GAMES; ++i) {
        games += "*\n";
    }
    openWithPaste(games);
    ASSERT_TRUE(listShown());
    EXPECT_EQ(text("GameListCount"), "100,000 games");
    EXPECT_NE(text("GameListNotice").find("only the first 100,000 are listed"), std::string::npos)
        << text("GameListNotice");
    h.tapKey(Key::End);
    EXPECT_EQ(panel().games().selected(), MAX_LISTED_GAMES - 1);
    EXPECT_EQ(row(panel().games().rowsInView() - 1), "? \u2013 ?");
    expectNothingWritten();
}

TEST_F(GameListMenu, TheWheelADragTheButtonsAndThePageKeysScroll) {
    openWithPaste();
    const auto view = static_cast<std::size_t>(panel().games().rowsInView());
    ASSERT_GE(view, 5u);
    ASSERT_LT(view, 25u);
    EXPECT_FALSE(h.component<platform::Button>("GameListUp")->interactable);  // at the top

    h.setPointer(rowCentre(2));
    h.scroll(-1);  // towards the player: later games
    h.step();
    EXPECT_EQ(panel().games().top(), 1u);
    EXPECT_EQ(row(0), "Player 1 \u2013 Rival 1");
    h.scroll(1);
    h.step();
    EXPECT_EQ(panel().games().top(), 0u);

    press("GameListDown");
    h.step();
    EXPECT_EQ(panel().games().top(), 1u);
    press("GameListPageDown");
    h.step();
    EXPECT_EQ(panel().games().top(), 1u + view);
    press("GameListPageUp");
    press("GameListPageUp");
    h.step();
    EXPECT_EQ(panel().games().top(), 0u);

    // Pulling the rows up by three rows' height shows three later games and chooses none.
    const float pitch = rowCentre(0).y - rowCentre(1).y;
    h.drag(rowCentre(4), {rowCentre(4).x, rowCentre(4).y + 3 * pitch + 2}, 12);
    h.step();
    EXPECT_EQ(panel().games().top(), 3u);
    EXPECT_EQ(panel().games().selected(), 0u);

    h.tapKey(Key::End);
    h.step();
    EXPECT_EQ(panel().games().selected(), 24u);
    EXPECT_EQ(panel().games().top(), 25u - view);
    EXPECT_FALSE(h.component<platform::Button>("GameListPageDown")->interactable);
    h.tapKey(Key::PageUp);
    h.step();
    EXPECT_EQ(panel().games().selected(), 24u - view);
    h.tapKey(Key::Home);
    h.step();
    EXPECT_EQ(panel().games().selected(), 0u);
    EXPECT_EQ(panel().games().top(), 0u);

    // The track: a press at its foot shows the end of the list.
    const platform::Rect track =
        object("GameListTrack").getComponent<platform::UiRect>()->screenRect();
    h.tap({track.x + track.w / 2, track.y + 2});
    h.step();
    EXPECT_EQ(panel().games().top(), 25u - view);
}

TEST_F(GameListMenu, AFileNamedAtTheStartIsListedAfterTheConsentAndItsGameStarted) {
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. e4 e5 ");
    h.prefs().setInt(korvane::pref::POLICY_NOT_SHOWED, 1);
    auto file = std::make_shared<const std::string>(manyGames());
    h.engine().registerScene("Menu_Free", [file](platform::Scene& scene) {
        buildMenuScene(scene);
        showStartingGameList(scene, {file, listPgnGames(*file), "club.pgn", false});
    });
    h.registerScene("Chess_3D", [](platform::Scene& scene) { scene.createObject("ChessBoard"); });
    h.load("Menu_Free");
    h.step();
    settle();
    ASSERT_TRUE(listShown());
    EXPECT_EQ(text("GameListTitle"), "Games in club.pgn");
    // Under the privacy note the list takes no keys.
    h.tapKey(Key::Down);
    h.step();
    EXPECT_EQ(panel().games().selected(), 0u);
    press("ConfirmPolicy");
    h.step();
    h.tapKey(Key::Down);
    h.step();
    EXPECT_EQ(panel().games().selected(), 1u);
    expectNothingWritten();
    h.tapKey(Key::Enter);
    h.step(2);
    EXPECT_EQ(pending(), game(1, "1. e4 e5 2. Nf3"));
    EXPECT_EQ(h.prefs().getInt(korvane::pref::TWO_PLAYERS, -1), 0);
    EXPECT_EQ(h.prefs().getInt(korvane::pref::SIDE_PREF, -1), 1);  // black to move
    EXPECT_EQ(h.prefs().getString(korvane::pref::SAVED_GAME_LIST, ""), "1. e4 e5 ");
    EXPECT_NE(h.scene().find("ChessBoard"), nullptr);
}

// Ctrl+V on the board with many games on the clipboard opens the menu's list: its Cancel
// goes back to the board and the game as they were, the game opened there starts the board.
TEST_F(GameListMenu, ManyGamesPastedOnTheBoardAreListedAndCancelGoesBack) {
    h.prefs().setInt(korvane::pref::POLICY_NOT_SHOWED, 0);
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. e4 e5 ");
    registerMenuScene(h.engine());
    board::registerChessScene(h.engine());
    h.engine().workers().setInline(true);
    auto board           = [&] { return h.component<board::cgChessBoardScript>("ChessBoard"); };
    auto pasteOnTheBoard = [&] {
        h.engine().app().setClipboardText(manyGames());
        h.pressKey(Key::LeftControl);
        h.tapKey(Key::V);
        h.releaseKey(Key::LeftControl);
        h.step(2);
    };
    h.load("Chess_3D");
    h.step();
    ASSERT_NE(board(), nullptr);
    ASSERT_EQ(board()->movesMade(), 2);
    const std::string saved = h.prefs().getString(korvane::pref::SAVED_GAME_LIST, "");

    pasteOnTheBoard();
    ASSERT_EQ(board(), nullptr);
    ASSERT_TRUE(listShown());
    EXPECT_EQ(text("GameListCount"), "25 games");
    EXPECT_EQ(pending(), "");
    EXPECT_EQ(h.prefs().getString(korvane::pref::SAVED_GAME_LIST, ""), saved);

    h.tapKey(Key::Escape);
    h.step(2);
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->movesMade(), 2);
    EXPECT_EQ(h.prefs().getString(korvane::pref::SAVED_GAME_LIST, ""), saved);
    EXPECT_EQ(h.prefs().getInt(korvane::pref::LIST_PASTED_GAMES, -1), 0);

    // The second game (black to move) opened: the board starts from it, the player black.
    pasteOnTheBoard();
    ASSERT_TRUE(listShown());
    h.tapKey(Key::Down);
    h.step();
    h.tapKey(Key::Enter);
    h.step(2);
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->movesMade(), 3);
    EXPECT_EQ(h.prefs().getInt(korvane::pref::SIDE_PREF, -1), 1);
}

}  // namespace
}  // namespace korvane::menus::testing
