#include "strong_search/evaluation.h"

#include "strong_search/position.h"

#include <algorithm>
#include <cstdlib>

namespace korvane::strong_search {

namespace {

constexpr int MATERIAL_MG[6] = {85, 330, 350, 480, 1000, 0};
constexpr int MATERIAL_EG[6] = {110, 300, 320, 540, 980, 0};

// How central a square is: 1 in a corner, 7 on the four middle squares.
int centrality(int sq) {
    const int f = fileOf(sq) < 4 ? fileOf(sq) : 7 - fileOf(sq);
    const int r = rankOf(sq) < 4 ? rankOf(sq) : 7 - rankOf(sq);
    return f + r + 1;
}

// Placement scores for a white piece on a square (white's view).
void placement(int type, int sq, int& mg, int& eg) {
    const int f = fileOf(sq);
    const int r = rankOf(sq);
    const int c = centrality(sq);
    mg = eg = 0;
    switch (type) {
    case Pawn: {
        constexpr int ADVANCE_MG[8] = {0, 0, 2, 6, 14, 28, 50, 0};
        constexpr int ADVANCE_EG[8] = {0, 0, 4, 10, 20, 36, 60, 0};
        mg                          = ADVANCE_MG[r];
        eg                          = ADVANCE_EG[r];
        if ((f == 3 || f == 4) && (r == 3 || r == 4)) {
            mg += 18;
        } else if ((f == 2 || f == 5) && (r == 3 || r == 4)) {
            mg += 6;
        }
        if ((f == 3 || f == 4) && r == 1) {
            mg -= 8;  // a centre pawn left at home blocks the bishops
        }
        break;
    }
    case Knight:
        mg = (c - 4) * 9 - (r == 0 ? 10 : 0);
        eg = (c - 4) * 7;
        break;
    case Bishop:
        mg = (c - 4) * 4 - (r == 0 ? 8 : 0);
        eg = (c - 4) * 4;
        if (f == r || f == 7 - r) {
            mg += 6;  // the long diagonals
        }
        break;
    case Rook:
        mg = (r == 6 ? 16 : 0) + ((f == 3 || f == 4) ? 5 : 0) - ((f == 0 || f == 7) ? 3 : 0);
        eg = r == 6 ? 12 : 0;
        break;
    case Queen:
        mg = (c - 4) * 2 - (r >= 5 ? 0 : 0);
        eg = (c - 4) * 5;
        break;
    case King: {
        constexpr int HOME[8]   = {18, 28, 8, -4, -4, 8, 28, 18};
        constexpr int SECOND[8] = {6, 6, -8, -16, -16, -8, 6, 6};
        mg                      = r == 0 ? HOME[f] : r == 1 ? SECOND[f] : -25 - 12 * r;
        eg                      = (c - 4) * 11;
        break;
    }
    default:
        break;
    }
}

Bitboard adjacentFiles(int file) {
    return (file > 0 ? fileMask(file - 1) : 0) | (file < 7 ? fileMask(file + 1) : 0);
}

// The squares in front of a pawn on its own and the two neighbouring files.
Bitboard passedSpan(Color c, int sq) {
    const Bitboard files = fileMask(fileOf(sq)) | adjacentFiles(fileOf(sq));
    const int r          = rankOf(sq);
    Bitboard ahead       = 0;
    for (int rr = 0; rr < 8; ++rr) {
        if (c == White ? rr > r : rr < r) {
            ahead |= rankMask(rr);
        }
    }
    return files & ahead;
}

struct SpanTables {
    Bitboard passed[2][64];
    Bitboard front[2][64];  // the squares ahead on the pawn's own file
};

const SpanTables& spans() {
    static const SpanTables t = [] {
        SpanTables built{};
        for (Color c : {White, Black}) {
            for (int sq = 0; sq < 64; ++sq) {
                built.passed[c][sq] = passedSpan(c, sq);
                built.front[c][sq]  = passedSpan(c, sq) & fileMask(fileOf(sq));
            }
        }
        return built;
    }();
    return t;
}

constexpr int PASSED_MG[8]          = {0, 4, 8, 14, 28, 50, 80, 0};
constexpr int PASSED_EG[8]          = {0, 10, 16, 30, 55, 95, 150, 0};
constexpr int MOBILITY_MG[6]        = {0, 4, 5, 2, 1, 0};
constexpr int MOBILITY_EG[6]        = {0, 4, 5, 4, 2, 0};
constexpr int MOBILITY_MID[6]       = {0, 4, 6, 6, 12, 0};
constexpr int KING_ATTACK_WEIGHT[6] = {0, 2, 2, 3, 5, 0};

int distance(int a, int b) {
    return std::max(std::abs(fileOf(a) - fileOf(b)), std::abs(rankOf(a) - rankOf(b)));
}

struct Side {
    int mg = 0;
    int eg = 0;
};

// Mobility and attacks on the enemy king's zone of the pieces of one kind.
template <int TYPE>
void pieceTerms(const Position& p,
                Color us,
                Bitboard mobilityArea,
                Bitboard kingZone,
                Side& s,
                int& attackers,
                int& attackWeight) {
    const Bitboard occ = p.pieces();
    Bitboard b         = p.pieces(us, TYPE);
    while (b) {
        const int sq = popLsb(b);
        Bitboard attacks;
        if constexpr (TYPE == Knight) {
            attacks = knightAttacks(sq);
        } else if constexpr (TYPE == Bishop) {
            attacks = bishopAttacks(sq, occ);
        } else if constexpr (TYPE == Rook) {
            attacks = rookAttacks(sq, occ);
        } else {
            attacks = queenAttacks(sq, occ);
        }
        const int mobility = popCount(attacks & mobilityArea) - MOBILITY_MID[TYPE];
        s.mg += MOBILITY_MG[TYPE] * mobility;
        s.eg += MOBILITY_EG[TYPE] * mobility;
        if (attacks & kingZone) {
            ++attackers;
            attackWeight += KING_ATTACK_WEIGHT[TYPE] * popCount(attacks & kingZone);
        }
        if constexpr (TYPE == Rook) {
            const Bitboard file = fileMask(fileOf(sq));
            if (!(file & p.pieces(us, Pawn))) {
                const bool halfOpen = (file & p.pieces(~us, Pawn)) != 0;
                s.mg += halfOpen ? 12 : 24;
                s.eg += halfOpen ? 4 : 10;
            }
        }
    }
}

// The terms of one side's pawns that depend on the pawns alone (doubled, isolated,
// passed, a protected or connected passer), from that side's point of view; the passed
// pawns are returned for the terms that also depend on the kings and the other pieces.
Bitboard pawnTerms(Color us, Bitboard ownPawns, Bitboard theirPawns, Side& s) {
    const Color them     = ~us;
    const SpanTables& sp = spans();
    Bitboard passed      = 0;
    Bitboard pawns       = ownPawns;
    while (pawns) {
        const int sq   = popLsb(pawns);
        const int file = fileOf(sq);
        if (sp.front[us][sq] & ownPawns) {
            s.mg -= 8;
            s.eg -= 18;
        }
        if (!(adjacentFiles(file) & ownPawns)) {
            s.mg -= 10;
            s.eg -= 14;
        }
        if (!(sp.passed[us][sq] & theirPawns) && !(sp.front[us][sq] & ownPawns)) {
            const int r = relativeRank(us, sq);
            s.mg += PASSED_MG[r];
            s.eg += PASSED_EG[r];
            passed |= bit(sq);
            if (adjacentFiles(file) & ownPawns & (rankMask(rankOf(sq)) | pawnPush(them, bit(sq)))) {
                s.eg += 4 * r;  // a protected or connected passer
            }
        }
    }
    return passed;
}

// The pawn terms of both sides (white's minus black's), from the cache when the same
// pawns were seen before.
const PawnCache::Entry& pawnEntry(const Position& p, PawnCache* cache, PawnCache::Entry& local) {
    const Bitboard white = p.pieces(White, Pawn);
    const Bitboard black = p.pieces(Black, Pawn);
    PawnCache::Entry* e  = &local;
    if (cache) {
        const std::uint64_t hash =
            (white * 0x9E3779B97F4A7C15ull) ^ ((black + 1) * 0xC2B2AE3D27D4EB4Full);
        e = &cache->entries[(hash >> 32) & (PawnCache::SIZE - 1)];
        if (e->filled && e->white == white && e->black == black) {
            return *e;
        }
    }
    Side w, b;
    e->passed[White] = pawnTerms(White, white, black, w);
    e->passed[Black] = pawnTerms(Black, black, white, b);
    e->mg            = w.mg - b.mg;
    e->eg            = w.eg - b.eg;
    e->white         = white;
    e->black         = black;
    e->filled        = true;
    return *e;
}

// The terms of one side but its pawns' own, added into `s` from that side's point of view.
void evaluateSide(const Position& p, Color us, Bitboard passed, Side& s) {
    const Color them                = ~us;
    const Bitboard occ              = p.pieces();
    const Bitboard ownPawns         = p.pieces(us, Pawn);
    const Bitboard theirPawns       = p.pieces(them, Pawn);
    const Bitboard enemyPawnAttacks = pawnAttacksOf(them, theirPawns);
    const Bitboard mobilityArea     = ~(p.pieces(us) | enemyPawnAttacks);
    const int theirKing             = p.kingSquare(them);
    const Bitboard kingZone =
        kingAttacks(theirKing) | bit(theirKing) | pawnPush(them, kingAttacks(theirKing));
    const SpanTables& sp = spans();

    // Pieces: mobility and attacks on the enemy king's zone.
    int attackers = 0, attackWeight = 0;
    pieceTerms<Knight>(p, us, mobilityArea, kingZone, s, attackers, attackWeight);
    pieceTerms<Bishop>(p, us, mobilityArea, kingZone, s, attackers, attackWeight);
    pieceTerms<Rook>(p, us, mobilityArea, kingZone, s, attackers, attackWeight);
    pieceTerms<Queen>(p, us, mobilityArea, kingZone, s, attackers, attackWeight);
    if (attackers >= 2 && p.pieces(us, Queen)) {
        const int danger = attackWeight * attackWeight * attackers / 4;
        s.mg += std::min(danger, 500);
    }
    if (popCount(p.pieces(us, Bishop)) >= 2) {
        s.mg += 28;
        s.eg += 48;
    }

    // Own king: the pawn shield in front of it and open files beside it.
    const int king = p.kingSquare(us);
    if (relativeRank(us, king) <= 1) {
        const Bitboard shieldFiles = fileMask(fileOf(king)) | adjacentFiles(fileOf(king));
        const Bitboard near  = pawnPush(us, bit(king)) | pawnPush(us, pawnPush(us, bit(king)));
        const Bitboard close = shieldFiles
                               & (rankMask(rankOf(king) + (us == White ? 1 : -1))
                                  | rankMask(rankOf(king) + (us == White ? 2 : -2)));
        s.mg += 9 * popCount(ownPawns & close) + 4 * popCount(ownPawns & near);
        for (int f = std::max(0, fileOf(king) - 1); f <= std::min(7, fileOf(king) + 1); ++f) {
            if (!(fileMask(f) & ownPawns)) {
                s.mg -= 18;
            }
        }
    }

    // Passed pawns: the kings' distances to the square in front, and a free path, matter
    // in the endgame.
    while (passed) {
        const int sq = popLsb(passed);
        const int r  = relativeRank(us, sq);
        if (r >= 3) {
            const int stop = us == White ? sq + 8 : sq - 8;
            s.eg += (distance(theirKing, stop) * 5 - distance(king, stop) * 2) * (r - 2);
            if (!(sp.front[us][sq] & occ)) {
                s.eg += 6 * r;
            }
        }
    }
}

}  // namespace

namespace detail {
PsqTables psqTableData{};
}  // namespace detail

const PsqTables& psqTables() {
    static const bool ready = [] {
        PsqTables built{};
        for (int type = Pawn; type <= King; ++type) {
            for (int sq = 0; sq < 64; ++sq) {
                int mg = 0, eg = 0;
                placement(type, sq, mg, eg);
                built.mg[makePiece(White, type)][sq]      = MATERIAL_MG[type] + mg;
                built.eg[makePiece(White, type)][sq]      = MATERIAL_EG[type] + eg;
                built.mg[makePiece(Black, type)][sq ^ 56] = -(MATERIAL_MG[type] + mg);
                built.eg[makePiece(Black, type)][sq ^ 56] = -(MATERIAL_EG[type] + eg);
            }
        }
        detail::psqTableData = built;
        return true;
    }();
    (void)ready;
    return detail::psqTableData;
}

int placementScore(const Position& p) {
    const int phase = std::min(p.phase(), MAX_PHASE);
    const int score =
        (p.psqMiddlegame() * phase + p.psqEndgame() * (MAX_PHASE - phase)) / MAX_PHASE;
    return (p.sideToMove() == White ? score : -score) + 12;
}

int evaluate(const Position& p) {
    return evaluate(p, nullptr);
}

// Compiled twice, for processors with and without a population-count instruction (the
// evaluation counts bits some thirty times), and chosen once when the program loads. Not
// under the thread checker, whose start-up does not survive that load-time choice.
#if defined(__x86_64__) && !defined(__POPCNT__) && defined(__GLIBC__)                              \
    && !defined(__SANITIZE_THREAD__)
[[gnu::flatten, gnu::target_clones("popcnt", "default")]]
#endif
int evaluate(const Position& p, PawnCache* cache) {
    PawnCache::Entry local;
    const PawnCache::Entry& pawns = pawnEntry(p, cache, local);
    Side white, black;
    evaluateSide(p, White, pawns.passed[White], white);
    evaluateSide(p, Black, pawns.passed[Black], black);
    const int mg    = p.psqMiddlegame() + pawns.mg + white.mg - black.mg;
    int eg          = p.psqEndgame() + pawns.eg + white.eg - black.eg;
    const int phase = std::min(p.phase(), MAX_PHASE);

    // Endgames without pawns: a lone extra minor piece cannot win, and a winning side
    // needs the other king driven to the edge and its own king close.
    for (Color strong : {White, Black}) {
        const Color weak = ~strong;
        if ((strong == White ? eg > 0 : eg < 0) && !p.pieces(strong, Pawn)) {
            const int extra = p.nonPawnMaterial(strong) - p.nonPawnMaterial(weak);
            if (extra <= 330) {
                eg /= 8;
            } else if (!p.pieces(weak, Pawn) && p.nonPawnMaterial(weak) <= 330) {
                const int weakKing   = p.kingSquare(weak);
                const int strongKing = p.kingSquare(strong);
                const int drive =
                    20 * (7 - centrality(weakKing)) + 8 * (7 - distance(weakKing, strongKing));
                eg += strong == White ? drive : -drive;
            }
        }
    }
    int score = (mg * phase + eg * (MAX_PHASE - phase)) / MAX_PHASE;
    score     = p.sideToMove() == White ? score : -score;
    return score + 12;  // the move in hand
}

}  // namespace korvane::strong_search
