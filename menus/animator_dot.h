#pragma once
// The menu scene's controller: a small state machine over five screens ("Main", "MainCont",
// "AI", "TwoPlayers", "Options"). Every screen change slides panels and buttons in and out
// with 0.5 s in-out sine tweens and chains the next step as the tween's completion, by
// operation name. While anything moves the buttons are locked; a screen change ends with
// a slide that carries enableButs. The menu's outputs are preference keys and the loading
// of the board scene "Chess_3D".

#include "menus/menu_layout.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/tween.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class GameObject;
}

namespace korvane::menus {

class AnimatorDot : public platform::Component {
public:
    AnimatorDot();

    // Scene references, set by the scene builder.
    platform::GameObject* versa         = nullptr;
    platform::GameObject* quitPanel     = nullptr;
    platform::GameObject* gameModePanel = nullptr;
    platform::GameObject* pve           = nullptr;
    platform::GameObject* pvp           = nullptr;
    platform::GameObject* qb            = nullptr;
    platform::GameObject* fb            = nullptr;
    platform::GameObject* ob            = nullptr;
    platform::GameObject* bb            = nullptr;
    platform::GameObject* pb            = nullptr;
    platform::GameObject* fbg           = nullptr;
    platform::GameObject* lastGame      = nullptr;
    platform::GameObject* newGame       = nullptr;
    platform::GameObject* aiLevel       = nullptr;
    platform::GameObject* Settings      = nullptr;
    platform::GameObject* mainTXT       = nullptr;
    platform::GameObject* loadPanel     = nullptr;
    std::vector<platform::GameObject*> butsArray;
    platform::GameObject* wSide = nullptr;
    platform::GameObject* bSide = nullptr;
    platform::GameObject* rSide = nullptr;
    platform::Color cBase{0.93f, 0.93f, 0.93f, 1.0f};
    platform::Color cFinal{0.45f, 0.85f, 0.55f, 1.0f};
    platform::GameObject* p1Avatar       = nullptr;
    platform::GameObject* p2Avatar       = nullptr;
    platform::GameObject* p1AvatarIcon   = nullptr;
    platform::GameObject* p2AvatarIcon   = nullptr;
    platform::GameObject* p1ProfName     = nullptr;
    platform::GameObject* p2ProfName     = nullptr;
    platform::GameObject* p1Place        = nullptr;
    platform::GameObject* p2Place        = nullptr;
    platform::GameObject* playerName     = nullptr;
    platform::GameObject* playerAvatar   = nullptr;
    platform::GameObject* playerOptPlace = nullptr;
    platform::GameObject* soundTog       = nullptr;
    platform::GameObject* sbTog          = nullptr;
    platform::GameObject* amTog          = nullptr;
    platform::GameObject* rtsTog         = nullptr;
    std::string sfxClick                 = "click";
    platform::GameObject* pbIcon         = nullptr;

    // State.
    std::string OptState;
    std::string LastOptState;
    bool ButsAvalible = false;
    std::string LastGame;
    int sidePref = 2;
    int avaSlot1 = 0;
    int avaSlot2 = 1;
    std::string p1Name;
    std::string p2Name;
    int soundsEn               = 1;
    int sbEn                   = 1;
    int amEn                   = 1;
    int rtsEn                  = 0;
    float pveStartPosition     = 0;
    float pvpStartPosition     = 0;
    float qbStartPosition      = 0;
    float fbStartPosition      = 0;
    float mainTXTStartPosition = 0;

    void start() override;
    void update() override;
    void lateUpdate() override;

    // Slides: lock the buttons, then tween one axis (or both) of the object's position;
    // `endParam` names the operation run when the tween completes ("" or any name that is
    // no operation means none).
    void MoveByX(platform::GameObject* object, float x, float time, std::string_view endParam);
    void MoveByY(platform::GameObject* object, float y, float time, std::string_view endParam);
    void MoveByXY(platform::GameObject* object, float x, float y);

    void disableButs();
    void enableButs();

    // Operations bound to the scene's controls.
    void checkIfLastGame();
    void twoPlayersGame();
    void optionsPreCall();
    void checkBB();
    void checkBack();
    void checkQuit();
    void cancelQuit();
    void hideStartButs(bool newG);
    void checkPB();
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
    void returnXY();

    // Operations used as completion actions.
    void moveXY();
    void hideNC();
    void hideNCPVE();
    void hideAI();
    void moveMainTextAI();
    void onePlayerHudButs();
    void twoPlayersHudButs();
    void optionsCall();
    void hidePB();
    void returnQB();
    void returnFB();
    void hideBB();
    void hideAll();
    void LoadPanel();
    void LoadChess();

private:
    void registerOperations();
    void slide(platform::GameObject* object,
               float x,
               float y,
               bool moveX,
               bool moveY,
               float time,
               std::string_view endParam);
    void click();
    void setTitle(const std::string& text);
    void showAvatar(platform::GameObject* image, int slot);
    void showName(platform::GameObject* label, const std::string& name);
    void showToggle(platform::GameObject* toggle, int value);
    void backFromOptions();
    MenuSpots spots() const;
    void placeScreen(const MenuSpots& at);

    // Running slides that end in enableButs, by object.
    std::map<platform::GameObject*, platform::TweenId> _enablingSlides;
    // The spots the shown screen was laid out for; a canvas of another shape moves the
    // shown elements to its own once nothing slides.
    MenuSpots _shownSpots;
    // Completion actions of the slides that arrived this frame.
    std::vector<std::string> _arrived;
};

}  // namespace korvane::menus
