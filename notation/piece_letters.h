#pragma once
// The letters that name pieces in game texts: R, N, B, Q, K for the rules core's piece
// kinds 2 to 6 (1 is the pawn, which has no letter).

namespace notation {

// The letter of a piece kind, or 0 for the pawn and anything else.
constexpr char pieceLetter(int kind) {
    switch (kind) {
    case 2:
        return 'R';
    case 3:
        return 'N';
    case 4:
        return 'B';
    case 5:
        return 'Q';
    case 6:
        return 'K';
    default:
        return 0;
    }
}

// The piece kind a letter names, or 0 when it names none.
constexpr int kindOfLetter(char c) {
    switch (c) {
    case 'R':
        return 2;
    case 'N':
        return 3;
    case 'B':
        return 4;
    case 'Q':
        return 5;
    case 'K':
        return 6;
    default:
        return 0;
    }
}

}  // namespace notation
