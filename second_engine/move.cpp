/*
 * Converts moves between coordinate text and the 0 = a8 to 63 = h1 square numbers, in both
 * directions.
 */
#include "second_engine/move.h"

namespace Vantor::Chess::Engine {

namespace {

// Square from a file letter and a rank digit: 'a' + 351 - 8 * '1' = 56 (a1) and so on.
int squareFromText(char file, char rank) {
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8') {
        return -1;
    }
    return file + 351 - 8 * rank;
}

}  // namespace

Move Move::ParseRegularCAN(std::string_view can) {
    if (can.size() < 4) {
        return Empty();
    }
    const int from = squareFromText(can[0], can[1]);
    const int to   = squareFromText(can[2], can[3]);
    if (from < 0 || to < 0) {
        return Empty();
    }
    // Promotion and flags stay 0, so "e7e8q" becomes 12 to 4 and does not compare equal to a move
    // with promote 4.
    return Move{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), 0, 0};
}

std::string Move::ToString() const {
    if (isEmpty()) {
        return {};
    }
    std::string text;
    text += static_cast<char>('a' + from % 8);
    // Ranks count down from 8: square 52 has column 4 and row 6, which gives "e2".
    text += static_cast<char>('8' - from / 8);
    text += static_cast<char>('a' + to % 8);
    text += static_cast<char>('8' - to / 8);
    if (promote >= 1 && promote <= 4) {
        text += "nbrq"[promote - 1];
    }
    return text;
}

}  // namespace Vantor::Chess::Engine
