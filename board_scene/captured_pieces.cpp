/*
 * Keeps the tally of lost pieces and shows it in two places, as models set in a tray beside the
 * board and as images in panel slots. The count for a colour doubles as the index of its next free
 * tray place and slot, so it must be used before it is raised. take handles a capture on the
 * board, countRestored does the same without a model, and giveBack undoes the newest loss in the
 * panel. The list of models set aside is separate from the counts, and neither giveBack nor clear
 * touches it.
 */
#include "board_scene/captured_pieces.h"

#include "board_scene/chess_piece_script.h"
#include "board_scene/scene_layout.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <algorithm>
#include <string>

namespace korvane::board {

namespace {

// Shows the image of `piece`'s type in slot `index` of `slots`; out-of-range slots are
// ignored.
void showInSlot(const cgChessPieceScript& piece, std::vector<platform::Image*>& slots, int index) {
    if (index < 0 || index >= static_cast<int>(slots.size()) || !slots[index]) {
        return;
    }
    std::string image;
    const std::string name = cgChessPieceScript::typeName(static_cast<int>(piece.type));
    if (piece.twoDPieceHolder) {
        if (platform::GameObject* child = piece.twoDPieceHolder->findChild(name)) {
            if (auto* sprite = child->getComponent<platform::SpriteRenderer>()) {
                image = sprite->image;
            }
        }
    }
    // Falls back to the image name for the type when the piece has no holder, no child of that
    // name, no sprite on it, or a sprite without an image.
    if (image.empty()) {
        image = pieceImageName(static_cast<int>(piece.type));
    }
    slots[index]->image = image;
    slots[index]->setEnabled(true);
}

}  // namespace

void CapturedPieces::setSlots(std::vector<platform::Image*> whiteLost,
                              std::vector<platform::Image*> blackLost) {
    _whiteSlots = std::move(whiteLost);
    _blackSlots = std::move(blackLost);
}

bool CapturedPieces::holds(const cgChessPieceScript& piece) const {
    return std::find(_views.begin(), _views.end(), &piece) != _views.end();
}

bool CapturedPieces::take(cgChessPieceScript& piece) {
    // Without this check, a piece reported twice would be counted twice and fill two slots.
    if (holds(piece)) {
        return false;
    }
    const bool white = piece.white();
    int& lost        = white ? _whiteLost : _blackLost;
    // The count before this loss is the zero-based place: with two white pieces gone, the third
    // goes to index 2, which the default tray puts at z = -3.0 + 2 * 0.85 = -1.3.
    piece.gameObject().setPosition((white ? whiteTray : blackTray).place(lost));
    showInSlot(piece, white ? _whiteSlots : _blackSlots, lost);
    ++lost;
    _views.push_back(&piece);
    return true;
}

void CapturedPieces::countRestored(const cgChessPieceScript& type) {
    const bool white = type.white();
    int& lost        = white ? _whiteLost : _blackLost;
    ++lost;
    // The count has already been raised here, so the slot is one less than it.
    showInSlot(type, white ? _whiteSlots : _blackSlots, lost - 1);
}

void CapturedPieces::giveBack(bool white) {
    std::vector<platform::Image*>& slots = white ? _whiteSlots : _blackSlots;
    int& lost                            = white ? _whiteLost : _blackLost;
    const int slot                       = lost - 1;
    // With nothing lost the slot is -1 and both steps are skipped, so the count cannot fall below
    // zero. Losses beyond the last slot lower the count without touching an image.
    if (slot >= 0 && slot < static_cast<int>(slots.size())
        && slots[static_cast<std::size_t>(slot)]) {
        slots[static_cast<std::size_t>(slot)]->setEnabled(false);
    }
    if (lost > 0) {
        --lost;
    }
}

void CapturedPieces::clear() {
    for (auto* slots : {&_whiteSlots, &_blackSlots}) {
        for (platform::Image* slot : *slots) {
            if (slot) {
                slot->setEnabled(false);
            }
        }
    }
    _whiteLost = 0;
    _blackLost = 0;
}

}  // namespace korvane::board
