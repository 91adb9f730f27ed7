#pragma once

#include <cstdint>
#include <vector>

// The five positional tables of the evaluation, indexed by square index (0 = a8 ... 63 =
// h1). Both colours read the same entry at the same index, with no mirroring. A search
// may replace a table whose length differs from the board's square count by an all-zero
// table of the right length before it starts; entries are never changed in place.
struct cgValueModifiers {
    static std::vector<std::int8_t> Positions_Bishop;
    static std::vector<std::int8_t> Positions_Rook;
    static std::vector<std::int8_t> Positions_Knight;
    static std::vector<std::int8_t> Positions_Pawn;
    static std::vector<std::int8_t> Positions_Queen;
};
