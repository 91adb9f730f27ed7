/*
 * Fills the tables behind the inline attack lookups, and writes squares and moves as coordinate
 * text. Knight, king and pawn attacks are computed directly per square; rook and bishop attacks
 * are walked ray by ray for every relevant blocker set and stored in slots reached through a
 * multiplier. The sets between and through two squares come from the same ray walk. attackTables()
 * has to run before the first inline lookup, because those read the global without checking that
 * it is filled.
 */
#include "strong_search/bitboard.h"

#include "strong_search/magic_numbers.h"

#include <memory>
#include <mutex>
#include <vector>

namespace korvane::strong_search {

namespace {

constexpr int ROOK_DIRS[4][2]   = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int BISHOP_DIRS[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

bool onBoard(int file, int rank) {
    return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

// The attacks of a slider on `sq` with the given blockers, walked ray by ray: the slow
// form the magic tables are filled from.
Bitboard slowSliderAttacks(const int (*dirs)[2], int sq, Bitboard occupied) {
    Bitboard attacks = 0;
    for (int d = 0; d < 4; ++d) {
        int f = fileOf(sq) + dirs[d][0];
        int r = rankOf(sq) + dirs[d][1];
        while (onBoard(f, r)) {
            attacks |= bit(squareAt(f, r));
            // The blocker's own square is already in the set, whatever its colour: a rook on a1
            // with a piece on a3 attacks a2 and a3 on that file. Callers mask out their own
            // pieces.
            if (occupied & bit(squareAt(f, r))) {
                break;
            }
            f += dirs[d][0];
            r += dirs[d][1];
        }
    }
    return attacks;
}

// The squares whose occupancy matters for a slider: its rays without their last square.
Bitboard relevantMask(const int (*dirs)[2], int sq) {
    Bitboard mask = 0;
    for (int d = 0; d < 4; ++d) {
        int f = fileOf(sq) + dirs[d][0];
        int r = rankOf(sq) + dirs[d][1];
        // Looking one step ahead drops the edge square, which is attacked whether occupied or not.
        // A rook on a1 keeps 6 + 6 = 12 squares, so 4096 subsets instead of 16384.
        while (onBoard(f + dirs[d][0], r + dirs[d][1])) {
            mask |= bit(squareAt(f, r));
            f += dirs[d][0];
            r += dirs[d][1];
        }
    }
    return mask;
}

// xorshift64*, seeded: the same tables on every run.
struct TrialRandom {
    // Must not be zero, since the shifts and xors would then yield zero forever.
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    std::uint64_t next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    // Joining three draws with AND leaves about one bit in eight set; multipliers with few bits
    // succeed more often.
    std::uint64_t sparse() { return next() & next() & next(); }
};

// Finds a multiplier that maps every blocker subset of the mask to a slot holding its
// attacks without a harmful collision, and fills the slots.
void findMagic(Magic& m,
               const int (*dirs)[2],
               int sq,
               std::vector<Bitboard>& storage,
               std::size_t offset,
               TrialRandom& random,
               Bitboard stored) {
    m.mask          = relevantMask(dirs, sq);
    const int bits  = popCount(m.mask);
    // Keeps just the top `bits` bits of the product: 12 mask bits give a shift of 52 and indexes 0
    // to 4095.
    m.shift         = 64 - bits;
    const int count = 1 << bits;
    std::vector<Bitboard> occupancies(static_cast<std::size_t>(count));
    std::vector<Bitboard> reference(static_cast<std::size_t>(count));
    Bitboard subset = 0;
    for (int i = 0; i < count; ++i) {
        occupancies[static_cast<std::size_t>(i)] = subset;
        reference[static_cast<std::size_t>(i)]   = slowSliderAttacks(dirs, sq, subset);
        // Steps through every subset of the mask once, starting from the empty one: for mask 101
        // in binary the order is 000, 001, 100, 101, then 000 again.
        subset                                   = (subset - m.mask) & m.mask;
    }
    // Holds the attempt that last wrote each slot. An older number means empty, so nothing needs
    // clearing between attempts; attempts count from 1 because 0 stands for never written.
    std::vector<int> epoch(static_cast<std::size_t>(count), 0);
    Bitboard* slots = storage.data() + offset;
    for (int attempt = 1;; ++attempt) {
        // The stored multiplier is tried first and checked like the others, so a wrong one costs
        // only a search, not a wrong table. The loop has no limit and ends only on success.
        m.magic = attempt == 1 ? stored : random.sparse();
        // A cheap filter: a random candidate that sets fewer than six of the product's top eight
        // bits spreads the mask poorly and is dropped before the full test.
        if (attempt > 1 && popCount((m.mask * m.magic) >> 56) < 6) {
            continue;
        }
        bool ok = true;
        for (int i = 0; i < count && ok; ++i) {
            const unsigned idx = m.index(occupancies[static_cast<std::size_t>(i)]);
            if (epoch[idx] < attempt) {
                epoch[idx] = attempt;
                // Subsets may share a slot if their attacks are equal: for a rook on a1, blockers
                // on a3 alone and on a3 and a5 do so.
                slots[idx] = reference[static_cast<std::size_t>(i)];
            } else if (slots[idx] != reference[static_cast<std::size_t>(i)]) {
                ok = false;
            }
        }
        if (ok) {
            break;
        }
    }
    m.attacks = slots;
}

struct Tables {
    AttackTables tables;
    // The `attacks` pointers in `tables` point into this vector, so it must not be resized once
    // findMagic has run.
    std::vector<Bitboard> storage;
};

std::unique_ptr<Tables> buildTables() {
    auto built                       = std::make_unique<Tables>();
    AttackTables& t                  = built->tables;
    constexpr int KNIGHT_STEPS[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                        {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    for (int sq = 0; sq < 64; ++sq) {
        const int f  = fileOf(sq);
        const int r  = rankOf(sq);
        t.knight[sq] = t.king[sq] = 0;
        for (const auto& s : KNIGHT_STEPS) {
            if (onBoard(f + s[0], r + s[1])) {
                t.knight[sq] |= bit(squareAt(f + s[0], r + s[1]));
            }
        }
        for (int df = -1; df <= 1; ++df) {
            for (int dr = -1; dr <= 1; ++dr) {
                if ((df != 0 || dr != 0) && onBoard(f + df, r + dr)) {
                    t.king[sq] |= bit(squareAt(f + df, r + dr));
                }
            }
        }
        t.pawn[White][sq] = pawnAttacksOf(White, bit(sq));
        t.pawn[Black][sq] = pawnAttacksOf(Black, bit(sq));
    }
    // The full size is summed first, so that the storage is allocated once, before any pointer
    // into it is handed out.
    std::size_t total = 0;
    for (int sq = 0; sq < 64; ++sq) {
        total += std::size_t{1} << popCount(relevantMask(ROOK_DIRS, sq));
        total += std::size_t{1} << popCount(relevantMask(BISHOP_DIRS, sq));
    }
    built->storage.assign(total, 0);
    TrialRandom random;
    std::size_t offset = 0;
    for (int sq = 0; sq < 64; ++sq) {
        findMagic(t.rook[sq], ROOK_DIRS, sq, built->storage, offset, random, ROOK_MAGICS[sq]);
        offset += std::size_t{1} << popCount(t.rook[sq].mask);
        findMagic(t.bishop[sq], BISHOP_DIRS, sq, built->storage, offset, random, BISHOP_MAGICS[sq]);
        offset += std::size_t{1} << popCount(t.bishop[sq].mask);
    }
    for (int a = 0; a < 64; ++a) {
        for (int b = 0; b < 64; ++b) {
            // Stays zero for equal squares and for pairs that share no rank, file or diagonal.
            t.between[a][b] = t.line[a][b] = 0;
            if (a == b) {
                continue;
            }
            for (const auto* dirs : {ROOK_DIRS, BISHOP_DIRS}) {
                const Bitboard fromA = slowSliderAttacks(dirs, a, 0);
                if (fromA & bit(b)) {
                    // Neither ray set contains its own starting square, so both ends are added to
                    // the common squares.
                    t.line[a][b] = (fromA & slowSliderAttacks(dirs, b, 0)) | bit(a) | bit(b);
                    // Each end blocks the other's ray, which leaves the squares inside: b1 and c1
                    // for a1 and d1.
                    t.between[a][b] =
                        slowSliderAttacks(dirs, a, bit(b)) & slowSliderAttacks(dirs, b, bit(a));
                }
            }
        }
    }
    return built;
}

}  // namespace

namespace detail {
AttackTables attackTableData{};
}  // namespace detail

const AttackTables& attackTables() {
    // The magic tables' storage lives as long as the program; the lookup tables are
    // copied once into the global the inline lookups read.
    static const std::unique_ptr<Tables> tables = [] {
        std::unique_ptr<Tables> built = buildTables();
        // This copies the pointers but not the slots, so `built` has to be kept alive. Threads
        // that call during the build wait until the copy is done.
        detail::attackTableData       = built->tables;
        return built;
    }();
    return detail::attackTableData;
}

std::string squareName(int sq) {
    return std::string{static_cast<char>('a' + fileOf(sq)), static_cast<char>('1' + rankOf(sq))};
}

std::string moveText(Move m) {
    if (m.isNone()) {
        return "0000";
    }
    std::string text = squareName(m.from()) + squareName(m.to());
    if (m.kind() == PromotionMove) {
        // Relies on the piece kinds running Knight, Bishop, Rook, Queen without a gap; a queen
        // gives index 3, "q".
        text += "nbrq"[m.promotion() - Knight];
    }
    return text;
}

}  // namespace korvane::strong_search
