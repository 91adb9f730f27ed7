#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The five positional tables of the evaluation, indexed by square index (0 = a8 ... 63 =
// h1): rows run from rank 8 (indices 0..7) down to rank 1 (56..63), files a..h left to
// right. Both colours read the same entry at the same index, with no mirroring. The tables
// are constants, the same for every board and thread; they describe the 64 squares of the
// standard board, and a board of another size counts every entry as 0 in its score.
struct cgValueModifiers {
    static constexpr std::size_t SquareCount = 64;
    using Table                              = std::array<std::int8_t, SquareCount>;

    static constexpr Table Positions_Bishop = {
        -20, 0,  0,  0,   0,  0,   0,  -20,  //
        0,   22, 5,  5,   5,  5,   22, 0,    //
        10,  0,  12, 15,  15, 12,  5,  10,   //
        5,   10, 12, 25,  25, 12,  10, 5,    //
        5,   10, 12, 25,  25, 12,  10, 5,    //
        10,  5,  12, 12,  15, 12,  5,  10,   //
        0,   22, 5,  5,   5,  5,   22, 0,    //
        -20, 0,  0,  -10, 0,  -10, 0,  -20,  //
    };

    static constexpr Table Positions_Rook = {
        0, 5, 15, 18, 18, 15, 5, 0,  //
        0, 0, 0,  0,  0,  0,  0, 0,  //
        0, 0, 0,  0,  0,  0,  0, 0,  //
        0, 0, 0,  0,  0,  0,  0, 0,  //
        0, 0, 0,  0,  0,  0,  0, 0,  //
        0, 0, 0,  0,  0,  0,  0, 0,  //
        0, 0, 0,  0,  0,  0,  0, 0,  //
        0, 5, 7,  18, 18, 7,  5, 0,  //
    };

    static constexpr Table Positions_Knight = {
        0, -5, 0,  0,  0,  0,  -5, 0,  //
        0, 0,  0,  5,  5,  0,  0,  0,  //
        3, 5,  25, 25, 25, 25, 5,  3,  //
        0, 15, 25, 40, 40, 25, 15, 0,  //
        0, 15, 25, 40, 40, 25, 15, 0,  //
        3, 5,  25, 25, 25, 25, 5,  3,  //
        0, 0,  0,  5,  5,  0,  0,  0,  //
        0, -5, 0,  0,  0,  0,  -5, 0,  //
    };

    static constexpr Table Positions_Pawn = {
        0,   0, 0,  0,  0,  0,  0, 0,    //
        0,   0, 0,  0,  0,  0,  0, 0,    //
        3,   3, 5,  5,  5,  5,  3, 3,    //
        -10, 3, 12, 15, 23, 12, 5, -10,  //
        -10, 0, 15, 15, 22, 12, 7, -10,  //
        5,   5, 15, 15, 15, 15, 5, 5,    //
        0,   0, 0,  0,  0,  0,  0, 0,    //
        0,   0, 0,  0,  0,  0,  0, 0,    //
    };

    static constexpr Table Positions_Queen = {
        0,  0, 0,  0,  1, 0, 0, 0,   //
        0,  2, 15, 0,  6, 0, 0, 0,   //
        3,  5, 0,  5,  5, 5, 3, 3,   //
        12, 0, 0,  0,  0, 0, 0, 15,  //
        0,  0, 0,  0,  0, 0, 0, 0,   //
        5,  5, 15, 15, 5, 5, 0, 0,   //
        0,  0, 12, 12, 5, 0, 0, 0,   //
        0,  0, 0,  0,  1, 0, 0, 0,   //
    };
};
