#pragma once

#include "board_scene/captured_tray.h"

#include <vector>

namespace platform {
class Image;
}  // namespace platform

namespace korvane::board {

class cgChessPieceScript;

// The pieces each side has lost. Their models are set aside in rows beside the board (one
// tray a side), and their images fill the slots of the winning side's panel in the order
// they were taken. The counts outlive the views: when the board places its views anew,
// the views set aside are forgotten but the next capture still goes to the next place.
class CapturedPieces {
public:
    // Where the taken models of each colour stand; the layout may change place and spacing.
    CapturedTray whiteTray{{-5.15f, 0.0f, -3.0f}, -1};
    CapturedTray blackTray{{5.15f, 0.0f, -3.0f}, 1};

    // The panel slots that show the white and the black pieces lost (scene set-up).
    void setSlots(std::vector<platform::Image*> whiteLost, std::vector<platform::Image*> blackLost);

    // Sets `piece` aside: to the next place of its colour's tray, its image into the next
    // slot. A piece already aside stays where it is; false then.
    bool take(cgChessPieceScript& piece);
    bool holds(const cgChessPieceScript& piece) const;
    // Counts a piece of `type`'s kind lost in a game being restored: its image fills the
    // next slot; no model is set aside (the restored board has none).
    void countRestored(const cgChessPieceScript& type);
    // A take-back gives the newest piece `white` lost back to the board: its slot empties.
    void giveBack(bool white);
    // Empties every slot and both counts (a restored game replaces the lost pieces).
    void clear();
    // Forgets the models set aside; the counts stay.
    void forgetViews() { _views.clear(); }

    const std::vector<cgChessPieceScript*>& views() const { return _views; }
    int lost(bool white) const { return white ? _whiteLost : _blackLost; }
    const std::vector<platform::Image*>& slots(bool white) const {
        return white ? _whiteSlots : _blackSlots;
    }

private:
    std::vector<platform::Image*> _whiteSlots;
    std::vector<platform::Image*> _blackSlots;
    std::vector<cgChessPieceScript*> _views;
    int _whiteLost = 0;
    int _blackLost = 0;
};

}  // namespace korvane::board
