/*
 * Runs the menu as chains of sliding elements. An operation starts tweens, each of which may name
 * a follow-up; when such a tween arrives, the name is queued in _arrived, and lateUpdate looks it
 * up and runs the next step. OptState holds the current screen and decides which elements leave
 * and which come in. Starting a slide locks the buttons, and the lock is lifted by enableButs at
 * the end of a chain. start has to run before any screen change, because it records the authored
 * positions to which elements are later sent back. Settings and names are read from the
 * preferences in start and written back as they change.
 */
#include "menus/animator_dot.h"

#include "menus/avatar_slots.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"

#include <cmath>

namespace korvane::menus {

namespace {

constexpr float kSlideTime      = 0.5f;
// Delay in seconds for follow-ups started with invoke instead of by a slide's arrival. It equals
// kSlideTime, so the call comes at about the time the slides begun beside it end; change the two
// together.
constexpr float kTimedCallDelay = 0.5f;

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

platform::Vec3 positionOf(const platform::GameObject* object) {
    // A null object yields a default Vec3, so the callers need no check of their own.
    return object != nullptr ? object->localPosition() : platform::Vec3{};
}

}  // namespace

AnimatorDot::AnimatorDot() {
    // The registered lambdas capture this, so the object must stay at its address for as long as
    // the operations can be called.
    registerOperations();
}

// These strings are also the endParam values and invoke names used further down. Renaming one
// means changing every place that passes it, since the compiler does not check the match.
void AnimatorDot::registerOperations() {
    // Every operation a control or a completion can name.
    addOperation("checkIfLastGame", [this] { checkIfLastGame(); });
    addOperation("twoPlayersGame", [this] { twoPlayersGame(); });
    addOperation("optionsPreCall", [this] { optionsPreCall(); });
    addOperation("checkBB", [this] { checkBB(); });
    addOperation("checkBack", [this] { checkBack(); });
    addOperation("checkQuit", [this] { checkQuit(); });
    addOperation("cancelQuit", [this] { cancelQuit(); });
    // Both start choices share one method; the flag tells a new game from continuing the saved
    // one.
    addOperation("newGameSelected", [this] { hideStartButs(true); });
    addOperation("continueSelected", [this] { hideStartButs(false); });
    addOperation("checkPB", [this] { checkPB(); });
    addOperation("clearSavedGame", [this] { clearSavedGame(); });
    addOperation("changeAvatar1", [this] { changeAvatar1(); });
    addOperation("changeAvatar2", [this] { changeAvatar2(); });
    addOperation("saveProf1", [this] { saveProf1(); });
    addOperation("saveProf2", [this] { saveProf2(); });
    addOperation("SoundSwitcher", [this] { SoundSwitcher(); });
    addOperation("SBSwitcher", [this] { SBSwitcher(); });
    addOperation("AMSwitcher", [this] { AMSwitcher(); });
    addOperation("RTS_Switcher", [this] { RTS_Switcher(); });
    addOperation("returnXY", [this] { returnXY(); });
    addOperation("enableButs", [this] { enableButs(); });
    addOperation("disableButs", [this] { disableButs(); });
    addOperation("moveXY", [this] { moveXY(); });
    addOperation("hideNC", [this] { hideNC(); });
    addOperation("hideNCPVE", [this] { hideNCPVE(); });
    addOperation("hideAI", [this] { hideAI(); });
    addOperation("moveMainTextAI", [this] { moveMainTextAI(); });
    addOperation("onePlayerHudButs", [this] { onePlayerHudButs(); });
    addOperation("twoPlayersHudButs", [this] { twoPlayersHudButs(); });
    addOperation("optionsCall", [this] { optionsCall(); });
    addOperation("hidePB", [this] { hidePB(); });
    addOperation("returnQB", [this] { returnQB(); });
    addOperation("returnFB", [this] { returnFB(); });
    addOperation("hideBB", [this] { hideBB(); });
    addOperation("hideAll", [this] { hideAll(); });
    addOperation("LoadPanel", [this] { LoadPanel(); });
    addOperation("LoadChess", [this] { LoadChess(); });
    addTextOperation("sideSelected", [this](const std::string& side) {
        // Only these three exact texts pass, so the subtraction gives 0 to 2 (for example '2' -
        // '0' = 2), the range that update can highlight.
        if (side == "0" || side == "1" || side == "2") {
            sideSelected(side[0] - '0');
        }
    });
}

// Where the current canvas's arrangement puts each screen's elements.
MenuSpots AnimatorDot::spots() const {
    // Worked out anew on each call, so a slide started after a resize already aims at the new
    // arrangement.
    return menuLayoutFor(engine().canvasSize()).spots;
}

void AnimatorDot::MoveByX(platform::GameObject* object,
                          float x,
                          float time,
                          std::string_view endParam) {
    // The 0 for y is not used, because moveY is false.
    slide(object, x, 0, true, false, time, endParam);
}

void AnimatorDot::MoveByY(platform::GameObject* object,
                          float y,
                          float time,
                          std::string_view endParam) {
    slide(object, 0, y, false, true, time, endParam);
}

void AnimatorDot::MoveByXY(platform::GameObject* object, float x, float y) {
    slide(object, x, y, true, true, kSlideTime, {});
}

// Common path of all slides. It locks the buttons first, even for a null object, which then gets
// no tween and whose endParam therefore never runs.
void AnimatorDot::slide(platform::GameObject* object,
                        float x,
                        float y,
                        bool moveX,
                        bool moveY,
                        float time,
                        std::string_view endParam) {
    disableButs();
    if (object == nullptr) {
        return;
    }
    platform::TweenOptions options;
    options.time = time;
    options.ease = platform::Ease::InOutSine;
    // Positions on the menu's stage, which the stage script fits into the canvas.
    options.local = true;
    // Copied into a string because the completion runs after this call has returned, when the
    // viewed characters may be gone.
    std::string then(endParam);
    // The completion only queues the name, which leaves starting new slides to lateUpdate. The
    // object's entry is erased first, so that enableButs does not count this finished slide as
    // still on its way.
    options.onComplete = [this, object, then] {
        _enablingSlides.erase(object);
        if (!then.empty()) {
            _arrived.push_back(then);
        }
    };
    platform::TweenId id = 0;
    if (moveX && moveY) {
        id = tweens().moveXY(*object, x, y, options);
    } else if (moveX) {
        id = tweens().moveX(*object, x, options);
    } else {
        id = tweens().moveY(*object, y, options);
    }
    if (id == 0) {
        return;  // identical to the running slide, which goes on with its own completion
    }
    // A new slide replaces the object's running one, whose completion will never run.
    if (then == "enableButs") {
        // Keyed by object, so a later unlocking slide of the same object overwrites the id of the
        // one it replaced.
        _enablingSlides[object] = id;
    } else {
        _enablingSlides.erase(object);
    }
}

void AnimatorDot::disableButs() {
    // The flag is kept beside the widgets' own state because the back key, update, twoPlayersGame
    // and optionsPreCall test it without going through a button.
    ButsAvalible = false;
    for (auto* button : butsArray) {
        setInteractable(button, false);
    }
}

// Unlocks the buttons, unless another slide that ends in enableButs is still on its way:
// the lock holds until the last of them has arrived, so no button reacts mid-change.
void AnimatorDot::enableButs() {
    for (auto it = _enablingSlides.begin(); it != _enablingSlides.end();) {
        // Returning here loses nothing: the slide still running ends in enableButs too and will
        // repeat this check on arrival.
        if (tweens().isRunning(it->second)) {
            return;
        }
        // An entry whose tween stopped without completing is dropped here; otherwise it would stay
        // in the map after its slide was gone. erase returns the next iterator, which keeps the
        // loop valid.
        it = _enablingSlides.erase(it);
    }
    ButsAvalible = true;
    for (auto* button : butsArray) {
        setInteractable(button, true);
    }
}

void AnimatorDot::click() {
    audio().play(sfxClick, 1.0f, &gameObject());
}

void AnimatorDot::setTitle(const std::string& text) {
    showName(mainTXT, text);
}

void AnimatorDot::showAvatar(platform::GameObject* image, int slot) {
    withWidget<platform::Image>(image,
                                [slot](auto& picture) { picture.image = avatarImageName(slot); });
}

void AnimatorDot::showName(platform::GameObject* label, const std::string& name) {
    withWidget<platform::Text>(label, [&name](auto& text) { text.text = name; });
}

void AnimatorDot::showToggle(platform::GameObject* toggle, int value) {
    // Only the stored value 1 shows as on; any other number shows as off.
    withWidget<platform::Toggle>(toggle,
                                 [value](auto& control) { control.setIsOn(value == 1, false); });
}

// --- scene start and frame -------------------------------------------------------------------

void AnimatorDot::start() {
    showName(versa, "ver. " + app().version());
    OptState           = "Main";
    const MenuSpots at = spots();
    _shownSpots        = at;
    // This is the slide that unlocks the menu. The others below start in the same call with the
    // same duration, so they are due at the same time.
    MoveByX(pve, at.modeLeftX, kSlideTime, "enableButs");
    MoveByX(pvp, at.modeRightX, kSlideTime, "");
    // Kept as a copy: checkIfLastGame chooses between the two one-player paths from LastGame, not
    // from the preference.
    LastGame = prefs().getString(korvane::pref::SAVED_GAME_LIST, korvane::pref::SAVED_GAME_NONE);
    disableButs();
    MoveByY(qb, at.rowY, kSlideTime, "");
    MoveByY(fb, at.rowY, kSlideTime, "");
    MoveByY(ob, at.rowY, kSlideTime, "");
    MoveByY(mainTXT, at.titleY, kSlideTime, "");
    // Tweens move nothing before the next frame, so these are the authored positions.
    pvpStartPosition     = positionOf(pvp).x;
    // These five values serve as parking places for more than their own elements: aiLevel and
    // p1Avatar leave to pveStartPosition, p2Avatar and Settings to pvpStartPosition, bb and ob to
    // qbStartPosition, and pb to fbStartPosition. Moving one of the five in the scene therefore
    // moves where the others hide.
    pveStartPosition     = positionOf(pve).x;
    mainTXTStartPosition = positionOf(mainTXT).y;
    qbStartPosition      = positionOf(qb).y;
    fbStartPosition      = positionOf(fb).y;

    // The defaults 0 and 1 give the two players different slots until they choose. Player 1's
    // picture is shown in two places, player 2's in one.
    avaSlot1 = storedAvatar(prefs().getInt(korvane::pref::AVATAR1, 0));
    showAvatar(p1AvatarIcon, avaSlot1);
    showAvatar(playerAvatar, avaSlot1);
    avaSlot2 = storedAvatar(prefs().getInt(korvane::pref::AVATAR2, 1));
    showAvatar(p2AvatarIcon, avaSlot2);
    p1Name = prefs().getString(korvane::pref::PROF_NAME1, "Player 1");
    showName(p1Place, p1Name);
    showName(playerOptPlace, p1Name);
    p2Name = prefs().getString(korvane::pref::PROF_NAME2, "Player 2");
    showName(p2Place, p2Name);

    soundsEn = prefs().getInt(korvane::pref::SOUNDS, 1);
    // The menu shows sound on when the option was never set, while the board's sound
    // switch reads an absent option as off; storing what the menu shows keeps the first
    // game from starting silent under a toggle that says sound is on.
    if (!prefs().hasKey(korvane::pref::SOUNDS)) {
        prefs().setInt(korvane::pref::SOUNDS, soundsEn);
    }
    audio().setListenerVolume(soundsEn == 1 ? 1.0f : 0.0f);
    showToggle(soundTog, soundsEn);
    sbEn  = prefs().getInt(korvane::pref::SB_BUT, 1);
    amEn  = prefs().getInt(korvane::pref::AM_BUT, 1);
    rtsEn = prefs().getInt(korvane::pref::RTS, 0);
    showToggle(sbTog, sbEn);
    showToggle(amTog, amEn);
    showToggle(rtsTog, rtsEn);
}

// Completion actions run after the frame's tweens, in the order the slides arrived. Slides
// that arrive in the same frame all count as arrived, even when an earlier completion
// starts a new slide of one of their objects.
void AnimatorDot::lateUpdate() {
    std::vector<std::string> arrived;
    // The swap empties the member before any operation runs, so a name queued during the loop
    // waits for the next frame and cannot disturb the iteration.
    arrived.swap(_arrived);
    for (const auto& operation : arrived) {
        callOperation(operation);
    }
}

// After the canvas changed shape, the shown screen's elements move to where the new
// arrangement wants them, once the slides of a change of screen are over.
void AnimatorDot::placeScreen(const MenuSpots& at) {
    platform::GameObject* movers[] = {pve,     pvp,      qb,       fb,       ob,
                                      bb,      pb,       fbg,      newGame,  lastGame,
                                      aiLevel, Settings, p1Avatar, p2Avatar, mainTXT};
    for (auto* mover : movers) {
        // One moving element postpones the whole placement. _shownSpots is still the old value at
        // this point, so update sees the difference again and retries on the next frame.
        if (mover != nullptr && tweens().isSliding(*mover)) {
            return;
        }
    }
    _shownSpots = at;
    auto setX   = [](platform::GameObject* o, float x) {
        if (o != nullptr) {
            // The position is read again for each call and one axis replaced, so setX followed by
            // setY on the same object keeps both changes, and the depth is left alone.
            const platform::Vec3 p = o->localPosition();
            o->setLocalPosition({x, p.y, p.z});
        }
    };
    auto setY = [](platform::GameObject* o, float y) {
        if (o != nullptr) {
            const platform::Vec3 p = o->localPosition();
            o->setLocalPosition({p.x, y, p.z});
        }
    };
    setY(mainTXT, at.titleY);
    // Each branch lists the elements its screen has in place and must agree with the targets of
    // the slides that open that screen. Elements parked elsewhere are left out, or a resize would
    // bring them into view.
    if (OptState == "Main") {
        setX(pve, at.modeLeftX);
        setX(pvp, at.modeRightX);
        for (auto* o : {qb, fb, ob}) {
            setY(o, at.rowY);
        }
    } else if (OptState == "MainCont") {
        setX(pve, at.centreX);
        for (auto* o : {bb, fb, ob}) {
            setY(o, at.rowY);
        }
        setX(newGame, at.newGame.x);
        setY(newGame, at.newGame.y);
        setX(lastGame, at.lastGame.x);
        setY(lastGame, at.lastGame.y);
    } else if (OptState == "AI") {
        setX(aiLevel, at.centreX);
        setY(bb, at.rowY);
        setY(ob, at.rowY);
        setY(pb, at.playY);
    } else if (OptState == "TwoPlayers") {
        setX(p1Avatar, at.player1X);
        setX(p2Avatar, at.player2X);
        setY(bb, at.rowY);
        setY(ob, at.rowY);
        setY(pb, at.playY);
    } else if (OptState == "Options") {
        setX(Settings, at.centreX);
        setY(bb, at.rowY);
        setY(fb, at.rowY);
        setY(fbg, at.noteY);
    }
}

void AnimatorDot::update() {
    // While the buttons are locked a chain is still under way, and its next steps ask for the
    // current spots themselves.
    if (ButsAvalible) {
        const MenuSpots at = spots();
        if (at != _shownSpots) {
            placeScreen(at);
        }
    }
    // Read every frame, so sideSelected only has to store the choice for the highlight to follow.
    // Without a stored choice it is 2.
    sidePref = prefs().getInt(korvane::pref::SIDE_PREF, 2);
    // This ignores the button lock, so ob can be enabled while slides are running; optionsPreCall
    // therefore tests ButsAvalible itself.
    setInteractable(ob, OptState != "Options");

    const float t = pingPong(time().time());
    withWidget<platform::Image>(pbIcon, [t](auto& icon) {
        // Only red changes, so the icon swings between white and cyan. At time 3.25, t is 0.75 and
        // red is 0.25.
        icon.color = {1.0f - t, 1.0f, 1.0f, 1.0f};
    });
    if (sidePref >= 0 && sidePref <= 2) {
        platform::GameObject* sides[] = {wSide, bSide, rSide};
        for (int i = 0; i < 3; ++i) {
            withWidget<platform::Button>(sides[i], [&](auto& button) {
                // The chosen side pulses between cBase and cFinal while the others are reset to
                // cBase, which also clears the pulse from a side that has just been deselected.
                button.color = i == sidePref ? platform::Color::lerp(cBase, cFinal, t) : cBase;
            });
        }
    }
    // Applied every frame, so SoundSwitcher only needs to change soundsEn and the volume follows.
    audio().setListenerVolume(soundsEn == 1 ? 5.0f : 0.0f);

    // The back key does what the back button does, and closes the quit question; it waits
    // for the buttons like any button does. While the consent panel hides the menu the key
    // is the panel's, not the menu's.
    const bool menuShown = mainTXT == nullptr || mainTXT->activeInHierarchy();
    // A focused widget, such as a name field being edited, keeps the key from acting on the menu.
    if (menuShown && input().keyPressed(platform::Key::Escape)
        && engine().focusedWidget() == nullptr) {
        // Tested before the lock because cancelQuit only swaps panels and starts no slide.
        if (quitPanel != nullptr && quitPanel->activeSelf()) {
            cancelQuit();
        } else if (ButsAvalible) {
            checkBack();
        }
    }
}

// --- screen changes ------------------------------------------------------------------------

void AnimatorDot::checkIfLastGame() {
    disableButs();
    click();
    // With a saved game, pve moves to the centre and moveXY brings out the two choices. Without
    // one, the screen goes straight to the AI level: title and buttons leave, and the two
    // follow-ups bring in the new elements.
    if (LastGame != "empty") {
        MoveByX(pve, spots().centreX, kSlideTime, "moveXY");
        MoveByX(pvp, pvpStartPosition, kSlideTime, "");
        MoveByY(qb, qbStartPosition, kSlideTime, "");
        OptState = "MainCont";
    } else {
        MoveByX(pve, pveStartPosition, kSlideTime, "");
        MoveByX(pvp, pvpStartPosition, kSlideTime, "");
        MoveByY(mainTXT, mainTXTStartPosition, kSlideTime, "");
        MoveByY(qb, qbStartPosition, kSlideTime, "moveMainTextAI");
        MoveByY(fb, qbStartPosition, kSlideTime, "onePlayerHudButs");
        OptState = "AI";
    }
}

void AnimatorDot::moveXY() {
    disableButs();
    // The choices come out from behind the one-player button, wherever the arrangement
    // has put it.
    const platform::Vec3 from = positionOf(pve);
    for (auto* choice : {lastGame, newGame}) {
        // Only hidden choices are put behind pve. One that is already active keeps its place and
        // slides on from there.
        if (choice != nullptr && !choice->activeSelf()) {
            const platform::Vec3 z = choice->localPosition();
            choice->setLocalPosition({from.x, from.y, z.z});
        }
    }
    setActive(lastGame, true);
    setActive(newGame, true);
    const MenuSpots at = spots();
    MoveByXY(newGame, at.newGame.x, at.newGame.y);
    MoveByXY(lastGame, at.lastGame.x, at.lastGame.y);
    // The last link of the chain: the choices started just above take the same time, so they are
    // due in place when bb unlocks the buttons.
    MoveByY(bb, at.rowY, kSlideTime, "enableButs");
}

// Sends both choices back behind pve, then either opens the AI screen or starts loading the saved
// game. When continuing, no slide ends in enableButs, so the buttons stay locked until the scene
// changes: bb arrives after 0.5 s and calls hideAll, whose pb slide takes another 0.5 s before
// LoadPanel.
void AnimatorDot::hideStartButs(bool newG) {
    setActive(Settings, false);
    disableButs();
    const platform::Vec3 at = positionOf(pve);
    MoveByXY(newGame, at.x, at.y);
    MoveByXY(lastGame, at.x, at.y);
    MoveByY(fb, fbStartPosition, kSlideTime, "hideNCPVE");
    if (newG) {
        MoveByY(mainTXT, mainTXTStartPosition, kSlideTime, "moveMainTextAI");
        OptState = "AI";
        click();
    } else {
        MoveByY(mainTXT, mainTXTStartPosition, kSlideTime, "");
        // The saved game is left untouched on this path, unlike in checkPB, which clears it before
        // a new game against the computer.
        prefs().setInt(korvane::pref::TWO_PLAYERS, 0);
        click();
        MoveByY(bb, qbStartPosition, kSlideTime, "hideAll");
        MoveByY(ob, qbStartPosition, kSlideTime, "");
    }
}

void AnimatorDot::hideNCPVE() {
    disableButs();
    // Runs once the choices have slid back behind pve, so they are switched off there, and only
    // then does pve itself leave.
    setActive(lastGame, false);
    setActive(newGame, false);
    MoveByX(pve, pveStartPosition, kSlideTime, "");
}

void AnimatorDot::moveMainTextAI() {
    disableButs();
    setActive(Settings, false);
    // The text changes while the title is parked at mainTXTStartPosition, so callers must have
    // slid it away first. Its return slide is also the one that unlocks the buttons.
    setTitle("Play the Computer");
    const MenuSpots at = spots();
    MoveByY(mainTXT, at.titleY, kSlideTime, "enableButs");
    MoveByX(aiLevel, at.centreX, kSlideTime, "");
    MoveByY(pb, at.playY, kSlideTime, "");
}

void AnimatorDot::onePlayerHudButs() {
    const MenuSpots at = spots();
    MoveByY(bb, at.rowY, kSlideTime, "");
    MoveByY(pb, at.playY, kSlideTime, "");
}

void AnimatorDot::twoPlayersGame() {
    // Refuses a call during a running change, whose pending follow-ups would otherwise mix with
    // this screen's slides.
    if (!ButsAvalible) {
        return;
    }
    click();
    disableButs();
    MoveByX(pve, pveStartPosition, kSlideTime, "");
    MoveByX(pvp, pvpStartPosition, kSlideTime, "");
    MoveByY(qb, qbStartPosition, kSlideTime, "");
    OptState = "TwoPlayers";
    MoveByY(mainTXT, mainTXTStartPosition, kSlideTime, "twoPlayersHudButs");
    MoveByY(fb, qbStartPosition, kSlideTime, "");
}

void AnimatorDot::twoPlayersHudButs() {
    const MenuSpots at = spots();
    // Reached from the main screen and on the way back from the options. bb may already be in the
    // row then, but its slide still carries the unlock.
    MoveByY(bb, at.rowY, kSlideTime, "enableButs");
    MoveByY(pb, at.playY, kSlideTime, "");
    setTitle("Two Players");
    MoveByY(mainTXT, at.titleY, kSlideTime, "");
    MoveByX(p1Avatar, at.player1X, kSlideTime, "");
    MoveByX(p2Avatar, at.player2X, kSlideTime, "");
    setActive(Settings, false);
}

void AnimatorDot::optionsPreCall() {
    // Opening the options from the options panel itself would leave nothing to slide back
    // in and the buttons locked for good.
    if (!ButsAvalible || OptState == "Options") {
        return;
    }
    click();
    // Saved before OptState is overwritten below; backFromOptions uses it to choose the screen to
    // return to.
    LastOptState = OptState;
    disableButs();
    // Each branch clears its own screen and gives exactly one slide the optionsCall ending. A
    // second one would run it twice, and none would leave the options closed and the buttons
    // locked.
    if (OptState == "Main") {
        MoveByY(qb, qbStartPosition, kSlideTime, "");
        MoveByY(ob, qbStartPosition, kSlideTime, "");
        MoveByY(mainTXT, mainTXTStartPosition, kSlideTime, "");
        MoveByX(pve, pveStartPosition, kSlideTime, "");
        MoveByX(pvp, pvpStartPosition, kSlideTime, "optionsCall");
        OptState = "Options";
    } else if (OptState == "MainCont") {
        MoveByY(ob, qbStartPosition, kSlideTime, "optionsCall");
        // The title's arrival switches off the choices and sends pve away, while ob's arrival
        // opens the panel.
        MoveByY(mainTXT, mainTXTStartPosition, kSlideTime, "hideNCPVE");
        const platform::Vec3 at = positionOf(pve);
        MoveByXY(newGame, at.x, at.y);
        MoveByXY(lastGame, at.x, at.y);
        OptState = "Options";
    } else if (OptState == "AI") {
        MoveByY(ob, qbStartPosition, kSlideTime, "optionsCall");
        MoveByY(mainTXT, mainTXTStartPosition, kSlideTime, "");
        MoveByX(aiLevel, pveStartPosition, kSlideTime, "");
        OptState = "Options";
    } else if (OptState == "TwoPlayers") {
        MoveByY(mainTXT, mainTXTStartPosition, kSlideTime, "");
        MoveByX(p1Avatar, pveStartPosition, kSlideTime, "");
        MoveByX(p2Avatar, pvpStartPosition, kSlideTime, "");
        MoveByY(ob, qbStartPosition, kSlideTime, "optionsCall");
        OptState = "Options";
    }
    hidePB();
}

void AnimatorDot::hidePB() {
    MoveByY(pb, fbStartPosition, kSlideTime, "");
    // Screens that show pb have fb parked, so hiding pb also schedules fb's return to the row,
    // about when pb has gone.
    invoke("returnFB", kTimedCallDelay);
}

void AnimatorDot::returnFB() {
    MoveByY(fb, spots().rowY, kSlideTime, "");
}

void AnimatorDot::optionsCall() {
    // Activated before its slide, because hideAI, moveMainTextAI and twoPlayersHudButs switch the
    // panel off when the options are left.
    setActive(Settings, true);
    const MenuSpots at = spots();
    MoveByY(mainTXT, at.titleY, kSlideTime, "");
    setTitle("");
    MoveByY(bb, at.rowY, kSlideTime, "");
    MoveByY(fbg, at.noteY, kSlideTime, "");
    MoveByX(Settings, at.centreX, kSlideTime, "enableButs");
}

// Expects a screen other than Main: the buttons are locked at once, and only the branches below
// start the slides that unlock them. checkBack sends Main to checkQuit instead.
void AnimatorDot::checkBB() {
    disableButs();
    if (OptState == "MainCont") {
        const platform::Vec3 at = positionOf(pve);
        MoveByXY(newGame, at.x, at.y);
        MoveByXY(lastGame, at.x, at.y);
        // The chain goes bb out, hideNC, pvp in, returnQB, qb in, enableButs: three slides of 0.5
        // s, so the buttons come back after about 1.5 s.
        MoveByY(bb, qbStartPosition, kSlideTime, "hideNC");
        OptState = "Main";
        click();
    } else if (OptState == "AI") {
        click();
        hidePB();
        hideBB();
        MoveByX(aiLevel, pveStartPosition, kSlideTime, "hideAI");
        MoveByY(mainTXT, mainTXTStartPosition, kSlideTime, "");
        OptState = "Main";
    } else if (OptState == "TwoPlayers") {
        click();
        hidePB();
        hideBB();
        MoveByY(mainTXT, mainTXTStartPosition, kSlideTime, "");
        OptState = "Main";
        // This unlock is due together with hideAI and with returnQB from hideBB. In whatever order
        // they run, the buttons end the frame locked: either enableButs finds qb's slide running,
        // or a later slide locks them again. They open when qb arrives.
        MoveByX(p1Avatar, pveStartPosition, kSlideTime, "enableButs");
        MoveByX(p2Avatar, pvpStartPosition, kSlideTime, "hideAI");
    } else if (OptState == "Options") {
        backFromOptions();
    }
}

void AnimatorDot::backFromOptions() {
    const MenuSpots at = spots();
    if (LastOptState == "Main") {
        click();
        MoveByY(mainTXT, mainTXTStartPosition, kSlideTime, "");
        MoveByX(pve, at.modeLeftX, kSlideTime, "enableButs");
        MoveByX(Settings, pvpStartPosition, kSlideTime, "");
        MoveByY(fbg, qbStartPosition, kSlideTime, "");
        MoveByX(pvp, at.modeRightX, kSlideTime, "hideAI");
        hideBB();
        OptState = "Main";
        // ob was parked when the options opened, so it has to be brought back on every return
        // path.
        MoveByY(ob, at.rowY, kSlideTime, "");
    } else if (LastOptState == "MainCont") {
        click();
        MoveByY(mainTXT, mainTXTStartPosition, kSlideTime, "");
        MoveByX(Settings, pvpStartPosition, kSlideTime, "");
        MoveByY(fbg, qbStartPosition, kSlideTime, "");
        // Returns to the main screen rather than to the new game and continue choices, because
        // optionsPreCall has already hidden those.
        MoveByX(pve, at.modeLeftX, kSlideTime, "enableButs");
        MoveByX(pvp, at.modeRightX, kSlideTime, "hideAI");
        hideBB();
        OptState = "Main";
        MoveByY(ob, at.rowY, kSlideTime, "");
    } else if (LastOptState == "TwoPlayers") {
        click();
        // bb stays in the row for this screen, so hideBB is not called. The title's arrival sets
        // the new text, hides Settings and brings in the avatars.
        MoveByY(mainTXT, mainTXTStartPosition, kSlideTime, "twoPlayersHudButs");
        OptState = "TwoPlayers";
        MoveByY(ob, at.rowY, kSlideTime, "enableButs");
        MoveByY(fb, qbStartPosition, kSlideTime, "");
        MoveByX(Settings, pvpStartPosition, kSlideTime, "");
        MoveByY(fbg, qbStartPosition, kSlideTime, "");
    } else if (LastOptState == "AI") {
        click();
        // As with the two-player return, the title slide starts the next step; moveMainTextAI then
        // hides Settings and unlocks the buttons.
        MoveByY(mainTXT, mainTXTStartPosition, kSlideTime, "moveMainTextAI");
        MoveByX(Settings, pvpStartPosition, kSlideTime, "");
        MoveByY(fbg, qbStartPosition, kSlideTime, "");
        OptState = "AI";
        MoveByY(ob, at.rowY, kSlideTime, "");
        MoveByY(fb, qbStartPosition, kSlideTime, "");
    }
}

void AnimatorDot::hideBB() {
    // qb follows only after bb has left the row, and its arrival in returnQB is what unlocks the
    // buttons.
    MoveByY(bb, qbStartPosition, kSlideTime, "returnQB");
}

void AnimatorDot::returnQB() {
    MoveByY(qb, spots().rowY, kSlideTime, "enableButs");
}

// Second half of a return to the main screen, run once the title is out of place so that its text
// can change. It starts no unlocking slide itself; the callers also run hideBB, which supplies
// one.
void AnimatorDot::hideAI() {
    const MenuSpots at = spots();
    disableButs();
    setActive(Settings, false);
    setTitle("Choose Game Mode");
    MoveByX(pve, at.modeLeftX, kSlideTime, "");
    MoveByX(pvp, at.modeRightX, kSlideTime, "");
    MoveByY(mainTXT, at.titleY, kSlideTime, "");
}

void AnimatorDot::hideNC() {
    const MenuSpots at = spots();
    disableButs();
    // The choices must have reached pve before this, since they disappear here at once.
    setActive(lastGame, false);
    setActive(newGame, false);
    MoveByX(pve, at.modeLeftX, kSlideTime, "");
    MoveByX(pvp, at.modeRightX, kSlideTime, "returnQB");
}

void AnimatorDot::returnXY() {
    disableButs();
    const platform::Vec3 at = positionOf(pve);
    MoveByXY(newGame, at.x, at.y);
    MoveByXY(lastGame, at.x, at.y);
    // Uses the timer because neither choice slide names a follow-up; the delay matches their
    // duration.
    invoke("hideNC", kTimedCallDelay);
}

void AnimatorDot::checkBack() {
    click();
    if (OptState == "Main") {
        checkQuit();
    } else {
        checkBB();
    }
}

void AnimatorDot::checkQuit() {
    // The two panels are always swapped together, and update reads quitPanel's active flag to
    // decide whether Escape cancels the question or goes back.
    setActive(quitPanel, true);
    setActive(gameModePanel, false);
}

void AnimatorDot::cancelQuit() {
    setActive(quitPanel, false);
    setActive(gameModePanel, true);
}

void AnimatorDot::checkPB() {
    MoveByY(mainTXT, mainTXTStartPosition, kSlideTime, "");
    MoveByX(p1Avatar, pveStartPosition, kSlideTime, "");
    MoveByX(p2Avatar, pvpStartPosition, kSlideTime, "");
    if (OptState == "AI") {
        // A new game against the computer discards the saved one; the two-player branch leaves the
        // saved game and LOGGED_MOVES as they are.
        clearSavedGame();
        prefs().setInt(korvane::pref::LOGGED_MOVES, 0);
        click();
        hideAll();
        // Written after hideAll but still in time: hideAll only starts slides, and the scene is
        // loaded when pb arrives about 0.5 s later.
        prefs().setInt(korvane::pref::TWO_PLAYERS, 0);
    } else if (OptState == "TwoPlayers") {
        click();
        hideAll();
        prefs().setInt(korvane::pref::TWO_PLAYERS, 1);
    }
}

void AnimatorDot::hideAll() {
    // pb alone carries the load step, so the scene is loaded once although four elements leave.
    MoveByY(pb, fbStartPosition, kSlideTime, "LoadPanel");
    MoveByY(bb, fbStartPosition, kSlideTime, "");
    MoveByY(ob, fbStartPosition, kSlideTime, "");
    MoveByX(aiLevel, pveStartPosition, kSlideTime, "");
}

void AnimatorDot::LoadPanel() {
    // Shown before the load is requested, so that the panel is already active when the scene
    // change begins.
    setActive(loadPanel, true);
    LoadChess();
}

void AnimatorDot::LoadChess() {
    engine().loadScene("Chess_3D");
}

// --- settings ------------------------------------------------------------------------------

void AnimatorDot::clearSavedGame() {
    prefs().setString(korvane::pref::SAVED_GAME_LIST, korvane::pref::SAVED_GAME_NONE);
    // Read back so that LastGame agrees with the store; checkIfLastGame would otherwise still act
    // on the old game.
    LastGame = prefs().getString(korvane::pref::SAVED_GAME_LIST, korvane::pref::SAVED_GAME_NONE);
}

void AnimatorDot::sideSelected(int side) {
    prefs().setInt(korvane::pref::SIDE_PREF, side);
}

void AnimatorDot::changeAvatar1() {
    avaSlot1 = nextAvatar(avaSlot1);
    showAvatar(p1AvatarIcon, avaSlot1);
    showAvatar(playerAvatar, avaSlot1);
    prefs().setInt(korvane::pref::AVATAR1, avaSlot1);
}

void AnimatorDot::changeAvatar2() {
    avaSlot2 = nextAvatar(avaSlot2);
    showAvatar(p2AvatarIcon, avaSlot2);
    prefs().setInt(korvane::pref::AVATAR2, avaSlot2);
}

namespace {

const std::string* fieldText(const platform::GameObject* field) {
    if (field == nullptr) {
        return nullptr;
    }
    const auto* input = field->getComponent<platform::InputField>();
    // Points into the widget's own text, so callers copy it before doing anything that could
    // change the field.
    return input != nullptr ? &input->text() : nullptr;
}

}  // namespace

// A name edit that ends with an empty field (the field was only tapped, or cleared) keeps
// the current name instead of storing an empty one.
void AnimatorDot::saveProf1() {
    // Player 1's name can be edited in two fields, and the current screen tells which one has just
    // been used. Both labels are updated so that the two screens agree.
    const std::string* text = fieldText(OptState == "Options" ? playerName : p1ProfName);
    if (text == nullptr || text->empty()) {
        return;
    }
    p1Name = *text;
    showName(p1Place, p1Name);
    showName(playerOptPlace, p1Name);
    prefs().setString(korvane::pref::PROF_NAME1, p1Name);
}

void AnimatorDot::saveProf2() {
    const std::string* text = fieldText(p2ProfName);
    if (text == nullptr || text->empty()) {
        return;
    }
    p2Name = *text;
    showName(p2Place, p2Name);
    prefs().setString(korvane::pref::PROF_NAME2, p2Name);
}

namespace {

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

void AnimatorDot::SoundSwitcher() {
    // The state is read from the toggle rather than flipped, so calling this twice for one change
    // does no harm.
    soundsEn = toggleState(soundTog, soundsEn);
    prefs().setInt(korvane::pref::SOUNDS, soundsEn);
}

void AnimatorDot::SBSwitcher() {
    sbEn = toggleState(sbTog, sbEn);
    prefs().setInt(korvane::pref::SB_BUT, sbEn);
}

void AnimatorDot::AMSwitcher() {
    amEn = toggleState(amTog, amEn);
    prefs().setInt(korvane::pref::AM_BUT, amEn);
}

void AnimatorDot::RTS_Switcher() {
    rtsEn = toggleState(rtsTog, rtsEn);
    prefs().setInt(korvane::pref::RTS, rtsEn);
}

}  // namespace korvane::menus
