/*
 * Checks one pawn's promotion moves and lays the four choices out as squares along its file.
 * Opening first closes, then builds both lists locally and stores them together only when every
 * piece was found, so a refused call leaves the picker closed. Each square shares its index with
 * its move, which is how a pressed square leads back to its record.
 */
#include "board_scene/promotion_picker.h"

namespace korvane::board {

bool PromotionPicker::open(const std::vector<cgSimpleMove>& moves, bool white) {
    close();
    if (moves.size() < 2) {
        return false;
    }
    const std::uint8_t to = moves.front().to;
    if (to >= 64) {
        return false;
    }
    // Square 0 is a8: white promotes on row 0 and its choices step down the file (+8),
    // black promotes on row 7 and steps up (-8).
    const int row = to / 8;
    if ((white && row != 0) || (!white && row != 7)) {
        return false;
    }
    const int step = white ? 8 : -8;
    std::vector<cgSimpleMove> choices;
    std::vector<std::uint8_t> squares;
    for (std::size_t slot = 0; slot < std::size(ORDER); ++slot) {
        for (const cgSimpleMove& m : moves) {
            if (m.to == to && m.promotionKind() == ORDER[slot]) {
                choices.push_back(m);
                // White promoting on 4 gets squares 4, 12, 20, 28; black promoting on 60 gets 60,
                // 52, 44, 36.
                squares.push_back(static_cast<std::uint8_t>(to + step * static_cast<int>(slot)));
                break;
            }
        }
    }
    // With a kind missing, later choices would slip out of step with ORDER, which pieceCodeAt
    // reads by slot.
    if (choices.size() != std::size(ORDER)) {
        return false;
    }
    _choices = std::move(choices);
    _squares = std::move(squares);
    _white   = white;
    return true;
}

void PromotionPicker::close() {
    _choices.clear();
    _squares.clear();
}

int PromotionPicker::pieceCodeAt(std::size_t slot) const {
    if (slot >= std::size(ORDER)) {
        return 0;
    }
    const int kind = ORDER[slot];
    return _white ? kind : -kind;
}

std::optional<cgSimpleMove> PromotionPicker::choiceOn(std::uint8_t index) const {
    for (std::size_t i = 0; i < _squares.size() && i < _choices.size(); ++i) {
        if (_squares[i] == index) {
            return _choices[i];
        }
    }
    return std::nullopt;
}

}  // namespace korvane::board
