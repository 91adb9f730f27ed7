#include "rules/board.h"

#include <algorithm>
#include <cassert>

// Filled before the ordinary globals of other files, so that a board built while globals
// are constructed starts from this position too.
[[gnu::init_priority(101)]] const std::vector<std::int8_t> cgBoard::defaultStartPosition = {
    -2, -3, -4, -5, -6, -4, -3, -2,  //
    -1, -1, -1, -1, -1, -1, -1, -1,  //
    0,  0,  0,  0,  0,  0,  0,  0,   //
    0,  0,  0,  0,  0,  0,  0,  0,   //
    0,  0,  0,  0,  0,  0,  0,  0,   //
    0,  0,  0,  0,  0,  0,  0,  0,   //
    1,  1,  1,  1,  1,  1,  1,  1,   //
    2,  3,  4,  5,  6,  4,  3,  2,   //
};

namespace {
// The history is reserved up front so that making moves does not reallocate in a search.
constexpr std::size_t HistoryReserve = 512;

bool sizeFits(std::uint8_t width, std::uint8_t height) {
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
    if (!sizeFits(boardWidthp, boardHeightp)) {
        boardWidthp  = 8;
        boardHeightp = 8;
    }
    squares = positions ? std::move(*positions) : defaultStartPosition;
    squares.resize(static_cast<std::size_t>(boardWidthp) * boardHeightp, 0);
    moves.reserve(HistoryReserve);
    boardWidth  = boardWidthp;
    boardHeight = boardHeightp;
    _createRules(boardWidth, boardHeight);
    _allHypotheticalMoves = cgMoveTables::shared(boardWidth, boardHeight);

    // Steps shared with generateHypotheticalMoves: rooks, kings and castling geometry.
    std::vector<std::uint8_t> blackRooks;
    std::vector<std::uint8_t> whiteRooks;
    for (std::size_t i = 0; i < squares.size(); ++i) {
        auto index = static_cast<std::uint8_t>(i);
        switch (squares[i]) {
        case -2:
            blackRooks.push_back(index);
            break;
        case 2:
            whiteRooks.push_back(index);
            break;
        case -6:
            _blackKingStart = index;
            break;
        case 6:
            _whiteKingStart = index;
            break;
        default:
            break;
        }
    }
    whiteHasCastled      = true;
    blackHasCastled      = true;
    _whiteLeftRookMoves  = NoRook;
    _whiteRightRookMoves = NoRook;
    _blackLeftRookMoves  = NoRook;
    _blackRightRookMoves = NoRook;
    _whiteRooksStart     = whiteRooks;
    _blackRooksStart     = blackRooks;
    if (!whiteRooks.empty()) {
        _findCastlingSquares(_whiteKingStart, whiteRooks[0], _whiteLeftCastleCrossSquares,
                             _whiteKingLeftCastleTo, _whiteRookLeftCastleTo);
        _whiteLeftRookMoves = 0;
        whiteHasCastled     = false;
    }
    if (whiteRooks.size() >= 2) {
        _findCastlingSquares(_whiteKingStart, whiteRooks[1], _whiteRightCastleCrossSquares,
                             _whiteKingRightCastleTo, _whiteRookRightCastleTo);
        _whiteRightRookMoves = 0;
        whiteHasCastled      = false;
    }
    if (!blackRooks.empty()) {
        _findCastlingSquares(_blackKingStart, blackRooks[0], _blackLeftCastleCrossSquares,
                             _blackKingLeftCastleTo, _blackRookLeftCastleTo);
        _blackLeftRookMoves = 0;
        blackHasCastled     = false;
    }
    if (blackRooks.size() >= 2) {
        _findCastlingSquares(_blackKingStart, blackRooks[1], _blackRightCastleCrossSquares,
                             _blackKingRightCastleTo, _blackRookRightCastleTo);
        _blackRightRookMoves = 0;
        blackHasCastled      = false;
    }
}

void cgBoard::generateHypotheticalMoves() {
    cgBoard rebuilt(squares, boardWidth, boardHeight, castlingAllowed);
    rebuilt._allHypotheticalMoves = cgMoveTables::rebuild(boardWidth, boardHeight);
    // The position, history, turn and king counters stay; everything derived is rebuilt.
    rebuilt.moves                = std::move(moves);
    rebuilt._whiteTurnToMove     = _whiteTurnToMove;
    rebuilt._whiteKingMoves      = _whiteKingMoves;
    rebuilt._blackKingMoves      = _blackKingMoves;
    rebuilt._enPassantSquare     = _enPassantSquare;
    rebuilt._enPassantCapturesOn = _enPassantCapturesOn;
    *this                        = std::move(rebuilt);
}

void cgBoard::_createRules(std::uint8_t width, std::uint8_t height) {
    _whitePromotionBelow            = width;
    _blackPromotionAbove            = static_cast<std::uint8_t>((height - 1) * width);
    _pawnDoubleMoveDistance         = static_cast<std::uint8_t>(2 * width);
    _halfwaySquare                  = static_cast<std::uint8_t>((height / 2) * width);
    illegalCellIndex                = static_cast<std::uint8_t>(width * height + 1);
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz";
    SquareNames.clear();
    SquareNames.reserve(static_cast<std::size_t>(width) * height);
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
    auto half       = static_cast<std::uint8_t>((crossingSquares.size() + 2) / 2);
    if (kingPos < rookPos) {
        kingDestination = static_cast<std::uint8_t>(kingPos + half);
        rookDestination = static_cast<std::uint8_t>(kingDestination - 1);
    } else {
        kingDestination = static_cast<std::uint8_t>(kingPos - half);
        rookDestination = static_cast<std::uint8_t>(kingDestination + 1);
    }
}

std::vector<std::uint8_t> cgBoard::_range(std::uint8_t start, std::uint8_t end) {
    std::vector<std::uint8_t> result;
    if (start < end) {
        for (int i = start + 1; i < end; ++i) {
            result.push_back(static_cast<std::uint8_t>(i));
        }
    } else {
        for (int i = start - 1; i > end; --i) {
            result.push_back(static_cast<std::uint8_t>(i));
        }
    }
    return result;
}

bool cgBoard::longCastlingRights(bool white) const {
    return white ? _whiteKingMoves == 0 && _whiteLeftRookMoves == 0 && !whiteHasCastled
                 : _blackKingMoves == 0 && _blackLeftRookMoves == 0 && !blackHasCastled;
}

bool cgBoard::shortCastlingRights(bool white) const {
    return white ? _whiteKingMoves == 0 && _whiteRightRookMoves == 0 && !whiteHasCastled
                 : _blackKingMoves == 0 && _blackRightRookMoves == 0 && !blackHasCastled;
}

std::uint8_t cgBoard::IndexFromCellName(std::string_view p) const {
    auto found = std::find(SquareNames.begin(), SquareNames.end(), p);
    return found == SquareNames.end() ? 0 : static_cast<std::uint8_t>(found - SquareNames.begin());
}

// Asking for an empty square or a square off the board is a caller's error; it gets an
// empty table (no moves) rather than an invalid reference.
const cgMoveSet& cgBoard::_findMoveSetFor(int piece, int indexPosition) const {
    const cgMoveSet* set = _allHypotheticalMoves->find(piece, indexPosition);
    assert(set && "_findMoveSetFor: no table for an empty square or a square off the board");
    static const cgMoveSet none({}, 0, 0);
    return set ? *set : none;
}

// A copy built from the current position shares the source's tables and derived rules;
// its castled flags are what its own construction would give: set for a colour with no
// rook on the board now, clear otherwise. Everything else comes from the source.
cgBoard cgBoard::duplicate() const {
    cgBoard copy(*this);
    copy.moves.reserve(std::max(HistoryReserve, moves.size() + HistoryReserve / 2));
    bool whiteRook       = std::find(squares.begin(), squares.end(), 2) != squares.end();
    bool blackRook       = std::find(squares.begin(), squares.end(), -2) != squares.end();
    copy.whiteHasCastled = !whiteRook;
    copy.blackHasCastled = !blackRook;
    return copy;
}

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
    _enPassantSquare              = enpassantSquare;
    _enPassantCapturesOn          = enPassantCapture;
    _whiteTurnToMove              = whiteToMove;
    _whiteLeftRookMoves           = whiteARook;
    _whiteRightRookMoves          = whiteHRook;
    _blackLeftRookMoves           = blackARook;
    _blackRightRookMoves          = blackHRook;
    _whiteKingMoves               = whiteKing;
    _blackKingMoves               = blackKing;
    _blackRooksStart              = blackRooksStart;
    _whiteRooksStart              = whiteRooksStart;
    _blackKingStart               = blackKingStart;
    _whiteKingStart               = whiteKingStart;
    _whiteLeftCastleCrossSquares  = whiteLeftCastleCrossSquares;
    _whiteRightCastleCrossSquares = whiteRightCastleCrossSquares;
    _blackLeftCastleCrossSquares  = blackLeftCastleCrossSquares;
    _blackRightCastleCrossSquares = blackRightCastleCrossSquares;
    _whiteKingLeftCastleTo        = whiteKingLeftCastleTo;
    _whiteKingRightCastleTo       = whiteKingRightCastleTo;
    _blackKingLeftCastleTo        = blackKingLeftCastleTo;
    _blackKingRightCastleTo       = blackKingRightCastleTo;
    _whiteRookLeftCastleTo        = whiteRookLeftCastleTo;
    _whiteRookRightCastleTo       = whiteRookRightCastleTo;
    _blackRookLeftCastleTo        = blackRookLeftCastleTo;
    _blackRookRightCastleTo       = blackRookRightCastleTo;
}

cgBoard& cgBoard::revertToStart() {
    for (std::size_t n = moves.size(); n > 0; --n) {
        revert();
    }
    return *this;
}
