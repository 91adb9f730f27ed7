#include "rules/board.h"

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

// Stable insertion sort, best positionalVal first: lists are short, and unlike
// std::stable_sort it needs no scratch buffer.
void sortBestFirst(std::vector<cgSimpleMove>& list) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        cgSimpleMove m = list[i];
        std::size_t j  = i;
        while (j > 0 && list[j - 1].positionalVal < m.positionalVal) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = m;
    }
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
        return;
    }
    const cgSimpleMove& m = moves.back();
    if (m.to == illegalCellIndex || m.to >= squares.size() || std::abs(squares[m.to]) != 1) {
        return;
    }
    if (std::abs(int{m.from} - int{m.to}) != _pawnDoubleMoveDistance) {
        return;
    }
    _enPassantSquare     = static_cast<std::uint8_t>(m.from < _halfwaySquare ? m.from + boardWidth
                                                                             : m.from - boardWidth);
    _enPassantCapturesOn = m.to;
}

// An enemy rook, bishop or queen whose ray meets one piece of the asking side and then
// that side's king pins the piece: its moves that leave the line between attacker and
// king are dropped, except the capture of the attacker and any capture of a king.
void cgBoard::_removePinnedMoves(bool asWhite, std::vector<cgSimpleMove>& own) const {
    const std::int8_t ownKing = asWhite ? 6 : -6;
    const auto& tables        = *_allHypotheticalMoves;
    for (std::size_t a = 0; a < squares.size(); ++a) {
        const std::int8_t attacker = squares[a];
        const int kind             = std::abs(attacker);
        if (attacker == 0 || isWhitePiece(attacker) == asWhite
            || (kind != 2 && kind != 4 && kind != 5)) {
            continue;
        }
        const cgMoveSet* set = tables.find(attacker, static_cast<int>(a));
        const auto& entries  = set->moves;
        std::size_t rayStart = 0;
        while (rayStart < entries.size()) {
            std::size_t rayEnd = rayStart;
            while (rayEnd < entries.size() && entries[rayEnd] >= 0) {
                ++rayEnd;
            }
            // First occupied square of the ray, then the next one behind it.
            std::size_t first = rayStart;
            while (first < rayEnd && squares[static_cast<std::size_t>(entries[first])] == 0) {
                ++first;
            }
            if (first < rayEnd) {
                const std::int8_t pinned = squares[static_cast<std::size_t>(entries[first])];
                if (isWhitePiece(pinned) == asWhite && std::abs(pinned) != 6) {
                    std::size_t behind = first + 1;
                    while (behind < rayEnd
                           && squares[static_cast<std::size_t>(entries[behind])] == 0) {
                        ++behind;
                    }
                    if (behind < rayEnd
                        && squares[static_cast<std::size_t>(entries[behind])] == ownKing) {
                        auto onLine = [&](std::uint8_t sq) {
                            for (std::size_t k = rayStart; k < behind; ++k) {
                                if (entries[k] == sq) {
                                    return true;
                                }
                            }
                            return false;
                        };
                        const auto pinnedSquare = static_cast<std::uint8_t>(entries[first]);
                        std::erase_if(own, [&](const cgSimpleMove& m) {
                            return m.from == pinnedSquare && !onLine(m.to) && m.to != a
                                   && std::abs(squares[m.to]) != 6;
                        });
                    }
                }
            }
            rayStart = rayEnd + 1;
        }
    }
}

bool cgBoard::_castlingPathSafe(bool asWhite,
                                std::uint8_t kingStart,
                                std::uint8_t kingTo,
                                const std::vector<std::uint8_t>& cross) const {
    for (std::uint8_t sq : cross) {
        if (sq >= squares.size() || squares[sq] != 0) {
            return false;
        }
    }
    if (kingTo >= squares.size() || kingTo == kingStart) {
        return false;
    }
    // The king may not leave, cross or land on an attacked square; squares it does not
    // pass (the rook's neighbour on the long side) need only be empty.
    const int step = kingTo > kingStart ? 1 : -1;
    for (int sq = kingStart;; sq += step) {
        if (_squareAttackedBy(static_cast<std::uint8_t>(sq), !asWhite, true)) {
            return false;
        }
        if (sq == kingTo) {
            return true;
        }
    }
}

void cgBoard::_appendCastlingMoves(bool asWhite, std::vector<cgSimpleMove>& own) const {
    if (!castlingAllowed) {
        return;
    }
    const std::int8_t rook  = asWhite ? 2 : -2;
    const std::int8_t king  = asWhite ? 6 : -6;
    const auto& rooksStart  = asWhite ? _whiteRooksStart : _blackRooksStart;
    const std::uint8_t from = asWhite ? _whiteKingStart : _blackKingStart;
    if (from >= squares.size() || squares[from] != king) {
        return;
    }
    auto rookHome = [&](std::size_t entry) {
        return entry < rooksStart.size() && rooksStart[entry] < squares.size()
               && squares[rooksStart[entry]] == rook;
    };
    if (longCastlingRights(asWhite) && rookHome(0)) {
        const std::uint8_t kingTo = asWhite ? _whiteKingLeftCastleTo : _blackKingLeftCastleTo;
        const std::uint8_t rookTo = asWhite ? _whiteRookLeftCastleTo : _blackRookLeftCastleTo;
        if (rookTo < squares.size()
            && _castlingPathSafe(asWhite, from, kingTo,
                                 asWhite ? _whiteLeftCastleCrossSquares
                                         : _blackLeftCastleCrossSquares)) {
            own.push_back(cgCastlingMove(from, kingTo, CastlingValue, rooksStart[0], rookTo));
        }
    }
    if (shortCastlingRights(asWhite) && rookHome(1)) {
        const std::uint8_t kingTo = asWhite ? _whiteKingRightCastleTo : _blackKingRightCastleTo;
        const std::uint8_t rookTo = asWhite ? _whiteRookRightCastleTo : _blackRookRightCastleTo;
        if (rookTo < squares.size()
            && _castlingPathSafe(asWhite, from, kingTo,
                                 asWhite ? _whiteRightCastleCrossSquares
                                         : _blackRightCastleCrossSquares)) {
            own.push_back(cgCastlingMove(from, kingTo, CastlingValue, rooksStart[1], rookTo));
        }
    }
}

void cgBoard::findLegalMoves(bool asWhite, std::vector<cgSimpleMove>& out) {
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
    sortBestFirst(out);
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
}

std::vector<cgSimpleMove> cgBoard::findLegalMoves(bool asWhite) {
    std::vector<cgSimpleMove> out;
    out.reserve(64);
    findLegalMoves(asWhite, out);
    return out;
}

void cgBoard::findStrictLegalMoves(bool asWhite, std::vector<cgSimpleMove>& out) {
    findLegalMoves(asWhite, out);
    for (std::size_t i = out.size(); i-- > 0;) {
        if (!verifyLegality(out[i])) {
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

std::vector<cgSimpleMove> cgBoard::findStrictLegalMoves(bool asWhite) {
    std::vector<cgSimpleMove> out;
    out.reserve(64);
    findStrictLegalMoves(asWhite, out);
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

