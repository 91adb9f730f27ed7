#pragma once

#include <cstdint>
#include <string>

// The strong search's own small vocabulary: squares numbered a1 = 0 to h8 = 63, bitboards
// with bit n for square n, pieces as colour * 6 + kind, and moves packed in 16 bits.
namespace korvane::strong_search {

using Bitboard = std::uint64_t;

enum Color : int {
    White = 0,
    Black = 1,
};
constexpr Color operator~(Color c) {
    return static_cast<Color>(c ^ 1);
}

enum PieceType : int {
    Pawn   = 0,
    Knight = 1,
    Bishop = 2,
    Rook   = 3,
    Queen  = 4,
    King   = 5,
};

constexpr int NO_PIECE = 12;
constexpr int makePiece(Color c, int type) {
    return c * 6 + type;
}
constexpr int typeOf(int piece) {
    return piece % 6;
}
constexpr Color colorOf(int piece) {
    return static_cast<Color>(piece / 6);
}

constexpr int fileOf(int sq) {
    return sq & 7;
}
constexpr int rankOf(int sq) {
    return sq >> 3;
}
constexpr int squareAt(int file, int rank) {
    return rank * 8 + file;
}
// The square as the side sees it from its own first rank (a1 for white is a8 for black).
constexpr int relativeSquare(Color c, int sq) {
    return c == White ? sq : sq ^ 56;
}
constexpr int relativeRank(Color c, int sq) {
    return c == White ? rankOf(sq) : 7 - rankOf(sq);
}
constexpr Bitboard bit(int sq) {
    return Bitboard{1} << sq;
}

// A move in 16 bits: origin (6), target (6), promotion piece (2: knight, bishop, rook,
// queen) and kind (2). Castling is the king's two-square move; 0 is no move.
enum MoveKind : int {
    NormalMove    = 0,
    PromotionMove = 1,
    EnPassantMove = 2,
    CastlingMove  = 3,
};

class Move {
public:
    constexpr Move() = default;
    constexpr Move(int from, int to, MoveKind kind = NormalMove, int promotion = Knight)
        : _data(static_cast<std::uint16_t>(from | (to << 6) | ((promotion - Knight) << 12)
                                           | (kind << 14))) {}
    static constexpr Move fromRaw(std::uint16_t raw) {
        Move m;
        m._data = raw;
        return m;
    }

    constexpr int from() const { return _data & 63; }
    constexpr int to() const { return (_data >> 6) & 63; }
    constexpr MoveKind kind() const { return static_cast<MoveKind>(_data >> 14); }
    constexpr int promotion() const { return ((_data >> 12) & 3) + Knight; }
    constexpr std::uint16_t raw() const { return _data; }
    constexpr bool isNone() const { return _data == 0; }
    explicit constexpr operator bool() const { return _data != 0; }

    friend constexpr bool operator==(Move, Move) = default;

private:
    std::uint16_t _data = 0;
};

// "e2e4", "e7e8q", castling as the king's move "e1g1"; "0000" for no move.
std::string moveText(Move m);
std::string squareName(int sq);

// Scores in centipawns from the side to move's point of view; a mate in n plies is
// MATE - n for the winner.
constexpr int INFINITE_SCORE = 32001;
constexpr int MATE           = 32000;
constexpr int MAX_PLY        = 128;
constexpr int MATE_BOUND     = MATE - 2 * MAX_PLY;  // scores beyond it are mates
constexpr int DRAW           = 0;

}  // namespace korvane::strong_search
