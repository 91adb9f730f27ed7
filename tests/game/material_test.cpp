/*
 * Checks which boards isInsufficientMaterial calls a draw. A board is 64 signed codes, positive
 * for white, negative for black and 0 for empty, with 1 to 6 standing for pawn, rook, knight,
 * bishop, queen and king. Sparse endings are placed by square name from a table, and the full
 * start position is laid out by index.
 */
#include "game/material.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using korvane::game::isInsufficientMaterial;

// Squares by name ("e4") onto an empty board; index 0 is a8, 63 is h1.
std::array<std::int8_t, 64> position(const std::vector<std::pair<std::string, int>>& pieces) {
    // The braces zero the array, so each square that is not named stays empty.
    std::array<std::int8_t, 64> squares{};
    for (const auto& [name, code] : pieces) {
        const int file                 = name[0] - 'a';
        const int rank                 = name[1] - '0';
        // Rows run from rank 8 down: "e4" gives file 4 and rank 4, so (8 - 4) * 8 + 4 = 36.
        squares[(8 - rank) * 8 + file] = static_cast<std::int8_t>(code);
    }
    return squares;
}

struct MaterialCase {
    const char* what;
    std::vector<std::pair<std::string, int>> pieces;
    bool draw;
};

TEST(InsufficientMaterial, FollowsTheStandardRule) {
    // For bishops the colour of the square decides, not the owner: c1 and f8 are both dark and
    // draw, while c1 and c8 differ and do not.
    const std::vector<MaterialCase> cases = {
        {"bare kings", {{"e1", 6}, {"e8", -6}}, true},
        {"white knight alone", {{"e1", 6}, {"e8", -6}, {"b1", 3}}, true},
        {"black knight alone", {{"e1", 6}, {"e8", -6}, {"b8", -3}}, true},
        {"white bishop alone", {{"e1", 6}, {"e8", -6}, {"c1", 4}}, true},
        {"black bishop alone", {{"e1", 6}, {"e8", -6}, {"c8", -4}}, true},
        {"bishops on one colour", {{"e1", 6}, {"e8", -6}, {"c1", 4}, {"f8", -4}}, true},
        {"three bishops on light squares",
         {{"e1", 6}, {"e8", -6}, {"a8", 4}, {"c8", -4}, {"h1", 4}},
         true},
        {"bishops on both colours", {{"e1", 6}, {"e8", -6}, {"c1", 4}, {"c8", -4}}, false},
        {"two knights", {{"e1", 6}, {"e8", -6}, {"b1", 3}, {"g1", 3}}, false},
        {"knight against knight", {{"e1", 6}, {"e8", -6}, {"b1", 3}, {"g8", -3}}, false},
        {"knight and bishop", {{"e1", 6}, {"e8", -6}, {"b1", 3}, {"c1", 4}}, false},
        {"a pawn", {{"e1", 6}, {"e8", -6}, {"a2", 1}}, false},
        {"a black rook", {{"e1", 6}, {"e8", -6}, {"a8", -2}}, false},
        {"a queen", {{"e1", 6}, {"e8", -6}, {"d1", 5}}, false},
    };
    for (const MaterialCase& c : cases) {
        const auto squares = position(c.pieces);
        EXPECT_EQ(isInsufficientMaterial(squares), c.draw) << c.what;
    }
}

TEST(InsufficientMaterial, StartPositionIsNoDraw) {
    // The eight values fill rank 8, and the other 56 squares start at 0.
    std::array<std::int8_t, 64> squares{-2, -3, -4, -5, -6, -4, -3, -2};
    for (int i = 8; i < 16; ++i) {
        squares[i]      = -1;
        // Indexes 8 to 15 become 48 to 55, which is rank 2.
        squares[i + 40] = 1;
    }
    const std::array<std::int8_t, 8> back{2, 3, 4, 5, 6, 4, 3, 2};
    for (int i = 0; i < 8; ++i) {
        squares[56 + i] = back[i];
    }
    EXPECT_FALSE(isInsufficientMaterial(squares));
}

}  // namespace
