#pragma once
// The menu scene's controller: five screens (the main choice, continue or start anew, the
// computer's strength and side, the two players' profiles, the options) and the launch of
// the board. Each screen is a row of one table that says which of the sliding elements
// stand on it and what the title reads; a change of screen slides every element to its
// spot on the new screen, or to its home off screen, all at once. A press acts even while
// elements slide: the next change redirects them from wherever they are. What a press
// leads to is a second table, from the current screen and the press to the next screen.
// Play and continue put the loading cover up at once and load the board scene "Chess_3D";
// that and the preference keys are the menu's only outputs.

#include "menus/menu_layout.h"
#include "platform/component.h"
#include "platform/math.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class GameObject;
}

namespace korvane::menus {

enum class MenuScreen : std::uint8_t {
    Main,           // play the computer or two players
    ContinueOrNew,  // one player with a saved game: continue it or start anew
    Computer,       // the computer's strength and the player's side
    TwoPlayers,     // the two players' names and pictures
    Options,        // the option toggles and player 1's profile
    Launch,         // the loading cover, then the board scene
};

// What the player asks of the menu, whichever control or key asks it.
enum class MenuEvent : std::uint8_t {
    OnePlayer,
    TwoPlayers,
    Options,
    Back,
    NewGame,
    Continue,
    Play,
};

// The elements that slide between screens, each on one axis (the choices on both).
enum class MenuMover : std::uint8_t {
    OnePlayer,      // pve
    TwoPlayer,      // pvp
    Quit,           // qb
    Rules,          // fb
    OptionsButton,  // ob
    Back,           // bb
    Play,           // pb
    SavedNote,      // fbg
    NewGame,        // newGame
    LastGame,       // lastGame
    Strength,       // aiLevel
    Settings,       // Settings
    Player1,        // p1Avatar
    Player2,        // p2Avatar
    Title,          // mainTXT
};
inline constexpr std::size_t MOVER_COUNT = 15;

// One row of the flow: on screen `from`, the press `event` leads to `to`, or to
// `toWithSavedGame` when a one-player game is saved; a row with `toOpener` leads back to
// the screen the options panel was opened from. A press with no row means nothing there.
struct MenuTransition {
    MenuScreen from;
    MenuEvent event;
    MenuScreen to;
    MenuScreen toWithSavedGame;
    bool toOpener = false;
};

// The scene's objects the controller drives, handed over by the scene builder. The sliding
// elements carry the names a script presses them by.
struct MenuWidgets {
    platform::GameObject* pve      = nullptr;  // play the computer
    platform::GameObject* pvp      = nullptr;  // two players
    platform::GameObject* qb       = nullptr;  // quit
    platform::GameObject* fb       = nullptr;  // the rules of chess
    platform::GameObject* ob       = nullptr;  // options
    platform::GameObject* bb       = nullptr;  // back
    platform::GameObject* pb       = nullptr;  // play
    platform::GameObject* fbg      = nullptr;  // the options panel's "saved at once" note
    platform::GameObject* newGame  = nullptr;
    platform::GameObject* lastGame = nullptr;  // continue
    platform::GameObject* aiLevel  = nullptr;  // the strength and side panel
    platform::GameObject* Settings = nullptr;  // the options panel
    platform::GameObject* p1Avatar = nullptr;  // the two-player screen's profile cards
    platform::GameObject* p2Avatar = nullptr;
    platform::GameObject* mainTXT  = nullptr;  // the title

    platform::GameObject* versa          = nullptr;  // the version text
    platform::GameObject* quitPanel      = nullptr;
    platform::GameObject* gameModePanel  = nullptr;
    platform::GameObject* loadPanel      = nullptr;
    platform::GameObject* wSide          = nullptr;
    platform::GameObject* bSide          = nullptr;
    platform::GameObject* rSide          = nullptr;
    platform::GameObject* p1AvatarIcon   = nullptr;
    platform::GameObject* p2AvatarIcon   = nullptr;
    platform::GameObject* p1ProfName     = nullptr;  // the two-player screen's name fields
    platform::GameObject* p2ProfName     = nullptr;
    platform::GameObject* p1Place        = nullptr;  // the labels showing the stored names
    platform::GameObject* p2Place        = nullptr;
    platform::GameObject* playerName     = nullptr;  // player 1 in the options panel
    platform::GameObject* playerAvatar   = nullptr;
    platform::GameObject* playerOptPlace = nullptr;
    platform::GameObject* soundTog       = nullptr;
    platform::GameObject* sbTog          = nullptr;
    platform::GameObject* amTog          = nullptr;
    platform::GameObject* rtsTog         = nullptr;
    platform::GameObject* lettersTog     = nullptr;  // local piece letters in the log
    platform::GameObject* turnTog        = nullptr;  // two-player board turned for each player
    platform::GameObject* pbIcon         = nullptr;
    // The controls that stop reacting once the board is on its way.
    std::vector<platform::GameObject*> butsArray;
    // Layers over the menu that take the back key while they are shown (the game list).
    std::vector<const platform::GameObject*> backKeyLayers;

    platform::GameObject* mover(MenuMover m) const;
};

// The two colours between which the chosen side button pulses.
inline constexpr platform::Color SIDE_BASE_COLOUR{0.93f, 0.93f, 0.93f, 1.0f};
inline constexpr platform::Color SIDE_CHOSEN_COLOUR{0.45f, 0.85f, 0.55f, 1.0f};

// How long one change of screen takes: every element slides at once, in this time.
inline constexpr float SLIDE_SECONDS = 0.25f;

// The screen a press leads to from `from`, if any. The options panel closes to the screen
// it was opened from, except that the continue-or-new choice closes to the main screen
// (its two buttons come out again with the one-player button).
struct MenuNext {
    bool moves    = false;
    MenuScreen to = MenuScreen::Main;
};
MenuNext nextScreen(MenuScreen from, MenuEvent event, bool savedGame, MenuScreen openedFrom);

// The title a screen shows.
std::string_view screenTitle(MenuScreen screen);

// Whether the element stands on the screen (otherwise it waits at its home).
bool shownOn(MenuScreen screen, MenuMover mover);

class AnimatorDot : public platform::Component {
public:
    void wire(const MenuWidgets& widgets);

    void start() override;
    void update() override;

    // Operations bound to the scene's controls.
    void checkIfLastGame();  // the one-player button
    void twoPlayersGame();
    void optionsPreCall();
    void checkBB();    // the back button
    void checkBack();  // the back key: the back button, or the quit question on the main screen
    void checkQuit();
    void cancelQuit();
    void hideStartButs(bool newG);  // new game (true) or continue (false)
    void checkPB();                 // play
    void clearSavedGame();
    void sideSelected(int side);
    void changeAvatar1();
    void changeAvatar2();
    void saveProf1();
    void saveProf2();
    void SoundSwitcher();
    void SBSwitcher();
    void AMSwitcher();
    void RTS_Switcher();
    void LettersSwitcher();
    void TurnBoardSwitcher();

    MenuScreen screen() const { return _screen; }
    // The screen the options panel was opened from.
    MenuScreen openedFrom() const { return _openedFrom; }
    // False once the board is launched: no control reacts then.
    bool buttonsFree() const { return _buttonsFree; }

    // Where an element waits while its screen is not shown: its place as the scene built
    // it, off the canvas, on the axis it slides along.
    float homeOf(MenuMover mover) const { return _homes[static_cast<std::size_t>(mover)]; }

private:
    void _handle(MenuEvent event);
    void _show(MenuScreen screen);
    void _place(MenuScreen screen);
    void _slide(MenuMover mover, platform::Vec2 to, bool deactivateOnArrival);
    platform::Vec2 _target(MenuMover mover, MenuScreen screen, const MenuSpots& at) const;
    bool _anySliding() const;
    void _launch();
    void _lockButtons();
    void _click();
    void _showAvatar(platform::GameObject* image, int slot);
    void _showText(platform::GameObject* label, const std::string& text);
    void _showToggle(platform::GameObject* toggle, int value);
    MenuSpots _spots() const;

    MenuWidgets _w;
    MenuScreen _screen     = MenuScreen::Main;
    MenuScreen _openedFrom = MenuScreen::Main;
    bool _buttonsFree      = true;
    bool _loading          = false;
    std::string _lastGame;  // the stored saved game as read at start
    int _sidePref  = 2;
    int _avaSlot1  = 0;
    int _avaSlot2  = 1;
    int _soundsEn  = 1;
    int _sbEn      = 1;
    int _amEn      = 1;
    int _rtsEn     = 0;
    int _lettersEn = 0;
    int _turnEn    = 1;
    std::array<float, MOVER_COUNT> _homes{};
    // The spots the shown screen was laid out for; a canvas of another shape moves the
    // shown elements to its own.
    MenuSpots _shownSpots;
};

}  // namespace korvane::menus
