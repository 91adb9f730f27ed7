#include "menus/animator_dot.h"

#include "menus/avatar_slots.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"
#include "scene_kit/translation.h"

#include <cmath>

namespace korvane::menus {

namespace {

using Mover  = MenuMover;
using Screen = MenuScreen;
using Event  = MenuEvent;

constexpr const char* CLICK_SOUND = "click";

// The whole flow. Options opens from every screen but itself and the launch.
constexpr MenuTransition TRANSITIONS[] = {
    {Screen::Main, Event::OnePlayer, Screen::Computer, Screen::ContinueOrNew},
    {Screen::Main, Event::TwoPlayers, Screen::TwoPlayers, Screen::TwoPlayers},
    {Screen::Main, Event::Options, Screen::Options, Screen::Options},
    {Screen::ContinueOrNew, Event::NewGame, Screen::Computer, Screen::Computer},
    {Screen::ContinueOrNew, Event::Continue, Screen::Launch, Screen::Launch},
    {Screen::ContinueOrNew, Event::Back, Screen::Main, Screen::Main},
    {Screen::ContinueOrNew, Event::Options, Screen::Options, Screen::Options},
    {Screen::Computer, Event::Play, Screen::Launch, Screen::Launch},
    {Screen::Computer, Event::Back, Screen::Main, Screen::Main},
    {Screen::Computer, Event::Options, Screen::Options, Screen::Options},
    {Screen::TwoPlayers, Event::Play, Screen::Launch, Screen::Launch},
    {Screen::TwoPlayers, Event::Back, Screen::Main, Screen::Main},
    {Screen::TwoPlayers, Event::Options, Screen::Options, Screen::Options},
    {Screen::Options, Event::Back, Screen::Main, Screen::Main, true},
};

// What each screen shows: its title and the elements that stand on it.
struct ScreenContent {
    Screen screen;
    std::string_view title;
    std::uint32_t shown;  // bit i: MenuMover i stands on the screen
};

constexpr std::uint32_t bit(Mover m) {
    return 1u << static_cast<unsigned>(m);
}

constexpr std::uint32_t bits(std::initializer_list<Mover> movers) {
    std::uint32_t set = 0;
    for (Mover m : movers) {
        set |= bit(m);
    }
    return set;
}

// One title for the main screen however it was reached; the options panel carries its own
// heading, so the title above it is empty.
constexpr ScreenContent SCREENS[] = {
    {Screen::Main, "Korvane Chess",
     bits({Mover::OnePlayer, Mover::TwoPlayer, Mover::Quit, Mover::Rules, Mover::OptionsButton,
           Mover::Title})},
    {Screen::ContinueOrNew, "Korvane Chess",
     bits({Mover::OnePlayer, Mover::NewGame, Mover::LastGame, Mover::Back, Mover::Rules,
           Mover::OptionsButton, Mover::Title})},
    {Screen::Computer, "Play the Computer",
     bits({Mover::Strength, Mover::Back, Mover::Play, Mover::OptionsButton, Mover::Title})},
    {Screen::TwoPlayers, "Two Players",
     bits({Mover::Player1, Mover::Player2, Mover::Back, Mover::Play, Mover::OptionsButton,
           Mover::Title})},
    {Screen::Options, "",
     bits({Mover::Settings, Mover::Back, Mover::SavedNote, Mover::Rules, Mover::Title})},
    {Screen::Launch, "", 0},
};

const ScreenContent& contentOf(Screen screen) {
    for (const ScreenContent& c : SCREENS) {
        if (c.screen == screen) {
            return c;
        }
    }
    return SCREENS[0];
}

enum class Axis : std::uint8_t {
    X,
    Y,
    XY
};

constexpr Axis axisOf(Mover m) {
    switch (m) {
    case Mover::OnePlayer:
    case Mover::TwoPlayer:
    case Mover::Strength:
    case Mover::Settings:
    case Mover::Player1:
    case Mover::Player2:
        return Axis::X;
    case Mover::NewGame:
    case Mover::LastGame:
        return Axis::XY;
    default:
        return Axis::Y;
    }
}

// The elements that are switched off while they are away: the choices rest under the
// one-player button, on the canvas. Everything else waits off the canvas.
constexpr bool offWhileAway(Mover m) {
    return m == Mover::NewGame || m == Mover::LastGame;
}

// Ping-pong of `t` between 0 and 1 with a period of 2.
float pingPong(double t) {
    // The remainder is taken in double before narrowing, so a large running time keeps its
    // fraction. For t = 3.25 the phase is 1.25 and the result 2 - 1.25 = 0.75.
    const double phase = std::fmod(std::fabs(t), 2.0);
    return static_cast<float>(phase <= 1.0 ? phase : 2.0 - phase);
}

// Runs `fn` on the object's widget of that type, when there is one.
template <class Widget, class Fn>
void withWidget(platform::GameObject* object, Fn&& fn) {
    // A null object or one without the widget is skipped silently, so callers can pass references
    // that were not set in the scene.
    if (object != nullptr) {
        if (auto* widget = object->getComponent<Widget>()) {
            fn(*widget);
        }
    }
}

// Locks or unlocks whatever control sits on the object.
void setInteractable(platform::GameObject* object, bool on) {
    // The generic lambda fits all four control types. An object that carries several of them has
    // each one switched.
    auto set = [on](auto& control) { control.interactable = on; };
    withWidget<platform::Button>(object, set);
    withWidget<platform::Toggle>(object, set);
    withWidget<platform::Slider>(object, set);
    withWidget<platform::InputField>(object, set);
}

void setActive(platform::GameObject* object, bool on) {
    if (object != nullptr) {
        object->setActive(on);
    }
}

const std::string* fieldText(const platform::GameObject* field) {
    if (field == nullptr) {
        return nullptr;
    }
    const auto* input = field->getComponent<platform::InputField>();
    // Points into the widget's own text, so callers copy it before doing anything that could
    // change the field.
    return input != nullptr ? &input->text() : nullptr;
}

int toggleState(const platform::GameObject* toggle, int fallback) {
    if (toggle == nullptr) {
        // Without a toggle the caller's current value comes back, so the switchers below store the
        // setting unchanged.
        return fallback;
    }
    const auto* control = toggle->getComponent<platform::Toggle>();
    return control == nullptr ? fallback : (control->isOn() ? 1 : 0);
}

}  // namespace

platform::GameObject* MenuWidgets::mover(MenuMover m) const {
    switch (m) {
    case Mover::OnePlayer:
        return pve;
    case Mover::TwoPlayer:
        return pvp;
    case Mover::Quit:
        return qb;
    case Mover::Rules:
        return fb;
    case Mover::OptionsButton:
        return ob;
    case Mover::Back:
        return bb;
    case Mover::Play:
        return pb;
    case Mover::SavedNote:
        return fbg;
    case Mover::NewGame:
        return newGame;
    case Mover::LastGame:
        return lastGame;
    case Mover::Strength:
        return aiLevel;
    case Mover::Settings:
        return Settings;
    case Mover::Player1:
        return p1Avatar;
    case Mover::Player2:
        return p2Avatar;
    case Mover::Title:
        return mainTXT;
    }
    return nullptr;
}

MenuNext nextScreen(MenuScreen from, MenuEvent event, bool savedGame, MenuScreen openedFrom) {
    for (const MenuTransition& t : TRANSITIONS) {
        if (t.from != from || t.event != event) {
            continue;
        }
        if (t.toOpener) {
            const bool back = openedFrom == Screen::Computer || openedFrom == Screen::TwoPlayers;
            return {true, back ? openedFrom : Screen::Main};
        }
        return {true, savedGame ? t.toWithSavedGame : t.to};
    }
    return {};
}

std::string_view screenTitle(MenuScreen screen) {
    return contentOf(screen).title;
}

bool shownOn(MenuScreen screen, MenuMover mover) {
    return (contentOf(screen).shown & bit(mover)) != 0;
}

void AnimatorDot::wire(const MenuWidgets& widgets) {
    _w = widgets;
}

// Where the current canvas's arrangement puts each screen's elements.
MenuSpots AnimatorDot::_spots() const {
    return menuLayoutFor(engine().canvasSize()).spots;
}

// Where an element goes for a screen: its spot when it stands on the screen, its home
// otherwise. The choices come out from under the one-player button and go back under it,
// wherever that button is heading.
platform::Vec2 AnimatorDot::_target(Mover mover, Screen screen, const MenuSpots& at) const {
    const bool shown = shownOn(screen, mover);
    const float home = homeOf(mover);
    switch (mover) {
    case Mover::OnePlayer:
        return {shown ? (screen == Screen::Main ? at.modeLeftX : at.centreX) : home, 0};
    case Mover::TwoPlayer:
        return {shown ? at.modeRightX : home, 0};
    case Mover::Strength:
    case Mover::Settings:
        return {shown ? at.centreX : home, 0};
    case Mover::Player1:
        return {shown ? at.player1X : home, 0};
    case Mover::Player2:
        return {shown ? at.player2X : home, 0};
    case Mover::Play:
        return {0, shown ? at.playY : home};
    case Mover::SavedNote:
        return {0, shown ? at.noteY : home};
    case Mover::Title:
        return {0, shown ? at.titleY : home};
    case Mover::NewGame:
    case Mover::LastGame:
        if (shown) {
            return mover == Mover::NewGame ? at.newGame : at.lastGame;
        } else {
            const platform::GameObject* pve = _w.mover(Mover::OnePlayer);
            const float y                   = pve != nullptr ? pve->localPosition().y : 0.0f;
            return {_target(Mover::OnePlayer, screen, at).x, y};
        }
    default:
        return {0, shown ? at.rowY : home};
    }
}

void AnimatorDot::_slide(Mover mover, platform::Vec2 to, bool deactivateOnArrival) {
    platform::GameObject* object = _w.mover(mover);
    if (object == nullptr) {
        return;
    }
    const platform::Vec3 now = object->localPosition();
    const Axis axis          = axisOf(mover);
    const bool there = (axis == Axis::Y || now.x == to.x) && (axis == Axis::X || now.y == to.y);
    if (there && !tweens().isSliding(*object)) {
        if (deactivateOnArrival) {
            object->setActive(false);
        }
        return;
    }
    platform::TweenOptions options;
    options.time = SLIDE_SECONDS;
    options.ease = platform::Ease::InOutSine;
    // Positions on the menu's stage, which the stage script fits into the canvas.
    options.local = true;
    if (deactivateOnArrival) {
        options.onComplete = [object] { object->setActive(false); };
    }
    // A new slide replaces the element's running one; an identical one is dropped and the
    // running one goes on.
    switch (axis) {
    case Axis::X:
        tweens().moveX(*object, to.x, options);
        break;
    case Axis::Y:
        tweens().moveY(*object, to.y, options);
        break;
    case Axis::XY:
        tweens().moveXY(*object, to.x, to.y, options);
        break;
    }
}

// Slides every element to where `screen` wants it, all at once.
void AnimatorDot::_show(Screen screen) {
    _screen            = screen;
    const MenuSpots at = _spots();
    _shownSpots        = at;
    if (screen != Screen::Launch) {
        _showText(_w.mover(Mover::Title), std::string(screenTitle(screen)));
    }
    for (std::size_t i = 0; i < MOVER_COUNT; ++i) {
        const auto mover             = static_cast<Mover>(i);
        platform::GameObject* object = _w.mover(mover);
        if (object == nullptr) {
            continue;
        }
        const bool shown        = shownOn(screen, mover);
        const platform::Vec2 to = _target(mover, screen, at);
        if (offWhileAway(mover)) {
            if (!shown && !object->activeSelf()) {
                continue;  // already away
            }
            if (shown && !object->activeSelf()) {
                if (axisOf(mover) == Axis::XY) {
                    // Out from under the one-player button, where that button is going.
                    const platform::Vec3 z = object->localPosition();
                    const float pveY       = _w.mover(Mover::OnePlayer) != nullptr
                                                 ? _w.mover(Mover::OnePlayer)->localPosition().y
                                                 : z.y;
                    object->setLocalPosition({_target(Mover::OnePlayer, screen, at).x, pveY, z.z});
                }
                object->setActive(true);
            }
        }
        _slide(mover, to, offWhileAway(mover) && !shown);
    }
}

// Puts the shown screen's elements straight where the current canvas wants them (after a
// resize, when nothing slides).
void AnimatorDot::_place(Screen screen) {
    const MenuSpots at = _spots();
    _shownSpots        = at;
    for (std::size_t i = 0; i < MOVER_COUNT; ++i) {
        const auto mover             = static_cast<Mover>(i);
        platform::GameObject* object = _w.mover(mover);
        if (object == nullptr || (offWhileAway(mover) && !object->activeSelf())) {
            continue;
        }
        const platform::Vec2 to = _target(mover, screen, at);
        const platform::Vec3 p  = object->localPosition();
        const Axis axis         = axisOf(mover);
        object->setLocalPosition({axis == Axis::Y ? p.x : to.x, axis == Axis::X ? p.y : to.y, p.z});
    }
}

bool AnimatorDot::_anySliding() const {
    for (std::size_t i = 0; i < MOVER_COUNT; ++i) {
        const platform::GameObject* object = _w.mover(static_cast<Mover>(i));
        if (object != nullptr && tweens().isSliding(*object)) {
            return true;
        }
    }
    return false;
}

void AnimatorDot::_handle(Event event) {
    const MenuNext next =
        nextScreen(_screen, event, _lastGame != korvane::pref::SAVED_GAME_NONE, _openedFrom);
    if (!next.moves || !_buttonsFree) {
        return;
    }
    _click();
    if (next.to == Screen::Options) {
        _openedFrom = _screen;
    }
    if (next.to == Screen::Launch) {
        _launch();
        return;
    }
    _show(next.to);
}

// The board is what the player asked for: the loading cover comes up at once, over the menu
// as it stands, and the board scene replaces the menu on the next frame, so the cover is
// drawn while the board is built.
void AnimatorDot::_launch() {
    _screen = Screen::Launch;
    _lockButtons();
    setActive(_w.loadPanel, true);
}

void AnimatorDot::_lockButtons() {
    _buttonsFree = false;
    for (auto* button : _w.butsArray) {
        setInteractable(button, false);
    }
}

void AnimatorDot::_click() {
    audio().play(CLICK_SOUND, 1.0f, &gameObject());
}

void AnimatorDot::_showAvatar(platform::GameObject* image, int slot) {
    withWidget<platform::Image>(image,
                                [slot](auto& picture) { picture.image = avatarImageName(slot); });
}

void AnimatorDot::_showText(platform::GameObject* label, const std::string& text) {
    // Titles and default names ("Player 1") in the player's language; a name the player
    // typed has no entry in the catalogue and shows as typed.
    withWidget<platform::Text>(label, [&text](auto& shown) { shown.text = tr(text); });
}

void AnimatorDot::_showToggle(platform::GameObject* toggle, int value) {
    withWidget<platform::Toggle>(toggle,
                                 [value](auto& control) { control.setIsOn(value == 1, false); });
}

// --- scene start and frame -------------------------------------------------------------------

void AnimatorDot::start() {
    _showText(_w.versa, "ver. " + app().version());
    // Every element starts where the scene built it, off the canvas: that is its home.
    for (std::size_t i = 0; i < MOVER_COUNT; ++i) {
        const auto mover = static_cast<Mover>(i);
        if (const platform::GameObject* object = _w.mover(mover)) {
            const platform::Vec3 p = object->localPosition();
            _homes[i]              = axisOf(mover) == Axis::Y ? p.y : p.x;
        }
    }
    _lastGame = prefs().getString(korvane::pref::SAVED_GAME_LIST, korvane::pref::SAVED_GAME_NONE);
    _show(Screen::Main);

    _avaSlot1 = storedAvatar(prefs().getInt(korvane::pref::AVATAR1, 0));
    _showAvatar(_w.p1AvatarIcon, _avaSlot1);
    _showAvatar(_w.playerAvatar, _avaSlot1);
    _avaSlot2 = storedAvatar(prefs().getInt(korvane::pref::AVATAR2, 1));
    _showAvatar(_w.p2AvatarIcon, _avaSlot2);
    const std::string p1Name = prefs().getString(korvane::pref::PROF_NAME1, "Player 1");
    _showText(_w.p1Place, p1Name);
    _showText(_w.playerOptPlace, p1Name);
    _showText(_w.p2Place, prefs().getString(korvane::pref::PROF_NAME2, "Player 2"));

    _soundsEn = prefs().getInt(korvane::pref::SOUNDS, 1);
    // The menu shows sound on when the option was never set, while the board's sound
    // switch reads an absent option as off; storing what the menu shows keeps the first
    // game from starting silent under a toggle that says sound is on.
    if (!prefs().hasKey(korvane::pref::SOUNDS)) {
        prefs().setInt(korvane::pref::SOUNDS, _soundsEn);
    }
    audio().setListenerVolume(_soundsEn == 1 ? 1.0f : 0.0f);
    _showToggle(_w.soundTog, _soundsEn);
    _sbEn  = prefs().getInt(korvane::pref::SB_BUT, 1);
    _amEn  = prefs().getInt(korvane::pref::AM_BUT, 1);
    _rtsEn = prefs().getInt(korvane::pref::RTS, 0);
    _showToggle(_w.sbTog, _sbEn);
    _showToggle(_w.amTog, _amEn);
    _showToggle(_w.rtsTog, _rtsEn);
    _lettersEn = prefs().getInt(korvane::pref::LOCAL_PIECE_LETTERS, 0) == 1 ? 1 : 0;
    _showToggle(_w.lettersTog, _lettersEn);
    _turnEn = prefs().getInt(korvane::pref::TURN_BOARD_FOR_PLAYERS, 1) == 0 ? 0 : 1;
    _showToggle(_w.turnTog, _turnEn);
}

void AnimatorDot::update() {
    if (_screen == Screen::Launch) {
        if (!_loading) {
            _loading = true;
            engine().loadScene("Chess_3D");
        }
        return;
    }
    // A canvas of another shape: the shown screen moves to its spots there, at once when
    // it stands still, by its slides when it is on its way.
    const MenuSpots at = _spots();
    if (at != _shownSpots) {
        if (_anySliding()) {
            _show(_screen);
        } else {
            _place(_screen);
        }
    }
    _sidePref = prefs().getInt(korvane::pref::SIDE_PREF, 2);
    setInteractable(_w.mover(Mover::OptionsButton), _screen != Screen::Options);

    const float t = pingPong(time().time());
    withWidget<platform::Image>(_w.pbIcon, [t](auto& icon) {
        icon.color = {1.0f - t, 1.0f, 1.0f, 1.0f};
    });
    if (_sidePref >= 0 && _sidePref <= 2) {
        platform::GameObject* sides[] = {_w.wSide, _w.bSide, _w.rSide};
        for (int i = 0; i < 3; ++i) {
            withWidget<platform::Button>(sides[i], [&](auto& button) {
                button.color = i == _sidePref
                                   ? platform::Color::lerp(SIDE_BASE_COLOUR, SIDE_CHOSEN_COLOUR, t)
                                   : SIDE_BASE_COLOUR;
            });
        }
    }
    audio().setListenerVolume(_soundsEn == 1 ? 5.0f : 0.0f);

    // The back key does what the back button does, and closes the quit question. While the
    // consent panel hides the menu the key is the panel's, not the menu's.
    const platform::GameObject* title = _w.mover(Mover::Title);
    bool menuShown                    = title == nullptr || title->activeInHierarchy();
    for (const platform::GameObject* layer : _w.backKeyLayers) {
        menuShown = menuShown && !(layer != nullptr && layer->activeInHierarchy());
    }
    if (menuShown && input().keyPressed(platform::Key::Escape)
        && engine().focusedWidget() == nullptr) {
        if (_w.quitPanel != nullptr && _w.quitPanel->activeSelf()) {
            cancelQuit();
        } else {
            checkBack();
        }
    }
}

// --- presses -------------------------------------------------------------------------------

void AnimatorDot::checkIfLastGame() {
    _handle(Event::OnePlayer);
}

void AnimatorDot::twoPlayersGame() {
    _handle(Event::TwoPlayers);
}

void AnimatorDot::optionsPreCall() {
    _handle(Event::Options);
}

void AnimatorDot::checkBB() {
    _handle(Event::Back);
}

void AnimatorDot::checkBack() {
    if (_screen == Screen::Main) {
        _click();
        checkQuit();
    } else {
        checkBB();
    }
}

void AnimatorDot::checkQuit() {
    if (!_buttonsFree) {
        return;
    }
    setActive(_w.quitPanel, true);
    setActive(_w.gameModePanel, false);
}

void AnimatorDot::cancelQuit() {
    setActive(_w.quitPanel, false);
    setActive(_w.gameModePanel, true);
}

void AnimatorDot::hideStartButs(bool newG) {
    if (_screen != Screen::ContinueOrNew || !_buttonsFree) {
        return;
    }
    if (!newG) {
        prefs().setInt(korvane::pref::TWO_PLAYERS, 0);
    }
    _handle(newG ? Event::NewGame : Event::Continue);
}

// Play: a new game against the computer clears the saved one; a two-player game keeps it.
// The keys are written before anything slides, so the board reads them whenever it loads.
void AnimatorDot::checkPB() {
    if (!_buttonsFree) {
        return;
    }
    if (_screen == Screen::Computer) {
        clearSavedGame();
        prefs().setInt(korvane::pref::LOGGED_MOVES, 0);
        prefs().setInt(korvane::pref::TWO_PLAYERS, 0);
    } else if (_screen == Screen::TwoPlayers) {
        prefs().setInt(korvane::pref::TWO_PLAYERS, 1);
    }
    _handle(Event::Play);
}

// --- settings ------------------------------------------------------------------------------

void AnimatorDot::clearSavedGame() {
    prefs().setString(korvane::pref::SAVED_GAME_LIST, korvane::pref::SAVED_GAME_NONE);
    _lastGame = prefs().getString(korvane::pref::SAVED_GAME_LIST, korvane::pref::SAVED_GAME_NONE);
}

void AnimatorDot::sideSelected(int side) {
    prefs().setInt(korvane::pref::SIDE_PREF, side);
}

void AnimatorDot::changeAvatar1() {
    _avaSlot1 = nextAvatar(_avaSlot1);
    _showAvatar(_w.p1AvatarIcon, _avaSlot1);
    _showAvatar(_w.playerAvatar, _avaSlot1);
    prefs().setInt(korvane::pref::AVATAR1, _avaSlot1);
}

void AnimatorDot::changeAvatar2() {
    _avaSlot2 = nextAvatar(_avaSlot2);
    _showAvatar(_w.p2AvatarIcon, _avaSlot2);
    prefs().setInt(korvane::pref::AVATAR2, _avaSlot2);
}

// A name edit that ends with an empty field (the field was only tapped, or cleared) keeps
// the current name instead of storing an empty one.
void AnimatorDot::saveProf1() {
    const std::string* text = fieldText(_screen == Screen::Options ? _w.playerName : _w.p1ProfName);
    if (text == nullptr || text->empty()) {
        return;
    }
    _showText(_w.p1Place, *text);
    _showText(_w.playerOptPlace, *text);
    prefs().setString(korvane::pref::PROF_NAME1, *text);
}

void AnimatorDot::saveProf2() {
    const std::string* text = fieldText(_w.p2ProfName);
    if (text == nullptr || text->empty()) {
        return;
    }
    _showText(_w.p2Place, *text);
    prefs().setString(korvane::pref::PROF_NAME2, *text);
}

void AnimatorDot::SoundSwitcher() {
    _soundsEn = toggleState(_w.soundTog, _soundsEn);
    prefs().setInt(korvane::pref::SOUNDS, _soundsEn);
}

void AnimatorDot::SBSwitcher() {
    _sbEn = toggleState(_w.sbTog, _sbEn);
    prefs().setInt(korvane::pref::SB_BUT, _sbEn);
}

void AnimatorDot::AMSwitcher() {
    _amEn = toggleState(_w.amTog, _amEn);
    prefs().setInt(korvane::pref::AM_BUT, _amEn);
}

void AnimatorDot::RTS_Switcher() {
    _rtsEn = toggleState(_w.rtsTog, _rtsEn);
    prefs().setInt(korvane::pref::RTS, _rtsEn);
}

void AnimatorDot::LettersSwitcher() {
    _lettersEn = toggleState(_w.lettersTog, _lettersEn);
    prefs().setInt(korvane::pref::LOCAL_PIECE_LETTERS, _lettersEn);
}

void AnimatorDot::TurnBoardSwitcher() {
    _turnEn = toggleState(_w.turnTog, _turnEn);
    prefs().setInt(korvane::pref::TURN_BOARD_FOR_PLAYERS, _turnEn);
}

}  // namespace korvane::menus
