/*
 * Derives square highlights from a position and draws them on the square views. forPosition fills
 * in just the checked king and the last move and leaves the other marks empty. paint then gives
 * each named square one colour and sprite, tying views to marks through the order of
 * board.SquareNames.
 */
#include "board_scene/square_marks.h"

#include "board_scene/square_script.h"
#include "rules/board.h"

#include <algorithm>

namespace korvane::board {

SquareMarks SquareMarks::forPosition(const cgBoard& board, bool inCheck, bool showLastMove) {
    SquareMarks marks;
    const bool white = board.whiteTurnToMove();
    if (inCheck) {
        // Piece codes are signed: positive for White, negative for Black, 6 for the king. With no
        // such king on the board the mark stays empty.
        const std::int8_t king = white ? 6 : -6;
        for (std::size_t i = 0; i < board.squares.size(); ++i) {
            if (board.squares[i] == king) {
                marks.checkedKing = static_cast<std::uint8_t>(i);
            }
        }
    }
    // The empty() test must come before back(), which is undefined on an empty list.
    if (showLastMove && !board.moves.empty() && !board.isNullMove(board.moves.back())) {
        marks.lastFrom = board.moves.back().from;
        marks.lastTo   = board.moves.back().to;
    }
    return marks;
}

void SquareMarks::paint(const std::vector<cgSquareScript*>& squares, const cgBoard& board) const {
    const auto& names = board.SquareNames;
    auto is           = [&](const std::optional<std::uint8_t>& mark, std::size_t index) {
        return mark && *mark == index;
    };
    for (cgSquareScript* square : squares) {
        const auto found = std::find(names.begin(), names.end(), square->uniqueName);
        if (found == names.end()) {
            continue;
        }
        // The position in SquareNames serves as the square index, so that list must keep the order
        // of board.squares.
        const auto index = static_cast<std::size_t>(found - names.begin());
        // The first branch that matches wins, so the order is the priority: a selected king in
        // check is drawn as selected.
        if (is(cursor, index)) {
            square->changeColor(square->legalMoveToColor, square->hintSpr);
        } else if (std::find(choices.begin(), choices.end(), index) != choices.end()) {
            square->changeColor(square->fromMoveToColor, square->selectSpr);
        } else if (std::find(targets.begin(), targets.end(), index) != targets.end()) {
            square->changeColor(square->legalMoveToColor, square->legalSpr);
        } else if (is(selected, index)) {
            square->changeColor(square->fromMoveToColor, square->selectSpr);
        } else if (is(checkedKing, index)) {
            square->changeColor(square->checkColor, square->selectSpr);
        } else if (is(hintFrom, index) || is(hintTo, index)) {
            square->changeColor(square->hintColor, square->hintSpr);
        } else if (is(lastFrom, index) || is(lastTo, index)) {
            square->changeColor(square->recentMoveColor, square->selectSpr);
        } else {
            // Unmarked squares are repainted too, which wipes marks left by an earlier paint.
            square->changeColor(square->startColor, square->selectSpr);
        }
    }
}

}  // namespace korvane::board
