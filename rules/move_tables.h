#pragma once

#include "rules/move_set.h"

#include <cstdint>
#include <memory>
#include <vector>

// Every square's seven tables (queen, rook, bishop, knight, king, white pawn, black pawn)
// for one board size. The tables depend only on width and height, so boards of the same
// size share one immutable set: shared() builds it once per size and hands out the same
// object to every board, from any thread.
class cgMoveTables {
public:
    static constexpr int KindsPerSquare = 7;

    cgMoveTables(std::uint8_t width, std::uint8_t height);

    // The shared tables of a size, built on first use.
    static std::shared_ptr<const cgMoveTables> shared(std::uint8_t width, std::uint8_t height);

    // The table for a piece code on a square: black pieces other than the pawn use their
    // white counterpart's table, -1 the black pawn's. nullptr for an empty square, a code
    // outside -6..6 or a square off the board.
    const cgMoveSet* find(int piece, int square) const {
        if (square < 0 || square >= squareCount) {
            return nullptr;
        }
        int slot = slotOf(piece);
        return slot < 0 ? nullptr : &sets[static_cast<std::size_t>(square) * KindsPerSquare + slot];
    }

    // Number of tables held (7 per square).
    std::size_t size() const { return sets.size(); }

    std::uint8_t width;
    std::uint8_t height;
    int squareCount;
    std::vector<cgMoveSet> sets;  // square-major, slots in the order of slotOf

private:
    static int slotOf(int piece) {
        switch (piece) {
        case 5:
        case -5:
            return 0;
        case 2:
        case -2:
            return 1;
        case 4:
        case -4:
            return 2;
        case 3:
        case -3:
            return 3;
        case 6:
        case -6:
            return 4;
        case 1:
            return 5;
        case -1:
            return 6;
        default:
            return -1;
        }
    }
};
