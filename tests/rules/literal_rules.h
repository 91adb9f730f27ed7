#pragma once

#include "rules/board.h"

#include <vector>

// The plain reference path of move generation: it builds the enemy's move list and reads
// pins, castling and king safety off it one step at a time, exactly as the rules describe
// them (with the sound castling rule). The board's fast path must give the very same
// lists and answers; these functions are the oracle for that.
std::vector<cgSimpleMove> literalFindLegalMoves(cgBoard& board, bool asWhite);
bool literalVerifyLegality(cgBoard& board, cgSimpleMove& testMove);
bool literalIsChecked(cgBoard& board, bool asWhite);
std::vector<cgSimpleMove> literalFindStrictLegalMoves(cgBoard& board, bool asWhite);
