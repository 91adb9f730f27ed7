#include "menus/game_import_panel.h"

#include "menus/menu_palette.h"
#include "notation/game_import.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"
#include "scene_kit/text_fit.h"
#include "scene_kit/translation.h"
#include "scene_kit/widget_builder.h"

#include <iterator>

namespace korvane::menus {

namespace {
constexpr int NOTICE_FONT     = 18;
constexpr int NOTICE_MIN_FONT = 12;
}  // namespace

void GameImportPanel::start() {
    _showClock();
}

void GameImportPanel::_showClock() {
    if (!clockButton) {
        return;
    }
    const std::string current = prefs().getString(pref::TIME_CONTROL, "");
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
    } else {
        GameImport in = importGame(*text);
        if (in.imported) {
            _pasted      = std::move(*text);
            _whiteToMove = in.imported->game.board.whiteTurnToMove();
            if (choice) {
                choice->setActive(true);
            }
            message = in.imported->fromFen ? tr("Position read.") : tr("Game read.");
        } else {
            message = in.error;
        }
    }
    if (notice) {
        kit::showFitted(*notice, message, NOTICE_FONT, NOTICE_MIN_FONT);
    }
}

void GameImportPanel::playPasted(bool twoPlayers) {
    if (_pasted.empty()) {
        return;
    }
    prefs().setString(pref::PENDING_GAME, _pasted);
    prefs().setInt(pref::TWO_PLAYERS, twoPlayers ? 1 : 0);
    if (!twoPlayers) {
        prefs().setInt(pref::SIDE_PREF, _whiteToMove ? 0 : 1);
    }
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
    choice.setActive(false);
    panel.choice = &choice;
    return panel;
}

}  // namespace korvane::menus
