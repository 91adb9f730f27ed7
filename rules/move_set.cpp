/*
 * Builds one move table: the constructor copies a destination list, computing each entry's
 * positional gain and noting where each ray ends. Gains are fixed here, so a walk can read them by
 * the same index as the moves.
 */
#include "rules/move_set.h"

#include "opponent/value_modifiers.h"

cgMoveSet::cgMoveSet(const std::vector<int>& movesp, int fromp, int typesp)
    : from(static_cast<std::uint8_t>(fromp)), type(static_cast<std::int8_t>(typesp)) {
    moves.reserve(movesp.size());
    positionalValues.reserve(movesp.size());
    // The ray end's index is taken before the push, so it names the marker itself: {8, 16, -1, 1,
    // -1} gives rayEnds {2, 4}.
    for (int entry : movesp) {
        if (entry == RayEnd) {
            rayEnds.push_back(static_cast<std::uint16_t>(moves.size()));
        }
        moves.push_back(static_cast<std::int16_t>(entry));
        positionalValues.push_back(_findPositionalValueAt(entry));
    }
}

std::int8_t cgMoveSet::_findPositionalValueAt(int at) const {
    // Otherwise a marker would score 0 minus the origin's value.
    if (at < 0) {
        return 0;
    }
    const cgValueModifiers::Table* table = nullptr;
    switch (type) {
    case 1:
    case -1:
        table = &cgValueModifiers::Positions_Pawn;
        break;
    case 2:
        table = &cgValueModifiers::Positions_Rook;
        break;
    case 3:
        table = &cgValueModifiers::Positions_Knight;
        break;
    case 4:
        table = &cgValueModifiers::Positions_Bishop;
        break;
    case 5:
        table = &cgValueModifiers::Positions_Queen;
        break;
    default:
        return 0;
    }
    // The gains are read from the tables as they stand, whatever the board's size.
    auto valueAt = [table](std::size_t i) -> int { return i < table->size() ? (*table)[i] : 0; };
    // A destination worth 20 from an origin worth -5 gains 25.
    return static_cast<std::int8_t>(valueAt(static_cast<std::size_t>(at)) - valueAt(from));
}
