/*
 * Builds the rules board and the state derived from its size and position: promotion rows, square
 * names, castling geometry and the shared move tables. The constructor sets the squares first and
 * works out the rest through _createRules and _findCastlingSquares. generateHypotheticalMoves runs
 * that construction again for the current position and carries the history and turn over, while
 * duplicate copies the whole object and revertToStart unwinds its history.
 */
#include "rules/board.h"

#include <algorithm>
#include <cassert>

const std::vector<std::int8_t> cgBoard::defaultStartPosition(StartPosition.begin(),
                                                             StartPosition.end());

namespace {
// The history is reserved up front so that making moves does not reallocate in a search.
constexpr std::size_t HistoryReserve = 512;

bool sizeFits(std::uint8_t width, std::uint8_t height) {
    // Files are named by the letters a to z, hence 26 columns at most. The product plus one must
    // fit a uint8_t because it becomes illegalCellIndex: 8 by 8 gives 65, while 16 by 16 would
    // give 257 and is refused.
    return width >= 1 && width <= 26 && height >= 1 && width * height + 1 <= 255;
}
}  // namespace

cgBoard::cgBoard(std::optional<std::vector<std::int8_t>> positions,
                 std::uint8_t boardWidthp,
                 std::uint8_t boardHeightp,
                 bool castlingAllowedp)
    : castlingAllowed(castlingAllowedp) {
    assert(sizeFits(boardWidthp, boardHeightp)
           && "cgBoard: width must be 1..26 and width * height + 1 at most 255");
    // Where asserts are compiled out, a size that does not fit becomes 8 by 8, and the position is
    // then cut or padded to 64 squares.
    if (!sizeFits(boardWidthp, boardHeightp)) {
        boardWidthp  = 8;
        boardHeightp = 8;
    }
    squares = positions ? std::move(*positions)
                        : std::vector<std::int8_t>(StartPosition.begin(), StartPosition.end());
    squares.resize(static_cast<std::size_t>(boardWidthp) * boardHeightp, 0);
    moves.reserve(HistoryReserve);
    boardWidth  = boardWidthp;
    boardHeight = boardHeightp;
    _createRules(boardWidth, boardHeight);
    // _createRules has just computed illegalCellIndex for this size, so these two lines must come
    // after it; the default of 65 suits only boards of 64 squares.
    _startEnPassantSquare     = illegalCellIndex;
    _startEnPassantCapturesOn = illegalCellIndex;
    _allHypotheticalMoves     = cgMoveTables::shared(boardWidth, boardHeight);

    // Steps shared with generateHypotheticalMoves: rooks, kings and castling geometry.
    for (std::size_t i = 0; i < squares.size(); ++i) {
        const auto index = static_cast<std::uint8_t>(i);
        const bool white = squares[i] > 0;
        if (squares[i] == 2 || squares[i] == -2) {
            castling(white).rooksStart.push_back(index);
        } else if (squares[i] == 6 || squares[i] == -6) {
            castling(white).kingStart = index;
        }
    }
    // A side's first rook makes its left wing, the second its right one; a side with no
    // rook counts as castled already.
    for (bool white : {true, false}) {
        cgCastlingSide& side = castling(white);
        bool& hasCastled     = white ? whiteHasCastled : blackHasCastled;
        hasCastled           = side.rooksStart.empty();
        for (std::size_t n = 0; n < 2; ++n) {
            cgCastlingWing& wing = side.wing(n == 0);
            // NoRook marks a wing that has no rook, while 0 means a rook that has not moved yet.
            // Rooks after the second get no wing.
            wing.rookMoves       = NoRook;
            if (n < side.rooksStart.size()) {
                _findCastlingSquares(side.kingStart, side.rooksStart[n], wing.crossSquares,
                                     wing.kingTo, wing.rookTo);
                wing.rookMoves = 0;
            }
        }
    }
}

// A change to squares, boardWidth or boardHeight reaches the derived fields through this call. The
// castled flags, rook counters and start squares are not carried over; they come from where the
// kings and rooks stand now.
void cgBoard::generateHypotheticalMoves() {
    cgBoard rebuilt(squares, boardWidth, boardHeight, castlingAllowed);
    // The position, history, turn and king counters stay; everything derived is rebuilt.
    rebuilt.moves                     = std::move(moves);
    // The constructor leaves the turn with white and clears the start en passant squares, so
    // without these copies both would be lost.
    rebuilt._whiteTurnToMove          = _whiteTurnToMove;
    rebuilt.castling(true).kingMoves  = castling(true).kingMoves;
    rebuilt.castling(false).kingMoves = castling(false).kingMoves;
    rebuilt._enPassantSquare          = _enPassantSquare;
    rebuilt._enPassantCapturesOn      = _enPassantCapturesOn;
    rebuilt._startEnPassantSquare     = _startEnPassantSquare;
    rebuilt._startEnPassantCapturesOn = _startEnPassantCapturesOn;
    *this                             = std::move(rebuilt);
}

// Row 0 is the top of the board, so white promotes on indexes below the width and black from the
// first index of the last row on. For 8 by 8 that is below 8 and from 56, with a double step of 16
// and 65 as the illegal index.
void cgBoard::_createRules(std::uint8_t width, std::uint8_t height) {
    _whitePromotionBelow            = width;
    _blackPromotionAbove            = static_cast<std::uint8_t>((height - 1) * width);
    _pawnDoubleMoveDistance         = static_cast<std::uint8_t>(2 * width);
    _halfwaySquare                  = static_cast<std::uint8_t>((height / 2) * width);
    illegalCellIndex                = static_cast<std::uint8_t>(width * height + 1);
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz";
    // The list is emptied first because this step can run again on the same board.
    SquareNames.clear();
    SquareNames.reserve(static_cast<std::size_t>(width) * height);
    // Names are added in index order, top rank first, so a name's place in the list is its square
    // index: c7 is row 1, column 2, index 10. IndexFromCellName relies on this.
    for (int rank = height; rank >= 1; --rank) {
        for (int column = 0; column < width; ++column) {
            SquareNames.push_back(letters[column] + std::to_string(rank));
        }
    }
}

// The king goes half the distance to the rook, rounded up towards the rook (two squares
// on the standard board either way), and the rook lands on the square the king crossed.
void cgBoard::_findCastlingSquares(std::uint8_t kingPos,
                                   std::uint8_t rookPos,
                                   std::vector<std::uint8_t>& crossingSquares,
                                   std::uint8_t& kingDestination,
                                   std::uint8_t& rookDestination) const {
    crossingSquares = _range(kingPos, rookPos);
    // King 60 and rook 63 have 2 squares between them, so half is 2: king to 62, rook to 61. King
    // 60 and rook 56 have 3, and (3 + 2) / 2 is again 2: king to 58, rook to 59.
    auto half       = static_cast<std::uint8_t>((crossingSquares.size() + 2) / 2);
    if (kingPos < rookPos) {
        kingDestination = static_cast<std::uint8_t>(kingPos + half);
        rookDestination = static_cast<std::uint8_t>(kingDestination - 1);
    } else {
        kingDestination = static_cast<std::uint8_t>(kingPos - half);
        rookDestination = static_cast<std::uint8_t>(kingDestination + 1);
    }
}

// Lists the indexes strictly between the two ends, walking away from start; neighbours and equal
// ends give an empty list. It counts plain indexes, so the result is a stretch of one row only
// when both ends share that row.
std::vector<std::uint8_t> cgBoard::_range(std::uint8_t start, std::uint8_t end) {
    std::vector<std::uint8_t> result;
    if (start < end) {
        for (int i = start + 1; i < end; ++i) {
            result.push_back(static_cast<std::uint8_t>(i));
        }
    } else {
        // An int counter keeps start - 1 from wrapping to 255 when both ends are 0.
        for (int i = start - 1; i > end; --i) {
            result.push_back(static_cast<std::uint8_t>(i));
        }
    }
    return result;
}

bool cgBoard::longCastlingRights(bool white) const {
    return castling(white).keepsRight(true, white ? whiteHasCastled : blackHasCastled);
}

bool cgBoard::shortCastlingRights(bool white) const {
    return castling(white).keepsRight(false, white ? whiteHasCastled : blackHasCastled);
}

bool cgBoard::isPromotion(const cgSimpleMove& m) const {
    // Castling records and squares off the board are turned away before squares is indexed.
    if (m.isCastling() || m.from >= squares.size() || m.to >= squares.size()) {
        return false;
    }
    // The pawn is looked up on its origin square, so the question must be asked before the move is
    // made.
    const std::int8_t piece = squares[m.from];
    return (piece == 1 && m.to < _whitePromotionBelow)
           || (piece == -1 && m.to >= _blackPromotionAbove);
}

// The passed square lies on the row behind the pawn that made the double step: the third
// row from the top when a pawn of the upper side stepped, the third from the bottom else.
void cgBoard::setStartEnPassant(std::uint8_t passedSquare) {
    // The old chance is cleared first, so each early return below leaves the board with none.
    _startEnPassantSquare     = illegalCellIndex;
    _startEnPassantCapturesOn = illegalCellIndex;
    if (passedSquare >= squares.size() || boardHeight < 4) {
        return;
    }
    const int row = passedSquare / boardWidth;
    // On 8 by 8, e6 is index 20 in row 2, and the pawn to capture stands at 28, e5. For e3, index
    // 44 in row 5, it stands at 36, e4.
    if (row == 2) {
        _startEnPassantCapturesOn = static_cast<std::uint8_t>(passedSquare + boardWidth);
    } else if (row == boardHeight - 3) {
        _startEnPassantCapturesOn = static_cast<std::uint8_t>(passedSquare - boardWidth);
    } else {
        return;
    }
    _startEnPassantSquare = passedSquare;
}

std::uint8_t cgBoard::IndexFromCellName(std::string_view p) const {
    auto found = std::find(SquareNames.begin(), SquareNames.end(), p);
    // A result of 0 stands for the first square as well as for an unknown name, so a caller that
    // needs the difference must check the name itself.
    return found == SquareNames.end() ? 0 : static_cast<std::uint8_t>(found - SquareNames.begin());
}

// Asking for an empty square or a square off the board is a caller's error; it gets an
// empty table (no moves) rather than an invalid reference.
const cgMoveSet& cgBoard::_findMoveSetFor(int piece, int indexPosition) const {
    const cgMoveSet* set = _allHypotheticalMoves->find(piece, indexPosition);
    assert(set && "_findMoveSetFor: no table for an empty square or a square off the board");
    // Being static, the empty table outlives the call, so the returned reference stays valid.
    static const cgMoveSet none({}, 0, 0);
    return set ? *set : none;
}

// A copy built from the current position shares the source's tables and derived rules;
// its castled flags are what its own construction would give: set for a colour with no
// rook on the board now, clear otherwise. Everything else comes from the source.
cgBoard cgBoard::duplicate() const {
    cgBoard copy(*this);
    // Copying a vector does not promise its spare capacity, so room is reserved again: 100 moves
    // get 512 places, 600 moves get 856.
    copy.moves.reserve(std::max(HistoryReserve, moves.size() + HistoryReserve / 2));
    bool whiteRook       = std::find(squares.begin(), squares.end(), 2) != squares.end();
    bool blackRook       = std::find(squares.begin(), squares.end(), -2) != squares.end();
    copy.whiteHasCastled = !whiteRook;
    copy.blackHasCastled = !blackRook;
    return copy;
}

// Overwrites turn, en passant and castling state in one go; squares, history, castled flags and
// the start en passant chance stay as they are. The A rook counters go to the left wing and the H
// rook counters to the right. Rook and king start squares come black first, the other pairs white
// first, and since neighbouring parameters share a type the compiler does not catch a swap.
void cgBoard::setDuplicateValues(std::uint8_t enpassantSquare,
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
                                 std::uint8_t blackRookRightCastleTo) {
    _enPassantSquare                   = enpassantSquare;
    _enPassantCapturesOn               = enPassantCapture;
    _whiteTurnToMove                   = whiteToMove;
    castling(true).left.rookMoves      = whiteARook;
    castling(true).right.rookMoves     = whiteHRook;
    castling(false).left.rookMoves     = blackARook;
    castling(false).right.rookMoves    = blackHRook;
    castling(true).kingMoves           = whiteKing;
    castling(false).kingMoves          = blackKing;
    castling(false).rooksStart         = blackRooksStart;
    castling(true).rooksStart          = whiteRooksStart;
    castling(false).kingStart          = blackKingStart;
    castling(true).kingStart           = whiteKingStart;
    castling(true).left.crossSquares   = whiteLeftCastleCrossSquares;
    castling(true).right.crossSquares  = whiteRightCastleCrossSquares;
    castling(false).left.crossSquares  = blackLeftCastleCrossSquares;
    castling(false).right.crossSquares = blackRightCastleCrossSquares;
    castling(true).left.kingTo         = whiteKingLeftCastleTo;
    castling(true).right.kingTo        = whiteKingRightCastleTo;
    castling(false).left.kingTo        = blackKingLeftCastleTo;
    castling(false).right.kingTo       = blackKingRightCastleTo;
    castling(true).left.rookTo         = whiteRookLeftCastleTo;
    castling(true).right.rookTo        = whiteRookRightCastleTo;
    castling(false).left.rookTo        = blackRookLeftCastleTo;
    castling(false).right.rookTo       = blackRookRightCastleTo;
}

cgBoard& cgBoard::revertToStart() {
    // The number of steps is fixed before the loop because revert shortens moves as it goes; an
    // empty history leaves the board unchanged.
    for (std::size_t n = moves.size(); n > 0; --n) {
        revert();
    }
    return *this;
}
