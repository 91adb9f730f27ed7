#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// An independent, deliberately plain move generator for the rules of chess, used as the
// oracle that the rules core's perft counts are checked against: promotion to a queen
// only (the tree the computer's search walks) unless allPromotions asks for all four
// pieces. It shares no code with rules/.
struct StandardPosition {
    std::int8_t squares[64] = {};  // same codes and square order as cgBoard
    bool whiteToMove        = true;
    bool castle[4]          = {};  // white short, white long, black short, black long
    int enPassant           = -1;  // square passed over by the last double step
    bool allPromotions      = false;

    static StandardPosition start();
    // Plays a coordinate move ("e2e4", "e7e8q", "e7e8n"; "e7e8" is the queen's) if it is
    // legal; false otherwise.
    bool play(std::string_view text);
};

std::uint64_t standardPerft(const StandardPosition& position, int depth);
