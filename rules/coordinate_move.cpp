/*
 * Matches move text by spelling out the strictly legal moves and comparing, not by parsing
 * squares. A malformed token therefore simply matches nothing. Playing a line repeats the search
 * for each token, since every move played changes the side to move and what is legal.
 */
#include "rules/coordinate_move.h"

namespace {

bool isPromotion(const cgBoard& board, const cgSimpleMove& m) {
    if (board.isNullMove(m) || m.from >= board.squares.size() || m.isCastling()) {
        return false;
    }
    // Reads the pawn still standing on its origin, so this must be asked before the move is
    // played.
    const std::int8_t piece = board.squares[m.from];
    return (piece == 1 && m.to < board._whitePromotionBelow)
           || (piece == -1 && m.to >= board._blackPromotionAbove);
}

}  // namespace

std::string coordinateText(const cgBoard& board, const cgSimpleMove& move) {
    if (move.from >= board.SquareNames.size() || move.to >= board.SquareNames.size()) {
        return "0000";
    }
    std::string text = board.SquareNames[move.from] + board.SquareNames[move.to];
    if (isPromotion(board, move)) {
        text += 'q';
    }
    return text;
}

std::optional<cgSimpleMove> findCoordinateMove(cgBoard& board, std::string_view text) {
    for (const cgSimpleMove& m : board.findStrictLegalMoves(board.whiteTurnToMove())) {
        const std::string name = coordinateText(board, m);
        if (text == name) {
            return m;
        }
        // Dropping the last character lets "a7a8" find the move spelled "a7a8q".
        if (isPromotion(board, m) && text == std::string_view(name).substr(0, name.size() - 1)) {
            return m;
        }
    }
    return std::nullopt;
}

std::optional<std::string> playCoordinateMoves(cgBoard& board, std::string_view line) {
    std::size_t p = 0;
    while (p < line.size()) {
        std::size_t end = line.find(' ', p);
        if (end == std::string_view::npos) {
            end = line.size();
        }
        const std::string_view token = line.substr(p, end - p);
        // Skips the space; after the last token this is size + 1, which ends the loop.
        p                            = end + 1;
        if (token.empty()) {
            continue;
        }
        std::optional<cgSimpleMove> m = findCoordinateMove(board, token);
        if (!m) {
            return std::string(token);
        }
        board.move(*m);
    }
    return std::nullopt;
}
