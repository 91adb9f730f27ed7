#include "opponent/value_modifiers.h"

// Rows run from rank 8 (indices 0..7) down to rank 1 (56..63), files a..h left to right.
//
// The tables are filled before the ordinary globals of every other file (init_priority),
// so that a board built while globals are constructed reads the real values: the move
// tables it makes, with their positional gains, are shared by every later board of its
// size.

[[gnu::init_priority(101)]] std::vector<std::int8_t> cgValueModifiers::Positions_Bishop = {
    -20, 0,  0,  0,   0,  0,   0,  -20,  //
    0,   22, 5,  5,   5,  5,   22, 0,    //
    10,  0,  12, 15,  15, 12,  5,  10,   //
    5,   10, 12, 25,  25, 12,  10, 5,    //
    5,   10, 12, 25,  25, 12,  10, 5,    //
    10,  5,  12, 12,  15, 12,  5,  10,   //
    0,   22, 5,  5,   5,  5,   22, 0,    //
    -20, 0,  0,  -10, 0,  -10, 0,  -20,  //
};

[[gnu::init_priority(101)]] std::vector<std::int8_t> cgValueModifiers::Positions_Rook = {
    0, 5, 15, 18, 18, 15, 5, 0,  //
    0, 0, 0,  0,  0,  0,  0, 0,  //
    0, 0, 0,  0,  0,  0,  0, 0,  //
    0, 0, 0,  0,  0,  0,  0, 0,  //
    0, 0, 0,  0,  0,  0,  0, 0,  //
    0, 0, 0,  0,  0,  0,  0, 0,  //
    0, 0, 0,  0,  0,  0,  0, 0,  //
    0, 5, 7,  18, 18, 7,  5, 0,  //
};

[[gnu::init_priority(101)]] std::vector<std::int8_t> cgValueModifiers::Positions_Knight = {
    0, -5, 0,  0,  0,  0,  -5, 0,  //
    0, 0,  0,  5,  5,  0,  0,  0,  //
    3, 5,  25, 25, 25, 25, 5,  3,  //
    0, 15, 25, 40, 40, 25, 15, 0,  //
    0, 15, 25, 40, 40, 25, 15, 0,  //
    3, 5,  25, 25, 25, 25, 5,  3,  //
    0, 0,  0,  5,  5,  0,  0,  0,  //
    0, -5, 0,  0,  0,  0,  -5, 0,  //
};

[[gnu::init_priority(101)]] std::vector<std::int8_t> cgValueModifiers::Positions_Pawn = {
    0,   0, 0,  0,  0,  0,  0, 0,    //
    0,   0, 0,  0,  0,  0,  0, 0,    //
    3,   3, 5,  5,  5,  5,  3, 3,    //
    -10, 3, 12, 15, 23, 12, 5, -10,  //
    -10, 0, 15, 15, 22, 12, 7, -10,  //
    5,   5, 15, 15, 15, 15, 5, 5,    //
    0,   0, 0,  0,  0,  0,  0, 0,    //
    0,   0, 0,  0,  0,  0,  0, 0,    //
};

[[gnu::init_priority(101)]] std::vector<std::int8_t> cgValueModifiers::Positions_Queen = {
    0,  0, 0,  0,  1, 0, 0, 0,   //
    0,  2, 15, 0,  6, 0, 0, 0,   //
    3,  5, 0,  5,  5, 5, 3, 3,   //
    12, 0, 0,  0,  0, 0, 0, 15,  //
    0,  0, 0,  0,  0, 0, 0, 0,   //
    5,  5, 15, 15, 5, 5, 0, 0,   //
    0,  0, 12, 12, 5, 0, 0, 0,   //
    0,  0, 0,  0,  1, 0, 0, 0,   //
};
