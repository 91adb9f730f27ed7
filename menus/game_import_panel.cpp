/*
 * Takes a game or a clock setting from the player and leaves it in the preferences for the board
 * scene to find. A paste of several games passes through the game list first; a single one goes
 * straight to _ask, which keeps the text and the side to move and opens the question that
 * playPasted or cancelPaste ends. Games pasted on the board take a shorter way: start finds a flag
 * in the preferences, and the game picked goes to handOverGame with no question asked.
 */
#include "menus/game_import_panel.h"

#include "menus/game_list_panel.h"
#include "menus/menu_palette.h"
#include "notation/game_import.h"
#include "notation/pgn_list.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"
#include "scene_kit/text_fit.h"
#include "scene_kit/translation.h"
#include "scene_kit/widget_builder.h"

#include <iterator>
#include <memory>

namespace korvane::menus {

namespace {
constexpr int NOTICE_FONT     = 18;
constexpr int NOTICE_MIN_FONT = 12;
}  // namespace

void GameImportPanel::start() {
    _showClock();
    if (prefs().getInt(pref::LIST_PASTED_GAMES, 0) == 1) {
        // Cleared before the list opens, so the request is served once and a later visit to the
        // menu does not open the list again.
        prefs().setInt(pref::LIST_PASTED_GAMES, 0);
        listGamesPastedOnTheBoard();
    }
}

void GameImportPanel::listGamesPastedOnTheBoard() {
    std::optional<std::string> text = app().clipboardText();
    PgnList list                    = text ? listPgnGames(*text) : PgnList{};
    // An unreadable clipboard became an empty list above, so it takes the same way back to the
    // board as a text with one game.
    if (games == nullptr || list.games.size() < 2) {
        engine().loadScene("Chess_3D");
        return;
    }
    // Read here and written back unchanged by handOverGame, so the board keeps the mode it was in
    // when the games were pasted.
    const bool twoPlayers = prefs().getInt(pref::TWO_PLAYERS, 0) == 1;
    // The text is moved only after listPgnGames has read it. It goes along with the list because
    // the entries locate their games inside this very text.
    auto shared           = std::make_shared<const std::string>(std::move(*text));
    games->show(
        std::move(shared), std::move(list), "",
        [this, twoPlayers](const PickedGame& picked) {
            handOverGame(prefs(), picked.text, picked.whiteToMove, twoPlayers);
            engine().loadScene("Chess_3D");
        },
        [this] { engine().loadScene("Chess_3D"); });
}

void GameImportPanel::update() {
    // While a widget has the focus, Escape is left to that widget and does not cancel the
    // question.
    if (choice != nullptr && choice->activeInHierarchy() && engine().focusedWidget() == nullptr
        && input().keyPressed(platform::Key::Escape)) {
        _cancelAsked = true;
    }
}

void GameImportPanel::lateUpdate() {
    if (_cancelAsked) {
        _cancelAsked = false;
        cancelPaste();
    }
}

void GameImportPanel::_showClock() {
    if (!clockButton) {
        return;
    }
    const std::string current = prefs().getString(pref::TIME_CONTROL, "");
    // A stored control that matches no entry keeps this first label, so the button then reads "No
    // clock".
    const char* label         = CLOCKS[0].label;
    for (const ClockChoice& c : CLOCKS) {
        if (current == c.control) {
            label = c.label;
        }
    }
    clockButton->label = fill(tr("Clock: %1"), {tr(label)});
}

void GameImportPanel::nextClock() {
    const std::string current = prefs().getString(pref::TIME_CONTROL, "");
    // Stays 0 for a stored control not in the table, so the press stores the first entry. From
    // "300+0" at index 1 the step leads to "600+0"; from the last entry, (4 + 1) % 5 wraps round
    // to 0.
    std::size_t next          = 0;
    for (std::size_t i = 0; i < std::size(CLOCKS); ++i) {
        if (current == CLOCKS[i].control) {
            next = (i + 1) % std::size(CLOCKS);
        }
    }
    prefs().setString(pref::TIME_CONTROL, CLOCKS[next].control);
    _showClock();
}

void GameImportPanel::pasteGame() {
    std::optional<std::string> text = app().clipboardText();
    std::string message;
    if (!text) {
        message = tr("The clipboard holds no text, or too much to be a game.");
    } else if (PgnList list = listPgnGames(*text); games != nullptr && list.games.size() > 1) {
        // Many games: the player picks one, then is asked how to play it.
        auto shared = std::make_shared<const std::string>(std::move(*text));
        games->show(std::move(shared), std::move(list), "", [this](const PickedGame& picked) {
            _ask(picked.text, picked.whiteToMove, false);
        });
        // The empty text reaches the notice below and wipes what an earlier paste left there.
        message = "";
    } else {
        // A FEN, a lone game and a text with no listed game all come here; importGame decides
        // whether it can be played or supplies the error to show.
        GameImport in = importGame(*text);
        if (in.imported) {
            _ask(std::move(*text), in.imported->game.board.whiteTurnToMove(), in.imported->fromFen);
            // _ask has already written its own notice; going on would overwrite it with the empty
            // message.
            return;
        }
        message = in.error;
    }
    if (notice) {
        kit::showFitted(*notice, message, NOTICE_FONT, NOTICE_MIN_FONT);
    }
}

void GameImportPanel::_ask(std::string text, bool whiteToMove, bool fromFen) {
    _pasted      = std::move(text);
    _whiteToMove = whiteToMove;
    if (choice) {
        choice->setActive(true);
    }
    if (notice) {
        kit::showFitted(*notice, fromFen ? tr("Position read.") : tr("Game read."), NOTICE_FONT,
                        NOTICE_MIN_FONT);
    }
}

void handOverGame(platform::PreferenceStore& prefs,
                  const std::string& text,
                  bool whiteToMove,
                  bool twoPlayers) {
    prefs.setString(pref::PENDING_GAME, text);
    prefs.setInt(pref::TWO_PLAYERS, twoPlayers ? 1 : 0);
    // The side is 0 when White is to move and 1 when Black is. For two players the stored side is
    // left alone, so the player's earlier preference survives.
    if (!twoPlayers) {
        prefs.setInt(pref::SIDE_PREF, whiteToMove ? 0 : 1);
    }
}

void GameImportPanel::playPasted(bool twoPlayers) {
    // _pasted is empty until _ask fills it and again after a cancel, so a pending game is never
    // replaced by an empty one.
    if (_pasted.empty()) {
        return;
    }
    handOverGame(prefs(), _pasted, _whiteToMove, twoPlayers);
    engine().loadScene("Chess_3D");
}

void GameImportPanel::cancelPaste() {
    _pasted.clear();
    if (choice) {
        choice->setActive(false);
    }
}

GameImportPanel& buildGameImportPanel(kit::WidgetBuilder& b,
                                      platform::GameObject& parent,
                                      platform::GameObject& owner) {
    // The button callbacks below keep a reference to this component, so it must outlive the
    // buttons and stay where it is.
    auto& panel                 = owner.addComponent<GameImportPanel>();
    platform::GameObject& clock = b.button(
        "TimeControlButton", &parent, {1005, 672}, {180, 44}, "Clock: No clock",
        [&panel] { panel.nextClock(); }, palette::BUTTON, 18);
    panel.clockButton = clock.getComponent<platform::Button>();
    b.button(
        "PasteGame", &parent, {1180, 672}, {150, 44}, "Paste game", [&panel] { panel.pasteGame(); },
        palette::BUTTON, 18);
    panel.notice = b.text("PasteNotice", &parent, {900, 632}, {740, 28}, "", NOTICE_FONT,
                          palette::MUTED, platform::TextAlign::MiddleRight)
                       .getComponent<platform::Text>();

    // The list first, so that the question about the game picked there is drawn over it.
    panel.games = &buildGameListPanel(b, owner);
    platform::GameObject& choice =
        b.image("PastePanel", nullptr, {640, 360}, {1280, 720}, "ui.white", palette::DIM, true);
    b.image("PasteBox", &choice, {0, 0}, {560, 220}, "ui.white", palette::PANEL);
    b.text("PasteQuestion", &choice, {0, 60}, {520, 40}, "Play this game", 28);
    b.button(
        "PasteVsComputer", &choice, {-140, -10}, {240, 60}, "Play the Computer",
        [&panel] { panel.playPasted(false); }, palette::ACCENT, 20);
    b.button(
        "PasteTwoPlayers", &choice, {140, -10}, {240, 60}, "Two Players",
        [&panel] { panel.playPasted(true); }, palette::BUTTON, 20);
    b.button(
        "PasteCancel", &choice, {0, -80}, {200, 48}, "Cancel", [&panel] { panel.cancelPaste(); },
        palette::BUTTON, 18);
    // Hidden once its children are built; _ask shows it when there is a game to ask about.
    choice.setActive(false);
    panel.choice = &choice;
    panel.games->coveredBy.push_back(&choice);
    return panel;
}

}  // namespace korvane::menus
