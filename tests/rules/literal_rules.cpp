/*
 * Works out legal moves in the most direct way, as a reference for the board's faster code.
 * literalFindLegalMoves gathers both sides' moves, uses the enemy's to apply pins and castling
 * rules, then sorts and drops king steps onto attacked squares. The check and legality tests build
 * on it by asking whether a reply could take a king. The strict list applies the legality test to
 * each move.
 */
#include "tests/rules/literal_rules.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

bool contains(const std::vector<std::uint8_t>& list, std::uint8_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

std::vector<cgSimpleMove> literalFindLegalMoves(cgBoard& b, bool asWhite) {
    std::vector<cgSimpleMove> own, enemy;
    b._updateEnPassantState();
    for (std::size_t i = 0; i < b.squares.size(); ++i) {
        std::int8_t p = b.squares[i];
        if (p == 0) {
            continue;
        }
        auto r     = b._removeIllegalMoves(b._findMoveSetFor(p, static_cast<int>(i)));
        // Both sides are collected in one pass, since the enemy's moves are needed below to find
        // pins and attacked squares.
        auto& list = ((p > 0) == asWhite) ? own : enemy;
        list.insert(list.end(), r.begin(), r.end());
    }

    // Castling candidates, with the king on its square.
    const std::int8_t rook = asWhite ? 2 : -2;
    const auto& rooks      = asWhite ? b.castling(true).rooksStart : b.castling(false).rooksStart;
    const auto& rightCross =
        asWhite ? b.castling(true).right.crossSquares : b.castling(false).right.crossSquares;
    const auto& leftCross =
        asWhite ? b.castling(true).left.crossSquares : b.castling(false).left.crossSquares;
    const std::uint8_t kingStart =
        asWhite ? b.castling(true).kingStart : b.castling(false).kingStart;
    auto empty = [&](const std::vector<std::uint8_t>& cross) {
        return std::all_of(cross.begin(), cross.end(),
                           [&](std::uint8_t s) { return b.squares[s] == 0; });
    };
    bool kingHome = b.squares[kingStart] == (asWhite ? 6 : -6);
    // The size test comes before rooks[1] is read, so a side with fewer than two listed rooks is
    // refused without an access out of range.
    bool shortOk  = kingHome && b.shortCastlingRights(asWhite) && b.castlingAllowed
                   && rooks.size() >= 2 && b.squares[rooks[1]] == rook && empty(rightCross);
    bool longOk = kingHome && b.longCastlingRights(asWhite) && b.castlingAllowed && !rooks.empty()
                  && b.squares[rooks[0]] == rook && empty(leftCross);

    // Enemy scan: pins, and every square an enemy piece attacks (pawns by their diagonals).
    std::set<int> attacked;
    for (const cgSimpleMove& e : enemy) {
        // A pawn's forward moves attack nothing, so pawns are left out here and handled after this
        // loop.
        if (std::abs(b.squares[e.from]) != 1) {
            attacked.insert(e.to);
        }
        if (std::abs(b.squares[e.to]) == 6) {
            continue;
        }
        if (b.squares[e.to] != 0) {
            auto ray = b._getFullRayFor(b._findMoveSetFor(b.squares[e.from], e.from), e.to);
            // Looks past the piece that was hit for its king. With a black rook on 4, a white rook
            // on 52 and the king on 60, the ray is 12, 20, 28, 36, 44, 52, 60: one piece before
            // the king, so it is pinned. Moves from 52 must stay within 12 to 52, take the pinner
            // on 4 or take a king; 52 to 51 is erased.
            if (ray) {
                std::int8_t king = b.squares[e.from] < 0 ? 6 : -6;
                int counted      = 0;
                std::size_t k    = 0;
                bool found       = false;
                for (; k < ray->size(); ++k) {
                    if (b.squares[(*ray)[k]] == king) {
                        found = true;
                        break;
                    }
                    if (b.squares[(*ray)[k]] != 0) {
                        ++counted;
                    }
                }
                if (found && counted == 1) {
                    std::vector<std::uint8_t> cut(ray->begin(),
                                                  ray->begin() + static_cast<long>(k));
                    // Running backwards lets an entry be erased without shifting those still to be
                    // visited.
                    for (std::size_t j = own.size(); j-- > 0;) {
                        const cgSimpleMove& m = own[j];
                        if (contains(cut, m.from) && !contains(cut, m.to) && m.to != e.from
                            && std::abs(b.squares[m.to]) != 6) {
                            own.erase(own.begin() + static_cast<long>(j));
                        }
                    }
                }
            }
        }
    }
    for (std::size_t a = 0; a < b.squares.size(); ++a) {
        std::int8_t p = b.squares[a];
        if (std::abs(p) == 1 && (p > 0) != asWhite) {
            const cgMoveSet& set = b._findMoveSetFor(p, static_cast<int>(a));
            // In a pawn's move set the entries after the -2 marker are its diagonals. They count
            // as attacked whether or not anything stands there.
            auto marker          = std::find(set.moves.begin(), set.moves.end(), -2);
            for (auto it = marker + 1; it < set.moves.end(); ++it) {
                attacked.insert(*it);
            }
        }
    }
    auto pathSafe = [&](std::uint8_t to) {
        // Starts on the king's own square, so a king in check cannot castle, and ends with the
        // target. For long castling as white it tests 60, 59 and 58, leaving out 57.
        for (int s = kingStart;; s += to > kingStart ? 1 : -1) {
            if (attacked.count(s)) {
                return false;
            }
            if (s == to) {
                return true;
            }
        }
    };
    if (longOk) {
        std::uint8_t to = asWhite ? b.castling(true).left.kingTo : b.castling(false).left.kingTo;
        if (pathSafe(to)) {
            own.push_back(cgCastlingMove(kingStart, to, 30, rooks[0],
                                         asWhite ? b.castling(true).left.rookTo
                                                 : b.castling(false).left.rookTo));
        }
    }
    if (shortOk) {
        std::uint8_t to = asWhite ? b.castling(true).right.kingTo : b.castling(false).right.kingTo;
        if (pathSafe(to)) {
            own.push_back(cgCastlingMove(kingStart, to, 30, rooks[1],
                                         asWhite ? b.castling(true).right.rookTo
                                                 : b.castling(false).right.rookTo));
        }
    }

    // Stable, so equal values keep the order of generation: moves by square, then long castling,
    // then short. The fast path is compared entry by entry, which makes this order part of the
    // result.
    std::stable_sort(own.begin(), own.end(), [](const cgSimpleMove& x, const cgSimpleMove& y) {
        return x.positionalVal > y.positionalVal;
    });

    for (std::size_t j = own.size(); j-- > 0;) {
        if (std::abs(b.squares[own[j].from]) != 6) {
            continue;
        }
        for (const cgSimpleMove& e : enemy) {
            // Only targets of enemy moves other than pawn moves count here. King steps onto
            // pawn-attacked squares or onto defended pieces therefore remain until the strict
            // test.
            if (e.to == own[j].to && std::abs(b.squares[e.from]) != 1) {
                own.erase(own.begin() + static_cast<long>(j));
                break;
            }
        }
    }
    if (own.empty()) {
        own.push_back(b.nullMove());
    }
    return own;
}

bool literalVerifyLegality(cgBoard& b, cgSimpleMove& testMove) {
    if (testMove.to == b.illegalCellIndex) {
        return false;
    }
    b.move(testMove);
    auto replies   = literalFindLegalMoves(b, b.whiteTurnToMove());
    // After the move the opponent is to move, so these are its replies. Their targets must be
    // looked up before revert, while the tested move is still on the board, and the null move is
    // skipped because its index lies beyond squares.
    bool kingTaken = std::any_of(replies.begin(), replies.end(), [&](const cgSimpleMove& r) {
        return r.to != b.illegalCellIndex && std::abs(b.squares[r.to]) == 6;
    });
    b.revert();
    return !kingTaken;
}

bool literalIsChecked(cgBoard& b, bool asWhite) {
    // Makes no move: the other side's moves are generated on the present board, whoever is to
    // move.
    auto replies = literalFindLegalMoves(b, !asWhite);
    return std::any_of(replies.begin(), replies.end(), [&](const cgSimpleMove& r) {
        return r.to != b.illegalCellIndex && std::abs(b.squares[r.to]) == 6;
    });
}

std::vector<cgSimpleMove> literalFindStrictLegalMoves(cgBoard& b, bool asWhite) {
    auto list = literalFindLegalMoves(b, asWhite);
    for (std::size_t j = list.size(); j-- > 0;) {
        // A lone null move is rejected too, so mate and stalemate both give an empty list.
        if (!literalVerifyLegality(b, list[j])) {
            list.erase(list.begin() + static_cast<long>(j));
        }
    }
    return list;
}
