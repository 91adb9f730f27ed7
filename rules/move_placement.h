#pragma once

#include "rules/castling.h"
#include "rules/diagnostic_log.h"
#include "rules/move.h"

#include <cstdint>
#include <cstdlib>

// What making and taking back one move does to the pieces, and which castlings a side may
// make, written once for the rules core (a vector of piece codes) and the fast search (codes
// kept beside bitboards). `Squares` offers `std::int8_t at(std::uint8_t s) const` and
// `void put(std::uint8_t s, std::int8_t code)` over the board's squares.

// The squares of one move record: `second` is the rook's origin of a castling and the
// square of the pawn an en-passant capture removes; `secondTo` the rook's target.
struct cgMovePlaces {
    cgMoveKind kind       = cgMoveKind::Simple;
    std::uint8_t from     = 0;
    std::uint8_t to       = 0;
    std::uint8_t second   = 0;
    std::uint8_t secondTo = 0;
    // The piece kind a promoting pawn becomes: 2, 3 or 4, anything else a queen.
    std::uint8_t promotion = 0;

    static constexpr cgMovePlaces of(const cgSimpleMove& m) {
        return {m.kind,     m.from,     m.to, m.isCastling() ? m.secondFrom : m.attackingSquare,
                m.secondTo, m.promotion};
    }
};

// Moves the pieces of `m`: the king and rook of a castling, otherwise the piece onto `to`
// (writing what stood there to `captured`), the pawn an en-passant capture removes (written
// to `captured` too), and a pawn reaching its last row (white below `whitePromotionBelow`,
// black from `blackPromotionAbove`) turns into the piece `m.promotion` names (a queen unless
// it names a rook, knight or bishop), logged, with `queened` set. A castling leaves
// `captured` as it was, and a move that does not promote leaves `queened`.
template <class Squares>
void cgPlacePieces(Squares& board,
                   const cgMovePlaces& m,
                   std::uint8_t whitePromotionBelow,
                   std::uint8_t blackPromotionAbove,
                   std::int8_t& captured,
                   bool& queened) {
    if (m.kind == cgMoveKind::Castling) {
        const std::int8_t rook = board.at(m.second);
        board.put(m.to, board.at(m.from));
        board.put(m.from, 0);
        board.put(m.secondTo, rook);
        if (std::abs(board.at(m.second)) == 2) {
            board.put(m.second, 0);
        }
    } else {
        captured = board.at(m.to);
        board.put(m.to, board.at(m.from));
        board.put(m.from, 0);
    }
    if (m.kind == cgMoveKind::EnPassant) {
        captured = board.at(m.second);
        board.put(m.second, 0);
    }
    // Every promotion is logged, trial moves of a search included.
    const bool whitePromotes = m.to < whitePromotionBelow && board.at(m.to) == 1;
    if (whitePromotes || (m.to >= blackPromotionAbove && board.at(m.to) == -1)) {
        const bool under        = m.promotion >= 2 && m.promotion <= 4;
        const std::int8_t piece = under ? static_cast<std::int8_t>(m.promotion) : 5;
        if (whitePromotes) {
            writeDiagnostic(under ? "White_Pawn_Promoted" : "White_Pawn_Queened");
        } else {
            writeDiagnostic(under ? "Black_Pawn_Promoted-1" : "Black_Pawn_Queened-1");
        }
        queened = true;
        board.put(m.to, whitePromotes ? piece : static_cast<std::int8_t>(-piece));
    }
}

// Takes back what cgPlacePieces did for `m`, given what it captured and whether it promoted:
// the promoted piece that came back to the origin becomes a pawn of its own colour again.
template <class Squares>
void cgUnplacePieces(Squares& board, const cgMovePlaces& m, std::int8_t captured, bool queened) {
    if (m.kind == cgMoveKind::Castling) {
        const std::int8_t rook = board.at(m.secondTo);
        board.put(m.from, board.at(m.to));
        if (m.to != m.from) {
            board.put(m.to, 0);
        }
        board.put(m.second, rook);
        if (std::abs(board.at(m.secondTo)) == 2) {
            board.put(m.secondTo, 0);
        }
    } else {
        board.put(m.from, board.at(m.to));
        board.put(m.to, captured);
        if (m.kind == cgMoveKind::EnPassant) {
            board.put(m.second, captured);
            board.put(m.to, 0);
        }
    }
    if (queened) {
        board.put(m.from, board.at(m.from) >= 0 ? 1 : -1);
    }
}

// Calls `add(wing, rookFrom)` for every wing (left first) on which `side` may castle now:
// the right is kept, king and rook stand on their start squares, the squares between them
// are empty, and the king neither starts on, crosses nor lands on a square for which
// `attacked(s)` (any enemy piece, pawns included) holds. The rook's neighbour on the long
// side need only be empty. `count` is the number of squares of the board.
template <class Squares, class Attacked, class Add>
void cgForEachOpenCastling(const Squares& board,
                           std::size_t count,
                           const cgCastlingSide& side,
                           bool asWhite,
                           bool hasCastled,
                           Attacked attacked,
                           Add add) {
    const std::int8_t rook  = asWhite ? 2 : -2;
    const std::int8_t king  = asWhite ? 6 : -6;
    const std::uint8_t from = side.kingStart;
    if (from >= count || board.at(from) != king) {
        return;
    }
    auto pathSafe = [&](const cgCastlingWing& wing) {
        for (std::uint8_t s : wing.crossSquares) {
            if (s >= count || board.at(s) != 0) {
                return false;
            }
        }
        if (wing.kingTo >= count || wing.kingTo == from) {
            return false;
        }
        const int step = wing.kingTo > from ? 1 : -1;
        for (int s = from;; s += step) {
            if (attacked(static_cast<std::uint8_t>(s))) {
                return false;
            }
            if (s == wing.kingTo) {
                return true;
            }
        }
    };
    for (bool leftWing : {true, false}) {
        const std::size_t entry    = leftWing ? 0 : 1;
        const cgCastlingWing& wing = side.wing(leftWing);
        const bool rookHome = entry < side.rooksStart.size() && side.rooksStart[entry] < count
                              && board.at(side.rooksStart[entry]) == rook;
        if (side.keepsRight(leftWing, hasCastled) && rookHome && wing.rookTo < count
            && pathSafe(wing)) {
            add(wing, side.rooksStart[entry]);
        }
    }
}

// A plain array of piece codes (the rules core's squares) as a square store.
template <class Codes>
struct cgCodeSquares {
    Codes& codes;
    std::int8_t at(std::uint8_t s) const { return codes[s]; }
    void put(std::uint8_t s, std::int8_t code) { codes[s] = code; }
};
template <class Codes>
cgCodeSquares(Codes&) -> cgCodeSquares<Codes>;

// The en-passant chance the last move leaves: when it was a pawn's double step (`arrived`
// is the code now on `to`, a row is `width` squares, two rows `2 * width`), the square the
// pawn passed over, else `none`. A pawn in the upper half of the board (index below
// `halfway`) steps down, one in the lower half up.
constexpr std::uint8_t cgPassedSquare(std::uint8_t from,
                                      std::uint8_t to,
                                      std::int8_t arrived,
                                      std::uint8_t width,
                                      std::uint8_t halfway,
                                      std::uint8_t none) {
    const int distance = from > to ? from - to : to - from;
    if ((arrived != 1 && arrived != -1) || distance != 2 * width) {
        return none;
    }
    return static_cast<std::uint8_t>(from < halfway ? from + width : from - width);
}
