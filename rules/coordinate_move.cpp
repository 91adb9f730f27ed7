/*
 * Converts between move records and coordinate text. findCoordinateMove compares the text with the
 * generated legal moves in turn, so its result comes from the generator with at most the promotion
 * piece changed. playCoordinateMoves plays each result before looking up the next token.
 */
#include "rules/coordinate_move.h"

std::uint8_t promotionOfLetter(char c) {
    switch (c) {
    case 'q':
    case 'Q':
        return 5;
    case 'r':
    case 'R':
        return 2;
    case 'b':
    case 'B':
        return 4;
    case 'n':
    case 'N':
        return 3;
    default:
        return 0;
    }
}

namespace {}  // namespace

std::string coordinateText(const cgBoard& board, const cgSimpleMove& move) {
    if (move.from >= board.SquareNames.size() || move.to >= board.SquareNames.size()) {
        return "0000";
    }
    std::string text = board.SquareNames[move.from] + board.SquareNames[move.to];
    if (board.isPromotion(move)) {
        // The piece kind is the index: 2 gives r, 3 n, 4 b, 5 q; the blanks pad 0 and 1.
        text += "  rnbq"[static_cast<std::size_t>(move.promotionKind())];
    }
    return text;
}

std::optional<cgSimpleMove> findCoordinateMove(cgBoard& board, std::string_view text) {
    for (cgSimpleMove m : board.findStrictLegalMoves(board.whiteTurnToMove())) {
        if (board.isNullMove(m) || m.from >= board.squares.size()) {
            continue;
        }
        const std::string name = board.SquareNames[m.from] + board.SquareNames[m.to];
        if (!text.starts_with(name)) {
            continue;
        }
        if (text.size() == name.size()) {
            return m;  // a promotion without its letter is a queen's
        }
        // The squares already matched, so a longer tail or a letter on an ordinary move ("e2e4q")
        // ends the search.
        if (text.size() != name.size() + 1 || !board.isPromotion(m)) {
            return std::nullopt;
        }
        const std::uint8_t piece = promotionOfLetter(text.back());
        if (piece == 0) {
            return std::nullopt;
        }
        // A queen is stored as 0, as generation gives it, so "e7e8q" and "e7e8" yield equal
        // records.
        m.promotion = piece == 5 ? 0 : piece;
        return m;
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
        // Past the last token this exceeds line.size() and ends the loop.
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
