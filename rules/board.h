#pragma once

#include "rules/castling.h"
#include "rules/move.h"
#include "rules/move_tables.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which promotions move generation gives: the queen alone (one record per promoting pawn
// move, what the computer's search plays and counts), or all four pieces (the queen's
// record followed by the rook's, bishop's and knight's).
enum class cgPromotions : std::uint8_t {
    QueenOnly,
    All,
};

// The rules model of one game: the position as one piece code per square, the history of
// the moves made on it, whose turn it is, and the bookkeeping that castling, en passant
// and promotion need. Square index = row * boardWidth + column, row 0 = rank 8, column 0 =
// file a (0 is a8, 63 is h1). Piece codes: 0 empty, 1 pawn, 2 rook, 3 knight, 4 bishop,
// 5 queen, 6 king; positive white, negative black.
//
// A board is used by one thread at a time; copies made with duplicate() are independent
// and share only the immutable move tables of their size.
class cgBoard {
public:
    using Counter                   = cgCastlingSide::Counter;
    static constexpr Counter NoRook = cgCastlingSide::NoRook;

    // Builds a board from a position (the standard start position when none is given).
    // A position shorter than width * height is padded with empty squares, a longer one
    // is cut. Width 1..26 and width * height + 1 <= 255 are what the board can hold.
    explicit cgBoard(std::optional<std::vector<std::int8_t>> positions = std::nullopt,
                     std::uint8_t boardWidth                           = 8,
                     std::uint8_t boardHeight                          = 8,
                     bool castlingAllowed                              = true);

    // --- queries -------------------------------------------------------------------
    bool whiteTurnToMove() const { return _whiteTurnToMove; }
    bool longCastlingRights(bool white) const;
    bool shortCastlingRights(bool white) const;
    // The castling bookkeeping of one side: king and rook counters, start squares, wings.
    cgCastlingSide& castling(bool white) { return _castling[white ? 0 : 1]; }
    const cgCastlingSide& castling(bool white) const { return _castling[white ? 0 : 1]; }
    // The first index whose name equals p exactly (case-sensitive); 0 when none does.
    std::uint8_t IndexFromCellName(std::string_view p) const;
    // The record that stands for a side without moves: from = to = illegalCellIndex.
    cgSimpleMove nullMove() const { return cgSimpleMove(illegalCellIndex, illegalCellIndex, 0); }
    // The target is not a square of the board (the null move, or a record for another size).
    bool isNullMove(const cgSimpleMove& m) const { return m.to >= squares.size(); }
    // The record moves a pawn of the side on its origin onto that side's last row.
    bool isPromotion(const cgSimpleMove& m) const;
    // Lets the first move of the board's history take en passant on `passedSquare`, the
    // square a pawn of the side not to move passed over with a double step just before the
    // position the board starts from (a position read from a FEN). A square outside the
    // board's third or sixth row clears it. Only the first generation from the start reads it.
    void setStartEnPassant(std::uint8_t passedSquare);

    // --- copying and resetting -------------------------------------------------------
    // An independent copy with a copy of every history record; the castled flags are those
    // the copy's own construction gives (see rules/README.md).
    cgBoard duplicate() const;
    void setDuplicateValues(std::uint8_t enpassantSquare,
                            std::uint8_t enPassantCapture,
                            bool whiteToMove,
                            Counter whiteARook,
                            Counter whiteHRook,
                            Counter blackARook,
                            Counter blackHRook,
                            Counter whiteKing,
                            Counter blackKing,
                            const std::vector<std::uint8_t>& blackRooksStart,
                            const std::vector<std::uint8_t>& whiteRooksStart,
                            std::uint8_t blackKingStart,
                            std::uint8_t whiteKingStart,
                            const std::vector<std::uint8_t>& whiteLeftCastleCrossSquares,
                            const std::vector<std::uint8_t>& whiteRightCastleCrossSquares,
                            const std::vector<std::uint8_t>& blackLeftCastleCrossSquares,
                            const std::vector<std::uint8_t>& blackRightCastleCrossSquares,
                            std::uint8_t whiteKingLeftCastleTo,
                            std::uint8_t whiteKingRightCastleTo,
                            std::uint8_t blackKingLeftCastleTo,
                            std::uint8_t blackKingRightCastleTo,
                            std::uint8_t whiteRookLeftCastleTo,
                            std::uint8_t whiteRookRightCastleTo,
                            std::uint8_t blackRookLeftCastleTo,
                            std::uint8_t blackRookRightCastleTo);
    // Takes back every move of the history; returns the board itself.
    cgBoard& revertToStart();
    // Rebuilds the size rules and the castling geometry for the current size and position,
    // and takes the move tables of that size (built once per size and shared).
    void generateHypotheticalMoves();

    // --- making and taking back moves -------------------------------------------------
    // Applies a record for the side to move and appends a copy to `moves`. Writes
    // capturedType and queened into the caller's record. No legality check. The null move,
    // and any record naming a square off the board, is only recorded; the turn does not pass.
    void move(cgSimpleMove& m);
    void move(cgSimpleMove&& m) { move(m); }
    // Takes back the last move of the history; nothing when it is empty.
    void revert();

    // --- legal moves -------------------------------------------------------------------
    // Fast generation for one side, best positionalVal first; never empty (the null move
    // alone when nothing else remains). Does not keep the own king safe in every case.
    // Promotions are to a queen unless `promotions` asks for all four pieces.
    std::vector<cgSimpleMove> findLegalMoves(bool asWhite,
                                             cgPromotions promotions = cgPromotions::QueenOnly);
    // The same into a caller's list (cleared first), so a search can reuse its storage.
    void findLegalMoves(bool asWhite,
                        std::vector<cgSimpleMove>& out,
                        cgPromotions promotions = cgPromotions::QueenOnly);
    // findLegalMoves without the moves that leave the own king capturable; empty when the
    // side has no legal move.
    std::vector<cgSimpleMove>
    findStrictLegalMoves(bool asWhite, cgPromotions promotions = cgPromotions::QueenOnly);
    void findStrictLegalMoves(bool asWhite,
                              std::vector<cgSimpleMove>& out,
                              cgPromotions promotions = cgPromotions::QueenOnly);
    // Makes the move, asks whether the opponent could then capture the mover's king, and
    // takes it back. False for the null move. Writes capturedType and queened like move().
    bool verifyLegality(cgSimpleMove& testMove);
    bool verifyLegality(cgSimpleMove&& testMove) { return verifyLegality(testMove); }
    // Whether a king of the given side is attacked.
    bool isChecked(bool asWhite);

    // --- evaluation ----------------------------------------------------------------------
    // Static score from white's point of view, a pawn worth 1000.
    std::int32_t Evaluate() const;

    // --- internal steps, public for tests and tools ------------------------------------
    void _createRules(std::uint8_t width, std::uint8_t height);
    void _findCastlingSquares(std::uint8_t kingPos,
                              std::uint8_t rookPos,
                              std::vector<std::uint8_t>& crossingSquares,
                              std::uint8_t& kingDestination,
                              std::uint8_t& rookDestination) const;
    static std::vector<std::uint8_t> _range(std::uint8_t start, std::uint8_t end);
    const cgMoveSet& _findMoveSetFor(int piece, int indexPosition) const;
    // The moves one table allows in the current position (no pins, no king safety).
    std::vector<cgSimpleMove> _removeIllegalMoves(const cgMoveSet& moveSet) const;
    // The squares of the ray of a rook, bishop or queen table that holds includesIndex,
    // from the piece outwards; none for other tables or when no ray holds it.
    std::optional<std::vector<std::uint8_t>> _getFullRayFor(const cgMoveSet& set,
                                                            std::uint8_t includesIndex) const;
    // Recomputes _enPassantSquare and _enPassantCapturesOn from the last move.
    void _updateEnPassantState();
    // Whether a piece of the given colour reaches `square` with a move of its table in the
    // current position; pawns count by their capture diagonals only when withPawns.
    bool _squareAttackedBy(std::uint8_t square, bool byWhite, bool withPawns) const;
    // Whether some king of the given colour stands on a square the other side attacks.
    bool _kingAttacked(bool whiteKing) const;
    // Every square the record names is on this board; move and revert skip it otherwise.
    bool _appliesToBoard(const cgSimpleMove& m) const;

    // --- data ------------------------------------------------------------------------------
    std::vector<std::int8_t> squares;
    std::vector<cgSimpleMove> moves;
    bool whiteHasCastled          = false;
    bool blackHasCastled          = false;
    std::uint8_t illegalCellIndex = 65;
    std::uint8_t boardWidth       = 8;
    std::uint8_t boardHeight      = 8;
    bool castlingAllowed          = true;
    std::vector<std::string> SquareNames;
    // The standard start position, as a constant (boards built before main() read it too)
    // and as a list to compare a board's squares with.
    static constexpr std::array<std::int8_t, 64> StartPosition = {
        -2, -3, -4, -5, -6, -4, -3, -2,  //
        -1, -1, -1, -1, -1, -1, -1, -1,  //
        0,  0,  0,  0,  0,  0,  0,  0,   //
        0,  0,  0,  0,  0,  0,  0,  0,   //
        0,  0,  0,  0,  0,  0,  0,  0,   //
        0,  0,  0,  0,  0,  0,  0,  0,   //
        1,  1,  1,  1,  1,  1,  1,  1,   //
        2,  3,  4,  5,  6,  4,  3,  2,   //
    };
    static const std::vector<std::int8_t> defaultStartPosition;

    std::uint8_t _enPassantSquare     = 0;
    std::uint8_t _enPassantCapturesOn = 0;
    // The en-passant chance of the start position (setStartEnPassant), illegalCellIndex
    // when there is none; generation uses it while the history is empty.
    std::uint8_t _startEnPassantSquare     = 65;
    std::uint8_t _startEnPassantCapturesOn = 65;
    bool _whiteTurnToMove                  = true;
    // Castling state per side (white first) and wing; read and written through castling().
    cgCastlingSides _castling;
    std::uint8_t _whitePromotionBelow    = 8;
    std::uint8_t _blackPromotionAbove    = 56;
    std::uint8_t _pawnDoubleMoveDistance = 16;
    std::uint8_t _halfwaySquare          = 32;
    // The move tables of this board's size, shared by every board of that size.
    std::shared_ptr<const cgMoveTables> _allHypotheticalMoves;

private:
    std::vector<cgSimpleMove> _sortScratch;  // reused by the ordering step of generation

    void _appendPseudoMoves(const cgMoveSet& moveSet, std::vector<cgSimpleMove>& out) const;
    void _removePinnedMoves(bool asWhite, std::vector<cgSimpleMove>& own) const;
    void _removePinnedMovesByAttackers(bool asWhite, std::vector<cgSimpleMove>& own) const;
    void _dropMovesOffLine(std::vector<cgSimpleMove>& own,
                           std::uint8_t pinnedSquare,
                           std::uint8_t attackerSquare,
                           const std::int16_t* lineBegin,
                           const std::int16_t* lineEnd) const;
    void _appendCastlingMoves(bool asWhite, std::vector<cgSimpleMove>& own) const;
    void _addUnderPromotions(std::vector<cgSimpleMove>& list) const;
    bool _squareAttackedBySlow(std::uint8_t square, bool byWhite, bool withPawns) const;
};
