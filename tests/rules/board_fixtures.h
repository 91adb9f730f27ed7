#pragma once

#include "rules/board.h"

#include <cctype>
#include <cstdint>
#include <string_view>
#include <vector>

// Test positions written as the piece-placement field of a FEN ("rnbqkbnr/pppppppp/8/...").
inline std::vector<std::int8_t> placement(std::string_view fen) {
    std::vector<std::int8_t> squares;
    for (char c : fen) {
        if (c == '/') {
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            squares.insert(squares.end(), static_cast<std::size_t>(c - '0'), 0);
            continue;
        }
        std::int8_t code = 0;
        switch (std::tolower(static_cast<unsigned char>(c))) {
        case 'p':
            code = 1;
            break;
        case 'r':
            code = 2;
            break;
        case 'n':
            code = 3;
            break;
        case 'b':
            code = 4;
            break;
        case 'q':
            code = 5;
            break;
        case 'k':
            code = 6;
            break;
        default:
            break;
        }
        squares.push_back(
            std::isupper(static_cast<unsigned char>(c)) ? code : static_cast<std::int8_t>(-code));
    }
    return squares;
}

// A board for a placement with the side to move and the castling rights of a FEN field
// ("KQkq", "-"): rights not listed are taken away by marking that rook as moved.
inline cgBoard boardFrom(std::string_view fen, bool whiteToMove, std::string_view castling = "-") {
    cgBoard board(placement(fen));
    board._whiteTurnToMove = whiteToMove;
    auto drop              = [&](char right, cgBoard::Counter& counter) {
        if (castling.find(right) == std::string_view::npos && counter == 0) {
            counter = 1;
        }
    };
    drop('Q', board.castling(true).left.rookMoves);
    drop('K', board.castling(true).right.rookMoves);
    drop('q', board.castling(false).left.rookMoves);
    drop('k', board.castling(false).right.rookMoves);
    return board;
}

// The move of a list from one named square to another, or nullptr.
inline const cgSimpleMove* findMove(const cgBoard& board,
                                    const std::vector<cgSimpleMove>& list,
                                    std::string_view from,
                                    std::string_view to) {
    for (const cgSimpleMove& m : list) {
        if (m.from == board.IndexFromCellName(from) && m.to == board.IndexFromCellName(to)) {
            return &m;
        }
    }
    return nullptr;
}
