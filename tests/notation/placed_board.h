#pragma once

#include "rules/board.h"

#include <cctype>
#include <cstdint>
#include <string_view>
#include <vector>

// A board set up from a FEN placement field, white to move, both kings marked as moved so
// no castling is offered.
inline cgBoard placed(std::string_view placement) {
    std::vector<std::int8_t> squares;
    for (char c : placement) {
        if (c == '/') {
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            squares.insert(squares.end(), static_cast<std::size_t>(c - '0'), 0);
            continue;
        }
        const auto kind = static_cast<std::int8_t>(
            std::string_view("prnbqk").find(static_cast<char>(std::tolower(c))) + 1);
        squares.push_back(std::isupper(static_cast<unsigned char>(c)) ? kind : -kind);
    }
    cgBoard board(squares, 8, 8, true);
    board.castling(true).kingMoves = board.castling(false).kingMoves = 1;
    return board;
}
