#pragma once

#include "platform/component.h"

#include <string>

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

namespace korvane::kit {
class WidgetBuilder;
}

namespace platform {
class PreferenceStore;
}

namespace korvane::menus {

class GameListPanel;

// Hands a game to the board scene, which starts from it in place of a saved game: against
// the computer the player takes the side to move.
void handOverGame(platform::PreferenceStore& prefs,
                  const std::string& text,
                  bool whiteToMove,
                  bool twoPlayers);

// The time control for new games, and "Paste game": a PGN or FEN on the clipboard is
// checked whole; a bad one is named in a notice and changes nothing, a good one asks
// whether to play it against the computer (the player takes the side to move) or for two
// players, then starts the board scene from it. A paste of more than one game opens the
// game list first; the game opened there is the one asked about.
class GameImportPanel : public platform::Component {
public:
    platform::Button* clockButton = nullptr;
    platform::Text* notice        = nullptr;
    platform::GameObject* choice  = nullptr;  // the computer / two players question
    GameListPanel* games          = nullptr;  // the list of a paste of many games

    // The choices of the time-control button, in order: the PGN TimeControl text ("" for
    // none) and the label.
    struct ClockChoice {
        const char* control;
        const char* label;
    };
    static constexpr ClockChoice CLOCKS[] = {
        {"", "No clock"},        {"300+0", "5 min"},   {"600+0", "10 min"},
        {"900+10", "15 + 10 s"}, {"1800+0", "30 min"},
    };

    void start() override;
    // Escape on the question is its Cancel (taken at the end of the frame, so that the
    // list under the question and the menu leave the key alone).
    void update() override;
    void lateUpdate() override;
    void nextClock();
    void pasteGame();
    void playPasted(bool twoPlayers);
    void cancelPaste();
    // Lists the clipboard's games for the board scene, which left for the menu on a paste
    // of many games: the game opened there starts the board in the board's mode (against
    // the computer the player takes the side to move); a cancelled list, or a clipboard
    // that no longer holds many games, goes back to the board, whose saved game is as it was.
    void listGamesPastedOnTheBoard();

private:
    void _showClock();
    void _ask(std::string text, bool whiteToMove, bool fromFen);
    std::string _pasted;
    bool _whiteToMove = true;
    bool _cancelAsked = false;
};

// Builds the two buttons ("TimeControlButton", "PasteGame"), the notice ("PasteNotice"), the
// game list (menus/game_list_panel.h) and over it the choice panel ("PastePanel" with
// "PasteVsComputer", "PasteTwoPlayers", "PasteCancel") under `parent`, with the components
// on `owner`.
GameImportPanel& buildGameImportPanel(kit::WidgetBuilder& b,
                                      platform::GameObject& parent,
                                      platform::GameObject& owner);

}  // namespace korvane::menus
