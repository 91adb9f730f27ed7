#pragma once

#include "platform/component.h"

#include <string>
#include <vector>

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace korvane::board {

// The in-game panel of the two players: names and pictures of the white and the black side
// (the computer's side shows "AI" and the last picture of the list), and whether the
// take-back button is offered.
class IngamePlayerInfo : public platform::Component {
public:
    platform::Text* pl1name       = nullptr;
    platform::Text* pl2name       = nullptr;
    platform::Image* p1AvatarIcon = nullptr;
    platform::Image* p2AvatarIcon = nullptr;
    // Picture names; index 7 is the computer's.
    std::vector<std::string> avatarList = {"avatar.0", "avatar.1", "avatar.2", "avatar.3",
                                           "avatar.4", "avatar.5", "avatar.6", "avatar.7"};
    platform::Image* finImage           = nullptr;
    platform::GameObject* stepBackBut   = nullptr;
    int TwoPlayers                      = 0;
    int Side                            = 0;
    int sbEn                            = 1;

    static constexpr int COMPUTER_AVATAR = 7;
    // The smallest font a long name shrinks to before it is shortened.
    static constexpr int NAME_MIN_FONT_SIZE = 11;
    // A name keeps clear of its box's right edge by a little, so that the drawn line,
    // a few pixels wider than the measured one, is never broken in two.
    static constexpr float NAME_WIDTH_SHARE = 0.95f;

    void start() override;
    // Fills the panel from the store once; start() and an early game end both use it.
    void ensureFilled();
    // Fills the panels again from the stored players and mode (a new game in another mode).
    void refill() {
        _filled = false;
        ensureFilled();
    }
    void checkUndoButton();
    // Fits the names again to their labels' boxes (after the layout resized them).
    void refitNames();
    void FinalImage(int winID);
    // The name a name label stands for: the full name when the label shows it shortened,
    // else the label's text.
    std::string fullName(const platform::Text& label) const;

private:
    bool _filled  = false;
    int _nameFont = 0;  // the names' largest font, as the labels were made
    // What each name label was given and what it shows (white, black).
    std::string _fullNames[2];
    std::string _shownNames[2];
    // The stored name, or `fallback` (stored back) when the stored name is empty.
    std::string _storedName(std::string_view key, const std::string& fallback);
    // The picture at a stored index; an index outside the list gives `fallback`'s picture.
    std::string _avatar(int index, int fallback) const;
};

}  // namespace korvane::board
