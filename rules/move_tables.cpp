/*
 * Builds the tables for a board size by running the move generator over every square, and caches
 * the result by width and height. The constructor does the work; shared() calls it under a lock
 * when the size has no entry yet.
 */
#include "rules/move_tables.h"

#include "rules/move_generator.h"

#include <map>
#include <mutex>
#include <utility>

cgMoveTables::cgMoveTables(std::uint8_t widthp, std::uint8_t heightp)
    : width(widthp), height(heightp), squareCount(widthp * heightp) {
    cgMoveGenerator generator(width, height);
    sets.reserve(static_cast<std::size_t>(squareCount) * KindsPerSquare);
    // The order within a square matches slotOf: queen, rook, bishop, knight, king, pawns.
    for (int i = 0; i < squareCount; ++i) {
        // find() computes square * 7 + slot, so the knight table of square 10 must sit at index
        // 73.
        sets.emplace_back(generator.EmulateQueenAt(i), i, 5);
        sets.emplace_back(generator.EmulateRookAt(i), i, 2);
        sets.emplace_back(generator.EmulateBishopAt(i), i, 4);
        sets.emplace_back(generator.EmulateKnightAt(i), i, 3);
        sets.emplace_back(generator.EmulateKingAt(i), i, 6);
        sets.emplace_back(generator.EmulatePawnAt(i, true), i, 1);
        sets.emplace_back(generator.EmulatePawnAt(i, false), i, -1);
    }
}

namespace {
std::mutex& cacheMutex() {
    static std::mutex mutex;
    return mutex;
}
std::map<std::pair<int, int>, std::shared_ptr<const cgMoveTables>>& cache() {
    static std::map<std::pair<int, int>, std::shared_ptr<const cgMoveTables>> tables;
    return tables;
}
}  // namespace

std::shared_ptr<const cgMoveTables> cgMoveTables::shared(std::uint8_t width, std::uint8_t height) {
    // Held during the build too, so two threads asking for one size cannot both construct it.
    std::lock_guard lock(cacheMutex());
    // A new size gets a null entry, which stays null if construction throws, so the next call
    // tries again.
    auto& entry = cache()[{width, height}];
    if (!entry) {
        entry = std::make_shared<const cgMoveTables>(width, height);
    }
    return entry;
}
