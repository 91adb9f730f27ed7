/*
 * Scores a position statically, in hundredths of a pawn, from the side to move's point of view.
 * Evaluate first gathers bit sets, material and the rearmost pawn of each file, then publishes
 * pawnRank, pieceMat and pawnMat before it adds the terms of each kind of piece. The king terms
 * read those members instead of taking arguments, so the publishing has to come first. Square 0 is
 * a8 and 63 is h1, so the tables read as white sees the board, and black looks them up through
 * flip.
 */
#include "second_engine/chess_engine.h"

#include <algorithm>
#include <bit>

namespace Vantor::Chess::Engine {

namespace {

// XOR with 56 inverts the three row bits and keeps the file: e7 is 12, and 12 ^ 56 gives 52, which
// is e2.
constexpr std::array<int, 64> makeFlip() {
    std::array<int, 64> table{};
    for (int sq = 0; sq < 64; ++sq) {
        table[sq] = sq ^ 56;
    }
    return table;
}

using PawnRanks = std::array<std::array<int, 10>, 2>;

// Pawn terms of a white pawn: doubled, isolated or backward, and passed.
inline int lightPawnTerm(const PawnRanks& rank, int square, int tableValue) {
    // Files count from 1, so f - 1 and f + 1 stay inside the ten entries even on the a and h
    // files. The border entries 0 and 9 keep the "no pawn" value.
    const int f       = square % 8 + 1;
    const int row     = square / 8;
    int r             = tableValue;
    const auto& own   = rank[LIGHT];
    const auto& enemy = rank[DARK];
    // A larger row lies further back for white. With pawns on e4 (row 4) and e2 (row 6) the file
    // holds 6, so only the front pawn on e4 pays the penalty.
    if (own[f] > row) {
        r -= DOUBLED_PAWN_PENALTY;
    }
    // Isolated means no white pawn on either neighbouring file. Otherwise the pawn is backward
    // when the neighbours have all moved ahead of it; an empty neighbour file holds 0 and so
    // counts as ahead.
    if (own[f - 1] == 0 && own[f + 1] == 0) {
        r -= ISOLATED_PAWN_PENALTY;
    } else if (own[f - 1] < row && own[f + 1] < row) {
        r -= BACKWARDS_PAWN_PENALTY;
    }
    // The enemy entry is black's smallest row, so a value of at least row puts all black pawns of
    // that file level with this pawn or behind it. An empty file holds 7 and passes. The bonus
    // grows with the advance: row 3 gives (7 - 3) * 20 = 80.
    if (enemy[f - 1] >= row && enemy[f] >= row && enemy[f + 1] >= row) {
        r += (7 - row) * PASSED_PAWN_BONUS;
    }
    return r;
}

// The same for a black pawn, with the ranks seen from black's side.
inline int darkPawnTerm(const PawnRanks& rank, int square, int tableValue) {
    const int f       = square % 8 + 1;
    const int row     = square / 8;
    int r             = tableValue;
    const auto& own   = rank[DARK];
    const auto& enemy = rank[LIGHT];
    // Black moves toward larger rows, so the comparisons turn round and 7 takes the part that 0
    // plays for white as the mark of a file without own pawns.
    if (own[f] < row) {
        r -= DOUBLED_PAWN_PENALTY;
    }
    if (own[f - 1] == 7 && own[f + 1] == 7) {
        r -= ISOLATED_PAWN_PENALTY;
    } else if (own[f - 1] > row && own[f + 1] > row) {
        r -= BACKWARDS_PAWN_PENALTY;
    }
    // A white file entry is the largest row, or 0 when empty, so this holds when no white pawn
    // stands ahead on the three files. A black pawn on row 4 earns 4 * 20 = 80.
    if (enemy[f - 1] <= row && enemy[f] <= row && enemy[f + 1] <= row) {
        r += row * PASSED_PAWN_BONUS;
    }
    return r;
}

}  // namespace

// Indexed by piece kind from pawn to king. The king counts 0, so it never enters the material sums
// that decide between the two king tables.
const std::array<int, 6> ChessEngine::pieceValue = {100, 300, 300, 500, 900, 0};
const std::array<int, 64> ChessEngine::flip      = makeFlip();

// clang-format off
const std::array<int, 64> ChessEngine::pawnPcSq = {
      0,   0,   0,   0,   0,   0,   0,   0,
      5,  10,  15,  20,  20,  15,  10,   5,
      4,   8,  12,  16,  16,  12,   8,   4,
      3,   6,   9,  12,  12,   9,   6,   3,
      2,   4,   6,   8,   8,   6,   4,   2,
      1,   2,   3, -10, -10,   3,   2,   1,
      0,   0,   0, -40, -40,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0};

const std::array<int, 64> ChessEngine::knightPcSq = {
    -10, -10, -10, -10, -10, -10, -10, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10, -30, -10, -10, -10, -10, -30, -10};

const std::array<int, 64> ChessEngine::bishopPcSq = {
    -10, -10, -10, -10, -10, -10, -10, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10, -10, -20, -10, -10, -20, -10, -10};

const std::array<int, 64> ChessEngine::kingPcSq = {
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -20, -20, -20, -20, -20, -20, -20, -20,
      0,  20,  40, -20,   0, -20,  40,  20};

const std::array<int, 64> ChessEngine::kingEndgamePcSq = {
      0,  10,  20,  30,  30,  20,  10,   0,
     10,  20,  30,  40,  40,  30,  20,  10,
     20,  30,  40,  50,  50,  40,  30,  20,
     30,  40,  50,  60,  60,  50,  40,  30,
     30,  40,  50,  60,  60,  50,  40,  30,
     20,  30,  40,  50,  50,  40,  30,  20,
     10,  20,  30,  40,  40,  30,  20,  10,
      0,  10,  20,  30,  30,  20,  10,   0};
// clang-format on

int ChessEngine::Evaluate() {
    // One walk over the occupied squares sorts them by kind and colour; material and the
    // pawn files follow from those sets, and each kind's terms are then added in a loop
    // of its own instead of branching on every square. The scratch values are worked out
    // in locals (the board arrays would otherwise alias them) and published for the pawn
    // and king terms.
    std::array<std::uint64_t, 6> ofKind{};
    std::uint64_t light          = 0;
    std::array<int, 2> material  = {0, 0};
    std::array<int, 2> pawnCount = {0, 0};
    // Clearing the lowest set bit each time visits just the occupied squares, so occupied has to
    // agree with the piece and color arrays, or an empty square's code would be used as an index.
    for (std::uint64_t bits = occupied; bits != 0; bits &= bits - 1) {
        const int sq   = std::countr_zero(bits);
        const int kind = piece[sq];
        const int c    = color[sq];
        ofKind[kind] |= 1ULL << sq;
        light |= static_cast<std::uint64_t>(c == LIGHT) << sq;
        material[c] += pieceValue[kind];
        pawnCount[c] += kind == PAWN;
    }
    const std::uint64_t dark = occupied & ~light;

    const std::array<int, 2> pawns  = {pawnCount[LIGHT] * pieceValue[PAWN],
                                       pawnCount[DARK] * pieceValue[PAWN]};
    const std::array<int, 2> pieces = {material[LIGHT] - pawns[LIGHT],
                                       material[DARK] - pawns[DARK]};
    // Per file, the row of the rearmost pawn: the largest row for white (highest square),
    // the smallest for black; 0 and 7 when the file has none.
    std::array<std::array<int, 10>, 2> rank{};
    // Black needs 7 as its empty mark because its rearmost pawn is the smallest row; white's 0
    // comes from the zero initialisation.
    rank[DARK].fill(7);
    for (int col = 0; col < 8; ++col) {
        const std::uint64_t file = 0x0101'0101'0101'0101ULL << col;
        if (const std::uint64_t own = ofKind[PAWN] & light & file) {
            // The highest set bit is the rearmost white pawn: for e4 (36) and e2 (52) it is 52,
            // and 52 / 8 gives row 6.
            rank[LIGHT][col + 1] = (63 - std::countl_zero(own)) / 8;
        }
        if (const std::uint64_t own = ofKind[PAWN] & dark & file) {
            rank[DARK][col + 1] = std::countr_zero(own) / 8;
        }
    }
    // EvalLightKing and EvalDarkKing read these members below, so they must hold this position's
    // values before the king terms run.
    pawnRank = rank;
    pieceMat = pieces;
    pawnMat  = pawns;

    std::array<int, 2> score = {pieces[LIGHT] + pawns[LIGHT], pieces[DARK] + pawns[DARK]};
    const auto each          = [](std::uint64_t bits, auto&& term) {
        int sum = 0;
        for (; bits != 0; bits &= bits - 1) {
            sum += term(std::countr_zero(bits));
        }
        return sum;
    };
    score[LIGHT] += each(ofKind[PAWN] & light,
                         [&rank](int sq) { return lightPawnTerm(rank, sq, pawnPcSq[sq]); });
    score[DARK] += each(ofKind[PAWN] & dark,
                        [&rank](int sq) { return darkPawnTerm(rank, sq, pawnPcSq[flip[sq]]); });
    score[LIGHT] += each(ofKind[KNIGHT] & light, [](int sq) { return knightPcSq[sq]; });
    score[DARK] += each(ofKind[KNIGHT] & dark, [](int sq) { return knightPcSq[flip[sq]]; });
    score[LIGHT] += each(ofKind[BISHOP] & light, [](int sq) { return bishopPcSq[sq]; });
    score[DARK] += each(ofKind[BISHOP] & dark, [](int sq) { return bishopPcSq[flip[sq]]; });
    // A file without white pawns earns 10, or 15 when black has none there either. Row 1 is the
    // seventh rank for white, and that bonus is added whatever the state of the file.
    score[LIGHT] += each(ofKind[ROOK] & light, [&rank](int sq) {
        const int f = sq % 8 + 1;
        int r       = 0;
        if (rank[LIGHT][f] == 0) {
            r += rank[DARK][f] == 7 ? ROOK_OPEN_FILE_BONUS : ROOK_SEMI_OPEN_FILE_BONUS;
        }
        return r + (sq / 8 == 1 ? ROOK_ON_SEVENTH_BONUS : 0);
    });
    score[DARK] += each(ofKind[ROOK] & dark, [&rank](int sq) {
        const int f = sq % 8 + 1;
        int r       = 0;
        if (rank[DARK][f] == 7) {
            r += rank[LIGHT][f] == 0 ? ROOK_OPEN_FILE_BONUS : ROOK_SEMI_OPEN_FILE_BONUS;
        }
        return r + (sq / 8 == 6 ? ROOK_ON_SEVENTH_BONUS : 0);
    });
    // The choice depends on the opponent's pieces without pawns: at 1200 or less, such as a queen
    // and a knight, the king is drawn to the centre. Above that it is judged by its shelter.
    score[LIGHT] += each(ofKind[KING] & light, [this, &pieces](int sq) {
        return pieces[DARK] <= 1200 ? kingEndgamePcSq[sq] : EvalLightKing(sq);
    });
    score[DARK] += each(ofKind[KING] & dark, [this, &pieces](int sq) {
        return pieces[LIGHT] <= 1200 ? kingEndgamePcSq[flip[sq]] : EvalDarkKing(sq);
    });
    // The negamax search negates a child's score, so the result has to be relative to the side to
    // move and not to white.
    return score[side] - score[xside];
}

// Uses the pawnRank left by the last Evaluate, so the answer fits the board only if no pawn has
// changed since.
int ChessEngine::EvalLightPawn(int square) {
    return lightPawnTerm(pawnRank, square, pawnPcSq[square]);
}

int ChessEngine::EvalDarkPawn(int square) {
    return darkPawnTerm(pawnRank, square, pawnPcSq[flip[square]]);
}

// King safety from the king's own table value: a king on the wing adds the shelter of
// its three files (the inner one at half weight), a central king loses 10 for each open
// file beside it; the whole fades as the opponent's pieces come off.
namespace {

template <class Shelter>
int kingSafety(
    int square, int tableValue, const PawnRanks& rank, int opponentPieces, Shelter shelter) {
    const int col = square % 8;
    int r         = tableValue;
    if (col < 3) {
        r += shelter(1) + shelter(2) + shelter(3) / 2;
    } else if (col > 4) {
        r += shelter(8) + shelter(7) + shelter(6) / 2;
    } else {
        // With files counted from 1, col to col + 2 are the king's own file and its two
        // neighbours. A file is open only when both colours show their empty mark.
        for (int i = col; i <= col + 2; ++i) {
            if (rank[LIGHT][i] == 0 && rank[DARK][i] == 7) {
                r -= 10;
            }
        }
    }
    // 3100 is the value of a full set of pieces without pawns: a queen, two rooks, two bishops and
    // two knights. Against 1550 a term of -20 shrinks to -10.
    return r * opponentPieces / 3100;
}

}  // namespace

int ChessEngine::EvalLightKing(int square) {
    return kingSafety(square, kingPcSq[square], pawnRank, pieceMat[DARK],
                      [this](int file) { return EvalLightKingPawn(file); });
}

int ChessEngine::EvalDarkKing(int square) {
    return kingSafety(square, kingPcSq[flip[square]], pawnRank, pieceMat[LIGHT],
                      [this](int file) { return EvalDarkKingPawn(file); });
}

// Indexed by the row of the rearmost white pawn: 6 is unmoved and costs nothing, 5 costs 10, and 0
// means no pawn and costs 25. A black pawn on row 5 or 4 adds 10 or 5, and a file without black
// pawns adds 15, so a fully open file gives -40.
int ChessEngine::EvalLightKingPawn(int file) {
    static constexpr int OWN[7] = {-25, -20, -20, -20, -20, -10, 0};
    const int own               = pawnRank[LIGHT][file];
    const int enemy             = pawnRank[DARK][file];
    int r                       = (own >= 0 && own <= 6) ? OWN[own] : -20;
    r += enemy == 7 ? -15 : enemy == 5 ? -10 : enemy == 4 ? -5 : 0;
    return r;
}

// The mirror of the white table: row 1 is black's unmoved pawn, 7 means none, and white pawns
// threaten on rows 2 and 3.
int ChessEngine::EvalDarkKingPawn(int file) {
    static constexpr int OWN[8] = {-20, 0, -10, -20, -20, -20, -20, -25};
    const int own               = pawnRank[DARK][file];
    const int enemy             = pawnRank[LIGHT][file];
    int r                       = (own >= 0 && own <= 7) ? OWN[own] : -20;
    r += enemy == 0 ? -15 : enemy == 2 ? -10 : enemy == 3 ? -5 : 0;
    return r;
}

}  // namespace Vantor::Chess::Engine
