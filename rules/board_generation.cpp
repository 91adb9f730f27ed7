#include "rules/board.h"
#include "rules/move_placement.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr std::int8_t CaptureValue     = 127;
constexpr std::int8_t KingCaptureValue = 50;
constexpr std::int8_t EnPassantValue   = 127;
constexpr std::int8_t CastlingValue    = 30;

bool isWhitePiece(std::int8_t code) {
    return code > 0;
}

// Best positionalVal first, moves of equal value in generation order. The sort runs on
// 16-bit keys (value rank, then position) and gathers the records once, through a
// scratch list that the board keeps, so it allocates nothing once warm.
void sortBestFirst(std::vector<cgSimpleMove>& list, std::vector<cgSimpleMove>& scratch) {
    const std::size_t n = list.size();
    if (n < 2) {
        return;
    }
    if (n > 256) {
        std::stable_sort(list.begin(), list.end(),
                         [](const cgSimpleMove& a, const cgSimpleMove& b) {
                             return a.positionalVal > b.positionalVal;
                         });
        return;
    }
    std::uint16_t keys[256];
    bool sorted = true;
    for (std::size_t i = 0; i < n; ++i) {
        keys[i] = static_cast<std::uint16_t>(((127 - list[i].positionalVal) << 8) | i);
        sorted  = sorted && (i == 0 || list[i - 1].positionalVal >= list[i].positionalVal);
    }
    if (sorted) {
        return;
    }
    std::sort(keys, keys + n);
    scratch.clear();
    for (std::size_t i = 0; i < n; ++i) {
        scratch.push_back(list[keys[i] & 0xFF]);
    }
    list.swap(scratch);
}
}  // namespace

// Walks one table in the current position: a ray ends at the first occupied square and
// takes it when it holds an enemy piece; a pawn's forward steps end at the first occupied
// square and never capture; its diagonals only capture or take en passant. King and
// knight entries are independent of each other.
void cgBoard::_appendPseudoMoves(const cgMoveSet& table, std::vector<cgSimpleMove>& out) const {
    const std::int8_t piece   = squares[table.from];
    const bool white          = isWhitePiece(piece);
    const bool independent    = table.type == 6 || table.type == 3;
    bool canCapture           = !(table.type == 1 || table.type == -1);
    bool rayOpen              = true;
    bool quietAllowed         = true;
    const std::size_t entries = table.moves.size();
    for (std::size_t i = 0; i < entries; ++i) {
        const int e = table.moves[i];
        if (independent) {
            rayOpen = true;
        }
        if (e == cgMoveSet::RayEnd) {
            rayOpen = true;
            continue;
        }
        if (e == cgMoveSet::PawnMarker) {
            quietAllowed = false;
            canCapture   = true;
            continue;
        }
        if (!rayOpen && quietAllowed) {
            continue;
        }
        const std::int8_t t = squares[static_cast<std::size_t>(e)];
        const auto to       = static_cast<std::uint8_t>(e);
        if (t == 0 && quietAllowed) {
            out.emplace_back(table.from, to, table.positionalValues[i]);
        } else if (t != 0 && isWhitePiece(t) != white) {
            if (canCapture) {
                out.emplace_back(table.from, to,
                                 std::abs(t) == 6 ? KingCaptureValue : CaptureValue);
            }
            rayOpen = false;
        } else if (t == 0 && !quietAllowed && to == _enPassantSquare) {
            out.push_back(cgEnPassantMove(table.from, to, EnPassantValue, _enPassantCapturesOn));
        } else if (t != 0) {
            rayOpen = false;
        }
    }
}

std::vector<cgSimpleMove> cgBoard::_removeIllegalMoves(const cgMoveSet& moveSet) const {
    std::vector<cgSimpleMove> result;
    _appendPseudoMoves(moveSet, result);
    return result;
}

std::optional<std::vector<std::uint8_t>> cgBoard::_getFullRayFor(const cgMoveSet& set,
                                                                 std::uint8_t includesIndex) const {
    if (set.type != 2 && set.type != 4 && set.type != 5) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> ray;
    bool found = false;
    for (std::int16_t e : set.moves) {
        if (e < 0) {
            if (found) {
                return ray;
            }
            ray.clear();
            continue;
        }
        ray.push_back(static_cast<std::uint8_t>(e));
        found = found || e == includesIndex;
    }
    if (found) {
        return ray;
    }
    return std::nullopt;
}

void cgBoard::_updateEnPassantState() {
    _enPassantSquare     = illegalCellIndex;
    _enPassantCapturesOn = illegalCellIndex;
    if (moves.empty()) {
        _enPassantSquare     = _startEnPassantSquare;
        _enPassantCapturesOn = _startEnPassantCapturesOn;
        return;
    }
    const cgSimpleMove& m = moves.back();
    if (m.to == illegalCellIndex || m.to >= squares.size()) {
        return;
    }
    _enPassantSquare =
        cgPassedSquare(m.from, m.to, squares[m.to], boardWidth, _halfwaySquare, illegalCellIndex);
    if (_enPassantSquare != illegalCellIndex) {
        _enPassantCapturesOn = m.to;
    }
}

namespace {
// Walks the rays of a table and calls onPair(ray, begin, first, behind) for every ray
// whose first piece belongs to the asking side and is not a king, and that holds another
// piece behind it: `first` and `behind` are the indices of those two pieces in the
// table's entries, `begin` that of the ray's first square.
template <class OnPair>
void forEachShieldedRay(const std::vector<std::int8_t>& squares,
                        const cgMoveSet& set,
                        bool asWhite,
                        OnPair onPair) {
    const auto& entries = set.moves;
    auto occupied       = [&](std::size_t i) {
        return squares[static_cast<std::size_t>(entries[i])] != 0;
    };
    std::size_t begin = 0;
    int ray           = 0;
    for (std::uint16_t end : set.rayEnds) {
        std::size_t first = begin;
        while (first < end && !occupied(first)) {
            ++first;
        }
        std::size_t behind = first + 1;
        while (behind < end && !occupied(behind)) {
            ++behind;
        }
        if (behind < end) {
            const std::int8_t shield = squares[static_cast<std::size_t>(entries[first])];
            if (isWhitePiece(shield) == asWhite && std::abs(shield) != 6) {
                onPair(ray, begin, first, behind);
            }
        }
        begin = end + 1u;
        ++ray;
    }
}
}  // namespace

// An enemy rook, bishop or queen whose ray meets one piece of the asking side and then
// that side's king pins the piece: its moves that leave the line between attacker and
// king are dropped, except the capture of the attacker and any capture of a king.
void cgBoard::_removePinnedMoves(bool asWhite, std::vector<cgSimpleMove>& own) const {
    if (boardWidth < 3) {
        _removePinnedMovesByAttackers(asWhite, own);
        return;
    }
    // On symmetric tables the same pins are found looking outwards from the king: along
    // each queen ray (even = a rook's line, odd = a bishop's), the first piece is the own
    // piece and the next one a matching enemy slider.
    const std::int8_t ownKing = asWhite ? 6 : -6;
    const std::int8_t enemy   = asWhite ? -1 : 1;
    const auto& tables        = *_allHypotheticalMoves;
    for (std::size_t k = 0; k < squares.size(); ++k) {
        if (squares[k] != ownKing) {
            continue;
        }
        const cgMoveSet& queen = *tables.find(5, static_cast<int>(k));
        const auto& entries    = queen.moves;
        forEachShieldedRay(
            squares, queen, asWhite,
            [&](int ray, std::size_t begin, std::size_t first, std::size_t behind) {
                const int attacker = squares[static_cast<std::size_t>(entries[behind])] * enemy;
                if (attacker == 5 || (attacker == 2 && ray % 2 == 0)
                    || (attacker == 4 && ray % 2 == 1)) {
                    _dropMovesOffLine(own, static_cast<std::uint8_t>(entries[first]),
                                      static_cast<std::uint8_t>(entries[behind]),
                                      entries.data() + begin, entries.data() + behind);
                }
            });
    }
}

// Removes the pinned piece's moves that leave the line (the squares between attacker and
// king), keeping the capture of the attacker and any capture of a king.
void cgBoard::_dropMovesOffLine(std::vector<cgSimpleMove>& own,
                                std::uint8_t pinnedSquare,
                                std::uint8_t attackerSquare,
                                const std::int16_t* lineBegin,
                                const std::int16_t* lineEnd) const {
    std::erase_if(own, [&](const cgSimpleMove& m) {
        return m.from == pinnedSquare && std::find(lineBegin, lineEnd, m.to) == lineEnd
               && m.to != attackerSquare && std::abs(squares[m.to]) != 6;
    });
}

// The same pins found from every enemy slider's rays, for boards whose tables are not
// symmetric.
void cgBoard::_removePinnedMovesByAttackers(bool asWhite, std::vector<cgSimpleMove>& own) const {
    const std::int8_t ownKing = asWhite ? 6 : -6;
    const auto& tables        = *_allHypotheticalMoves;
    for (std::size_t a = 0; a < squares.size(); ++a) {
        const std::int8_t attacker = squares[a];
        const int kind             = std::abs(attacker);
        if (attacker == 0 || isWhitePiece(attacker) == asWhite
            || (kind != 2 && kind != 4 && kind != 5)) {
            continue;
        }
        const cgMoveSet& set = *tables.find(attacker, static_cast<int>(a));
        const auto& entries  = set.moves;
        forEachShieldedRay(squares, set, asWhite,
                           [&](int, std::size_t begin, std::size_t first, std::size_t behind) {
                               if (squares[static_cast<std::size_t>(entries[behind])] == ownKing) {
                                   _dropMovesOffLine(own, static_cast<std::uint8_t>(entries[first]),
                                                     static_cast<std::uint8_t>(a),
                                                     entries.data() + begin,
                                                     entries.data() + behind);
                               }
                           });
    }
}

void cgBoard::_appendCastlingMoves(bool asWhite, std::vector<cgSimpleMove>& own) const {
    if (!castlingAllowed) {
        return;
    }
    const cgCastlingSide& side = castling(asWhite);
    // The left wing (long castling on the standard board) first, then the right one.
    cgForEachOpenCastling(
        cgCodeSquares{squares}, squares.size(), side, asWhite,
        asWhite ? whiteHasCastled : blackHasCastled,
        [&](std::uint8_t s) { return _squareAttackedBy(s, !asWhite, true); },
        [&](const cgCastlingWing& wing, std::uint8_t rookFrom) {
            own.push_back(
                cgCastlingMove(side.kingStart, wing.kingTo, CastlingValue, rookFrom, wing.rookTo));
        });
}

// Each queen promotion of the list is followed by the same move to a rook, a bishop and a
// knight. The four share the queen's ordering value, so the list stays best first.
void cgBoard::_addUnderPromotions(std::vector<cgSimpleMove>& list) const {
    const bool any = std::any_of(list.begin(), list.end(),
                                 [&](const cgSimpleMove& m) { return isPromotion(m); });
    if (!any) {
        return;
    }
    std::vector<cgSimpleMove> expanded;
    expanded.reserve(list.size() + 24);
    for (const cgSimpleMove& m : list) {
        expanded.push_back(m);
        if (isPromotion(m)) {
            for (std::uint8_t piece : {2, 4, 3}) {
                cgSimpleMove under = m;
                under.promotion    = piece;
                expanded.push_back(under);
            }
        }
    }
    list.swap(expanded);
}

void cgBoard::findLegalMoves(bool asWhite,
                             std::vector<cgSimpleMove>& out,
                             cgPromotions promotions) {
    out.clear();
    _updateEnPassantState();
    const auto& tables = *_allHypotheticalMoves;
    for (std::size_t i = 0; i < squares.size(); ++i) {
        const std::int8_t p = squares[i];
        if (p == 0 || isWhitePiece(p) != asWhite) {
            continue;
        }
        if (const cgMoveSet* set = tables.find(p, static_cast<int>(i))) {
            _appendPseudoMoves(*set, out);
        }
    }
    _removePinnedMoves(asWhite, out);
    _appendCastlingMoves(asWhite, out);
    sortBestFirst(out, _sortScratch);
    // A king may not step onto a square an enemy piece other than a pawn reaches.
    std::erase_if(out, [&](const cgSimpleMove& m) {
        if (std::abs(squares[m.from]) != 6) {
            return false;
        }
        const std::int8_t target = squares[m.to];
        if (target != 0 && isWhitePiece(target) != asWhite) {
            return false;
        }
        return _squareAttackedBy(m.to, !asWhite, false);
    });
    if (out.empty()) {
        out.push_back(nullMove());
    }
    if (promotions == cgPromotions::All) {
        _addUnderPromotions(out);
    }
}

std::vector<cgSimpleMove> cgBoard::findLegalMoves(bool asWhite, cgPromotions promotions) {
    std::vector<cgSimpleMove> out;
    out.reserve(64);
    findLegalMoves(asWhite, out, promotions);
    return out;
}

// Whether the mover's king is safe depends only on which squares are occupied, never on
// the piece a pawn becomes, so the legality test runs once per promoting move and its
// under-promotions are added after it.
void cgBoard::findStrictLegalMoves(bool asWhite,
                                   std::vector<cgSimpleMove>& out,
                                   cgPromotions promotions) {
    findLegalMoves(asWhite, out);
    for (std::size_t i = out.size(); i-- > 0;) {
        if (!verifyLegality(out[i])) {
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (promotions == cgPromotions::All) {
        _addUnderPromotions(out);
    }
}

std::vector<cgSimpleMove> cgBoard::findStrictLegalMoves(bool asWhite, cgPromotions promotions) {
    std::vector<cgSimpleMove> out;
    out.reserve(64);
    findStrictLegalMoves(asWhite, out, promotions);
    return out;
}

// After the trial move the side to move "replies"; the move is refused when one of its
// moves could land on a king of the other colour.
bool cgBoard::verifyLegality(cgSimpleMove& testMove) {
    if (testMove.to == illegalCellIndex) {
        return false;
    }
    move(testMove);
    _updateEnPassantState();
    const bool replyingWhite = _whiteTurnToMove;
    const bool kingTaken     = _kingAttacked(!replyingWhite);
    revert();
    return !kingTaken;
}

bool cgBoard::isChecked(bool asWhite) {
    _updateEnPassantState();
    return _kingAttacked(asWhite);
}
