#pragma once

#include <cstdint>

// The three kinds of move record. A record is a small value: generated lists hold them by
// value, and cgBoard::move writes what it captured and whether it promoted back into the
// record it is given, then keeps its own copy in the history, so that taking a move back
// needs nothing but the record. A pawn reaching its last row becomes the piece the record
// names in `promotion`, a queen unless it says otherwise.
//
// The kind is a tag on the one record type; cgCastlingMove and cgEnPassantMove are
// constructors of that record with their kind set, so every list can hold every kind
// without slicing.
enum class cgMoveKind : std::uint8_t {
    Simple,
    Castling,
    EnPassant,
};

struct cgSimpleMove {
    std::uint8_t from         = 0;  // moving piece's square; for castling the king's
    std::uint8_t to           = 0;  // target; illegalCellIndex for the null move
    std::int8_t capturedType  = 0;  // piece code the move removed; written by cgBoard::move
    std::int8_t positionalVal = 0;  // ordering value: table gain, 127 capture, 50 king, 30 castle
    std::int32_t val          = 0;  // the search's score of the move
    bool queened              = false;  // the move promoted a pawn; written by cgBoard::move
    cgMoveKind kind           = cgMoveKind::Simple;
    std::uint8_t secondFrom   = 0;     // castling: the rook's square before
    std::uint8_t secondTo     = 0;     // castling: the rook's square after
    std::uint8_t attackingSquare = 0;  // en passant: the square of the pawn it removes
    // The piece kind a pawn reaching its last row becomes: 2 rook, 3 knight, 4 bishop, and
    // 0 (what generation gives) or 5 for a queen. Only a promoting move reads it.
    std::uint8_t promotion = 0;

    constexpr cgSimpleMove() = default;
    constexpr cgSimpleMove(std::uint8_t fromp, std::uint8_t top, std::int8_t posVal)
        : from(fromp), to(top), positionalVal(posVal) {}

    constexpr bool isCastling() const { return kind == cgMoveKind::Castling; }
    constexpr bool isEnPassant() const { return kind == cgMoveKind::EnPassant; }
    // The piece kind a promoting pawn becomes (5 queen, 2 rook, 3 knight, 4 bishop); any
    // value other than 2, 3 or 4 stands for the queen.
    constexpr std::int8_t promotionKind() const {
        return promotion >= 2 && promotion <= 4 ? static_cast<std::int8_t>(promotion) : 5;
    }
    constexpr bool underPromotes() const { return promotion >= 2 && promotion <= 4; }

    // A new record of the same kind with the same squares, values and write-backs.
    constexpr cgSimpleMove duplicate() const { return *this; }

    friend constexpr bool operator==(const cgSimpleMove&, const cgSimpleMove&) = default;
};

// King move that also carries the rook from secondFrom to secondTo.
struct cgCastlingMove : cgSimpleMove {
    constexpr cgCastlingMove(std::uint8_t fromp,
                             std::uint8_t top,
                             std::int8_t posVal,
                             std::uint8_t s_from,
                             std::uint8_t s_to)
        : cgSimpleMove(fromp, top, posVal) {
        kind       = cgMoveKind::Castling;
        secondFrom = s_from;
        secondTo   = s_to;
    }
};

// Pawn capture onto the empty square `to` that removes the pawn on attackingSquare.
struct cgEnPassantMove : cgSimpleMove {
    constexpr cgEnPassantMove(std::uint8_t fromp,
                              std::uint8_t tomp,
                              std::int8_t posval,
                              std::uint8_t attackSquare)
        : cgSimpleMove(fromp, tomp, posval) {
        kind            = cgMoveKind::EnPassant;
        attackingSquare = attackSquare;
    }
};
