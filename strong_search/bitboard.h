#pragma once

#include "strong_search/types.h"

#include <bit>

// Attack tables of the strong search: knight, king and pawn attacks per square, and the
// sliding attacks of rooks and bishops through multiply-and-shift ("magic") tables, found
// once at start-up by a seeded trial search so that no table is copied from elsewhere.
namespace korvane::strong_search {

constexpr Bitboard FILE_A = 0x0101010101010101ull;
constexpr Bitboard RANK_1 = 0xFFull;

inline int lsb(Bitboard b) {
    return std::countr_zero(b);
}
inline int popLsb(Bitboard& b) {
    const int sq = lsb(b);
    b &= b - 1;
    return sq;
}
// The population count: the processor's instruction where the build may use it, else a
// branch-free bit sum (the library's fallback is a slower table lookup).
inline int popCount(Bitboard b) {
#if defined(__POPCNT__) || !defined(__x86_64__)
    return std::popcount(b);
#else
    b = b - ((b >> 1) & 0x5555555555555555ull);
    b = (b & 0x3333333333333333ull) + ((b >> 2) & 0x3333333333333333ull);
    b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((b * 0x0101010101010101ull) >> 56);
#endif
}
constexpr Bitboard fileMask(int file) {
    return FILE_A << file;
}
constexpr Bitboard rankMask(int rank) {
    return RANK_1 << (8 * rank);
}

struct Magic {
    Bitboard mask;
    Bitboard magic;
    const Bitboard* attacks;
    int shift;
    unsigned index(Bitboard occupied) const {
        return static_cast<unsigned>(((occupied & mask) * magic) >> shift);
    }
};

struct AttackTables {
    Bitboard knight[64];
    Bitboard king[64];
    Bitboard pawn[2][64];
    Magic rook[64];
    Magic bishop[64];
    Bitboard between[64][64];  // squares strictly between two aligned squares
    Bitboard line[64][64];     // the whole line through two aligned squares
};

// The tables, built on first use (thread-safe). Every board is made through
// Position::fromFen, which calls this first, so the lookups below may read the filled
// tables directly: a call and a guard per lookup cost the search a few percent.
const AttackTables& attackTables();

namespace detail {
// Filled by attackTables(); zero until then.
extern AttackTables attackTableData;
}  // namespace detail

inline Bitboard rookAttacks(int sq, Bitboard occupied) {
    const Magic& m = detail::attackTableData.rook[sq];
    return m.attacks[m.index(occupied)];
}
inline Bitboard bishopAttacks(int sq, Bitboard occupied) {
    const Magic& m = detail::attackTableData.bishop[sq];
    return m.attacks[m.index(occupied)];
}
inline Bitboard queenAttacks(int sq, Bitboard occupied) {
    return rookAttacks(sq, occupied) | bishopAttacks(sq, occupied);
}
inline Bitboard knightAttacks(int sq) {
    return detail::attackTableData.knight[sq];
}
inline Bitboard kingAttacks(int sq) {
    return detail::attackTableData.king[sq];
}
inline Bitboard pawnAttacks(Color c, int sq) {
    return detail::attackTableData.pawn[c][sq];
}
inline Bitboard between(int a, int b) {
    return detail::attackTableData.between[a][b];
}
inline Bitboard lineThrough(int a, int b) {
    return detail::attackTableData.line[a][b];
}

// The attacks of a piece of the given kind (not a pawn) on a square.
[[gnu::always_inline]] inline Bitboard pieceAttacks(int type, int sq, Bitboard occupied) {
    switch (type) {
    case Knight:
        return knightAttacks(sq);
    case Bishop:
        return bishopAttacks(sq, occupied);
    case Rook:
        return rookAttacks(sq, occupied);
    case Queen:
        return queenAttacks(sq, occupied);
    default:
        return kingAttacks(sq);
    }
}

constexpr Bitboard shiftNorth(Bitboard b) {
    return b << 8;
}
constexpr Bitboard shiftSouth(Bitboard b) {
    return b >> 8;
}
constexpr Bitboard pawnPush(Color c, Bitboard b) {
    return c == White ? b << 8 : b >> 8;
}
constexpr Bitboard pawnAttacksOf(Color c, Bitboard pawns) {
    const Bitboard notA = ~FILE_A;
    const Bitboard notH = ~(FILE_A << 7);
    return c == White ? ((pawns & notA) << 7) | ((pawns & notH) << 9)
                      : ((pawns & notA) >> 9) | ((pawns & notH) >> 7);
}

}  // namespace korvane::strong_search
