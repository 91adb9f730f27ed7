#pragma once

#include "strong_search/types.h"

#include <cstddef>

// The strong search's static evaluation: a tapered blend of a middlegame and an endgame
// score by the material left on the board (the phase, 24 with every piece, 0 with kings
// and pawns alone). Terms: material and piece-square tables (kept up to date by the board
// as pieces move), mobility, king safety (attackers near the king, the pawn shield), pawn
// structure (doubled, isolated, passed pawns), bishop pair, rooks on open files, and in
// won endgames without pawns the drive of the lone king to the edge.
namespace korvane::strong_search {

class Position;

constexpr int PHASE_WEIGHT[6] = {0, 1, 1, 2, 4, 0};
constexpr int MAX_PHASE       = 24;

// Material plus placement of each piece on each square, white's point of view.
struct PsqTables {
    int mg[12][64];
    int eg[12][64];
};
// Built on first use (thread-safe); Position::fromFen calls it before any board exists,
// so the board's running sums read the filled global directly.
const PsqTables& psqTables();
namespace detail {
extern PsqTables psqTableData;
}  // namespace detail

// Middlegame piece values, for ordering and pruning margins.
constexpr int PIECE_VALUE[6] = {100, 320, 330, 500, 950, 0};

// The pawn-structure terms of the pawn formations seen lately, so that a search need not
// count them again at every node: most positions of a search share their pawns with
// many others. One per searching thread.
struct PawnCache {
    struct Entry {
        Bitboard white = 0;
        Bitboard black = 0;
        Bitboard passed[2]{};
        int mg      = 0;  // white's terms less black's
        int eg      = 0;
        bool filled = false;
    };
    static constexpr std::size_t SIZE = 8192;  // a power of two
    Entry entries[SIZE];
};

// The score of the position for the side to move, in centipawns; with a cache, the same
// score sooner.
int evaluate(const Position& position);
int evaluate(const Position& position, PawnCache* cache);

// The material and placement score alone (the board's running sums, tapered), for the side
// to move: what evaluate() adds to it rarely moves it by more than LAZY_MARGIN.
int placementScore(const Position& position);
constexpr int LAZY_MARGIN = 400;

}  // namespace korvane::strong_search
