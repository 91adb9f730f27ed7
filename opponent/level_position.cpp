#include "opponent/level_position.h"

#include "opponent/level_play.h"

#include <array>
#include <cctype>
#include <vector>

namespace {

std::vector<std::string_view> fieldsOf(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        if (i > start) {
            fields.push_back(text.substr(start, i - start));
        }
    }
    return fields;
}

// Piece codes of a placement field, square 0 = a8: eight ranks of eight squares exactly.
std::optional<std::vector<std::int8_t>> placementOf(std::string_view placement) {
    std::vector<std::int8_t> squares;
    int rankSquares = 0;
    int ranks       = 1;
    for (char c : placement) {
        if (c == '/') {
            if (rankSquares != 8) {
                return std::nullopt;
            }
            rankSquares = 0;
            ++ranks;
            continue;
        }
        if (c >= '1' && c <= '8') {
            rankSquares += c - '0';
            squares.insert(squares.end(), static_cast<std::size_t>(c - '0'), 0);
        } else {
            static constexpr std::string_view letters = "prnbqk";
            const std::size_t kind = letters.find(static_cast<char>(std::tolower(c)));
            if (kind == std::string_view::npos) {
                return std::nullopt;
            }
            const auto code = static_cast<std::int8_t>(kind + 1);
            squares.push_back(std::isupper(static_cast<unsigned char>(c)) ? code : -code);
            ++rankSquares;
        }
        if (rankSquares > 8) {
            return std::nullopt;
        }
    }
    if (ranks != 8 || rankSquares != 8 || squares.size() != 64) {
        return std::nullopt;
    }
    return squares;
}

cgLevelPosition refuse(std::string reason) {
    return cgLevelPosition{std::nullopt, std::move(reason)};
}

// Gives a side the castling the FEN grants it, from the standard king and rook squares only.
// The board finds its rooks in index order; with a third rook that order would not be the
// corners', so the corners are named here.
void setCastling(cgBoard& board, bool white, bool shortSide, bool longSide) {
    const std::uint8_t king      = white ? 60 : 4;
    const std::uint8_t leftRook  = white ? 56 : 0;
    const std::uint8_t rightRook = white ? 63 : 7;
    auto& rooksStart             = white ? board._whiteRooksStart : board._blackRooksStart;
    auto& kingStart              = white ? board._whiteKingStart : board._blackKingStart;
    auto& kingMoves              = white ? board._whiteKingMoves : board._blackKingMoves;
    auto& leftMoves              = white ? board._whiteLeftRookMoves : board._blackLeftRookMoves;
    auto& rightMoves             = white ? board._whiteRightRookMoves : board._blackRightRookMoves;
    if (!shortSide && !longSide) {
        kingMoves = 1;
        return;
    }
    rooksStart                                              = {leftRook, rightRook};
    kingStart                                               = king;
    kingMoves                                               = 0;
    leftMoves                                               = longSide ? 0 : 1;
    rightMoves                                              = shortSide ? 0 : 1;
    (white ? board.whiteHasCastled : board.blackHasCastled) = false;
    if (white) {
        board._findCastlingSquares(king, leftRook, board._whiteLeftCastleCrossSquares,
                                   board._whiteKingLeftCastleTo, board._whiteRookLeftCastleTo);
        board._findCastlingSquares(king, rightRook, board._whiteRightCastleCrossSquares,
                                   board._whiteKingRightCastleTo, board._whiteRookRightCastleTo);
    } else {
        board._findCastlingSquares(king, leftRook, board._blackLeftCastleCrossSquares,
                                   board._blackKingLeftCastleTo, board._blackRookLeftCastleTo);
        board._findCastlingSquares(king, rightRook, board._blackRightCastleCrossSquares,
                                   board._blackKingRightCastleTo, board._blackRookRightCastleTo);
    }
}

}  // namespace

cgLevelPosition levelPositionFromFen(std::string_view fen) {
    const std::vector<std::string_view> f = fieldsOf(fen);
    if (f.size() < 4 || f.size() > 6) {
        return refuse("FEN needs four to six fields: '" + std::string(fen) + "'");
    }
    std::optional<std::vector<std::int8_t>> squares = placementOf(f[0]);
    if (!squares) {
        return refuse("FEN placement is not eight ranks of eight squares: '" + std::string(f[0])
                      + "'");
    }
    if (f[1] != "w" && f[1] != "b") {
        return refuse("FEN side to move is not w or b: '" + std::string(f[1]) + "'");
    }
    const bool whiteToMove = f[1] == "w";

    std::array<int, 2> kings{}, pieces{};
    for (std::size_t s = 0; s < 64; ++s) {
        const std::int8_t code = (*squares)[s];
        if (code == 0) {
            continue;
        }
        const int side = code > 0 ? 0 : 1;
        ++pieces[static_cast<std::size_t>(side)];
        kings[static_cast<std::size_t>(side)] += (code == 6 || code == -6) ? 1 : 0;
        if ((code == 1 || code == -1) && (s < 8 || s >= 56)) {
            return refuse("a pawn stands on a first or last rank");
        }
    }
    if (kings[0] != 1 || kings[1] != 1) {
        return refuse("the board needs exactly one king a side");
    }
    if (pieces[0] > 16 || pieces[1] > 16) {
        return refuse("more than sixteen pieces a side, more than the board holds");
    }

    bool rights[4] = {false, false, false, false};  // K Q k q
    if (f[2] != "-") {
        for (char c : f[2]) {
            const std::size_t which = std::string_view("KQkq").find(c);
            if (which == std::string_view::npos) {
                return refuse("FEN castling field is not '-' or letters of KQkq: '"
                              + std::string(f[2]) + "'");
            }
            rights[which] = true;
        }
    }
    const auto& sq = *squares;
    if ((rights[0] && (sq[60] != 6 || sq[63] != 2)) || (rights[1] && (sq[60] != 6 || sq[56] != 2))
        || (rights[2] && (sq[4] != -6 || sq[7] != -2))
        || (rights[3] && (sq[4] != -6 || sq[0] != -2))) {
        return refuse("castling from squares other than the king's and rook's start squares ('"
                      + std::string(f[2]) + "')");
    }

    // A pawn that has just stepped two squares: the board knows it from its last move, so
    // the position before that step is set up and the step played.
    std::optional<std::pair<std::uint8_t, std::uint8_t>> doubleStep;
    if (f[3] != "-") {
        const std::string_view ep = f[3];
        if (ep.size() != 2 || ep[0] < 'a' || ep[0] > 'h' || ep[1] < '1' || ep[1] > '8') {
            return refuse("FEN en-passant field is not '-' or a square: '" + std::string(ep) + "'");
        }
        const int target = (ep[0] - 'a') + 8 * ('8' - ep[1]);
        const int pawnTo = whiteToMove ? target + 8 : target - 8;
        const int from   = whiteToMove ? target - 8 : target + 8;
        const bool fits =
            (whiteToMove ? (target >= 16 && target < 24) : (target >= 40 && target < 48))
            && sq[static_cast<std::size_t>(target)] == 0 && sq[static_cast<std::size_t>(from)] == 0
            && sq[static_cast<std::size_t>(pawnTo)] == (whiteToMove ? -1 : 1);
        if (fits) {
            doubleStep = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(pawnTo)};
        }
    }

    std::vector<std::int8_t> start = sq;
    if (doubleStep) {
        start[doubleStep->first]  = start[doubleStep->second];
        start[doubleStep->second] = 0;
    }
    cgBoard board(start, 8, 8, true);
    board._whiteTurnToMove = doubleStep ? !whiteToMove : whiteToMove;
    setCastling(board, true, rights[0], rights[1]);
    setCastling(board, false, rights[2], rights[3]);
    if (doubleStep) {
        board.move(cgSimpleMove(doubleStep->first, doubleStep->second, 0));
    }
    if (board.isChecked(!whiteToMove)) {
        return refuse("the side that is not to move is in check");
    }
    return cgLevelPosition{std::move(board), {}};
}

std::optional<std::string> playLevelMove(cgBoard& board, std::string_view text) {
    if (text.size() == 5 && std::string_view("rnbRNB").find(text[4]) != std::string_view::npos) {
        return "under-promotion " + std::string(text) + ": the board promotes to a queen only";
    }
    std::optional<cgSimpleMove> m = boardMoveOf(board, text);
    if (!m) {
        return "illegal move " + std::string(text);
    }
    board.move(*m);
    return std::nullopt;
}

std::string levelMoveText(const cgBoard& board, const cgSimpleMove& m) {
    std::string text         = board.SquareNames[m.from] + board.SquareNames[m.to];
    const bool whitePromotes = board.squares[m.from] == 1 && m.to < 8;
    const bool blackPromotes = board.squares[m.from] == -1 && m.to >= 56;
    return whitePromotes || blackPromotes ? text + "q" : text;
}
