/*
 * Translates between moves written as two square names, such as "e2e4", and the board's own moves.
 * Reading looks the text up among the board's legal moves, so what gets played is always a move
 * the board itself listed.
 */
#include "notation/coordinate_move.h"

namespace {

bool isSquareName(std::string_view n) {
    return n.size() == 2 && n[0] >= 'a' && n[0] <= 'h' && n[1] >= '1' && n[1] <= '8';
}

}  // namespace

std::optional<cgSimpleMove> findCoordinateMove(cgBoard& board, std::string_view text) {
    // Only a queen suffix is dropped: "e7e8q" becomes "e7e8", while "e7e8n" keeps five characters
    // and is refused below.
    if (text.size() == 5 && text[4] == 'q') {
        text.remove_suffix(1);
    }
    if (text.size() != 4 || !isSquareName(text.substr(0, 2)) || !isSquareName(text.substr(2, 2))
        || board.squares.size() != 64) {
        return std::nullopt;
    }
    const std::uint8_t from = board.IndexFromCellName(text.substr(0, 2));
    const std::uint8_t to   = board.IndexFromCellName(text.substr(2, 2));
    for (const cgSimpleMove& m : board.findStrictLegalMoves(board.whiteTurnToMove())) {
        if (m.from == from && m.to == to) {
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
        p                            = end + 1;
        if (token.empty()) {
            continue;
        }
        std::optional<cgSimpleMove> m = findCoordinateMove(board, token);
        // Stops at the first unplayable token and returns it; the moves before it stay played on
        // the board.
        if (!m) {
            return std::string(token);
        }
        board.move(*m);
    }
    return std::nullopt;
}

// Must be called before the move is played, because the pawn is looked up on its from square.
std::string coordinateText(const cgBoard& board, const cgSimpleMove& move) {
    if (move.from >= board.SquareNames.size() || move.to >= board.SquareNames.size()) {
        return "0000";
    }
    std::string text       = board.SquareNames[move.from] + board.SquareNames[move.to];
    const std::int8_t pawn = board.squares[move.from];
    // White pawns move towards lower indices and black pawns towards higher ones, hence the
    // opposite comparisons.
    if ((pawn == 1 && move.to < board._whitePromotionBelow)
        || (pawn == -1 && move.to >= board._blackPromotionAbove)) {
        text += 'q';
    }
    return text;
}
