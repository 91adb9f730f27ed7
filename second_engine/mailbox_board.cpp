/*
 * Turns FEN text into a board, lists the moves of the side to move, plays and undoes them, and
 * hashes the result. Generation is pseudo-legal: it appends candidates to a move stack shared by
 * the plies, and Make later rejects those that leave the mover's king attacked. Make stores an
 * undo record at `history[ply]` before it overwrites anything, and TakeBack reads that record to
 * restore the position. The arrays `color` and `piece` hold the position, while `occupied` and
 * `kings` mirror them as bit sets, so a change to one must reach the other before attacks are
 * tested or moves generated.
 */
#include "second_engine/mailbox_board.h"

#include "second_engine/zobrist_keys.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <vector>

namespace Vantor::Chess::Engine {

namespace {

// Two border rows above and below and one border column on each side are enough for the longest
// step, a knight's 21. Square 0 sits at 21 and square 63 at 98, so the extreme indices are 21 - 21
// = 0 and 98 + 21 = 119, both inside the array.
constexpr std::array<int, 120> makeMailbox() {
    std::array<int, 120> box{};
    for (auto& entry : box) {
        entry = -1;
    }
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            box[21 + 10 * row + col] = 8 * row + col;
        }
    }
    return box;
}

constexpr std::array<int, 64> makeMailbox64() {
    std::array<int, 64> box{};
    for (int sq = 0; sq < 64; ++sq) {
        box[sq] = 21 + 10 * (sq / 8) + sq % 8;
    }
    return box;
}

// Each entry holds the castling rights that survive a move touching that square, with 1 and 2 for
// White's king and queen side and 4 and 8 for Black's. H1 keeps 14, which drops bit 1; E8 keeps 3,
// which drops both black rights.
constexpr std::array<int, 64> makeCastleMask() {
    std::array<int, 64> mask{};
    for (auto& entry : mask) {
        entry = 15;
    }
    mask[A8] = 7;
    mask[E8] = 3;
    mask[H8] = 11;
    mask[A1] = 13;
    mask[E1] = 12;
    mask[H1] = 14;
    return mask;
}

constexpr int KNIGHT_STEPS[8]   = {-21, -19, -12, -8, 8, 12, 19, 21};
constexpr int DIAGONAL_STEPS[4] = {-11, -9, 9, 11};
constexpr int STRAIGHT_STEPS[4] = {-10, -1, 1, 10};

// A run of blanks counts as one separator, so no empty field is returned. The views point into
// `text`, which must outlive them.
std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t') {
            ++pos;
        }
        if (pos > start) {
            fields.push_back(text.substr(start, pos - start));
        }
    }
    return fields;
}

int readCounter(std::string_view text, int fallback, int lowest, int highest) {
    int value            = 0;
    const auto* first    = text.data();
    const auto* last     = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole field has to be a number: "12x", an empty field and a value too large for int all
    // give the fallback, whereas a readable number outside the range is clamped, so "-5" becomes
    // `lowest`.
    if (ec != std::errc{} || ptr != last) {
        return fallback;
    }
    return std::clamp(value, lowest, highest);
}

// The squares a slider passes over from each square in each frame step, as bit sets:
// RAYS[step + 11][square]. Steps toward higher squares meet their first piece at the
// lowest set bit, the others at the highest.
struct RayTable {
    std::array<std::array<std::uint64_t, 64>, 23> rays{};
    RayTable() {
        // Local copies of the frame tables keep this constructor independent of the class's static
        // tables, which are defined further down.
        const auto box   = makeMailbox();
        const auto box64 = makeMailbox64();
        // Adding 11 maps steps -11 to 11 onto rows 0 to 22; rows for steps that no slider uses
        // stay zero. The origin square is left out of its own ray, so a piece standing there does
        // not block it.
        for (const int step : {-11, -10, -9, -1, 1, 9, 10, 11}) {
            for (int sq = 0; sq < 64; ++sq) {
                std::uint64_t bits = 0;
                for (int next = box[box64[sq] + step]; next >= 0; next = box[box64[next] + step]) {
                    bits |= 1ULL << next;
                }
                rays[step + 11][sq] = bits;
            }
        }
    }
};

const RayTable RAYS;

}  // namespace

const std::array<int, 120> MailboxBoard::mailbox  = makeMailbox();
const std::array<int, 64> MailboxBoard::mailbox64 = makeMailbox64();
// This table and the next two are indexed by piece kind, PAWN to KING. Pawns have no directions
// here because addPawnMoves handles them, and zeros past the count in `offsets` are padding that
// must not be walked. The order of the directions sets the order of the generated moves.
const std::array<bool, 6> MailboxBoard::slide     = {false, false, true, true, true, false};
const std::array<int, 6> MailboxBoard::offsets    = {0, 8, 4, 4, 8, 8};
const std::array<std::array<int, 8>, 6> MailboxBoard::offset = {{
    {0, 0, 0, 0, 0, 0, 0, 0},
    {-21, -19, -12, -8, 8, 12, 19, 21},
    {-11, -9, 9, 11, 0, 0, 0, 0},
    {-10, -1, 1, 10, 0, 0, 0, 0},
    {-11, -10, -9, -1, 1, 9, 10, 11},
    {-11, -10, -9, -1, 1, 9, 10, 11},
}};
const std::array<int, 64> MailboxBoard::castleMask           = makeCastleMask();

MailboxBoard::MailboxBoard() {
    // Zero would mean a white pawn on each square, since LIGHT and PAWN are both 0, so an empty
    // board has to be filled explicitly.
    color.fill(EMPTY);
    piece.fill(EMPTY);
    for (auto& row : heuristicHistory) {
        row.fill(0);
    }
}

// Fields are read in an order that matters: the en-passant test needs the pieces and the side to
// move, and the bit sets are rebuilt last from the finished arrays. `ply`, the undo records and
// the move stack are left as they were.
void MailboxBoard::ParseFEN(std::string_view fen) {
    color.fill(EMPTY);
    piece.fill(EMPTY);

    std::size_t pos                    = 0;
    int square                         = 0;
    constexpr std::string_view LETTERS = "pnbrqk";
    // The placement ends at the first blank, as every other field does.
    while (pos < fen.size() && fen[pos] != ' ' && fen[pos] != '\t') {
        const char c = fen[pos++];
        if (c >= '1' && c <= '8') {
            square += c - '0';
            continue;
        }
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        // The position of the letter in LETTERS is the piece kind itself, so the string must keep
        // the order of the PAWN to KING constants. A '/' is not found and is skipped, which leaves
        // the running square count alone to decide where a piece lands.
        const auto kind  = LETTERS.find(lower);
        if (kind == std::string_view::npos) {
            continue;
        }
        if (square < SQUARE_NO) {
            color[square] = (c == lower) ? DARK : LIGHT;
            piece[square] = static_cast<int>(kind);
        }
        ++square;
    }

    const auto fields = splitFields(fen.substr(pos));
    const auto field  = [&](std::size_t i) {
        return i < fields.size() ? fields[i] : std::string_view{};
    };
    if (field(0) == "w") {
        side  = LIGHT;
        xside = DARK;
    } else if (field(0) == "b") {
        side  = DARK;
        xside = LIGHT;
    }

    castle = 0;
    for (const char c : field(1)) {
        // Letters add up as bits, so "KQkq" gives 15, while "-" and unknown characters add
        // nothing.
        castle |= c == 'K' ? 1 : c == 'Q' ? 2 : c == 'k' ? 4 : c == 'q' ? 8 : 0;
    }

    ep                 = -1;
    const auto epField = field(2);
    if (epField.size() == 2) {
        const bool named =
            epField[0] >= 'a' && epField[0] <= 'h' && epField[1] >= '1' && epField[1] <= '8';
        if (named) {
            // The constant 351 is 8 * '8' - 'a', or 448 - 97, which turns file and rank characters
            // into a square. For "e3" this gives 101 + 351 - 8 * 51 = 44, the index of E3.
            const int target     = epField[0] + 351 - 8 * epField[1];
            const int pawnSquare = side == LIGHT ? target + 8 : target - 8;
            const bool rightRank =
                side == LIGHT ? (target >= 16 && target < 24) : (target >= 40 && target < 48);
            // The rank test must come first: `pawnSquare` can lie off the board for other ranks,
            // for example -8 for a8 with Black to move, and is then not used as an index.
            if (rightRank && piece[target] == EMPTY && piece[pawnSquare] == PAWN
                && color[pawnSquare] == xside) {
                ep = target;
            }
        }
    }

    fifty = readCounter(field(3), 0, 0, 1000);
    moves = readCounter(field(4), 1, 1, 100000);
    refreshOccupancy();
}

void MailboxBoard::refreshOccupancy() {
    occupied = 0;
    kings    = {0, 0};
    for (int sq = 0; sq < SQUARE_NO; ++sq) {
        if (piece[sq] != EMPTY) {
            occupied |= 1ULL << sq;
        }
        // The colour test guards the index into `kings`, which has just two entries, because code
        // outside the class can write the public arrays.
        if (piece[sq] == KING && (color[sq] == LIGHT || color[sq] == DARK)) {
            kings[color[sq]] |= 1ULL << sq;
        }
    }
}

std::string MailboxBoard::unreachableReason() const {
    constexpr const char* NAMES[2] = {"white", "black"};
    // Pieces a side starts with, by kind: anything beyond them came from a promotion.
    constexpr std::array<int, 5> START_COUNT = {8, 2, 2, 2, 1};
    std::array<std::array<int, 6>, 2> count{};
    for (int sq = 0; sq < SQUARE_NO; ++sq) {
        // Cells whose kind or colour is out of range are skipped, as both values index `count`
        // below.
        if (piece[sq] < PAWN || piece[sq] > KING || (color[sq] != LIGHT && color[sq] != DARK)) {
            continue;
        }
        if (piece[sq] == PAWN && (sq < 8 || sq >= 56)) {
            return std::string("a pawn stands on the first or last rank (")
                   + static_cast<char>('a' + sq % 8) + static_cast<char>('8' - sq / 8) + ")";
        }
        ++count[color[sq]][piece[sq]];
    }
    for (int c = LIGHT; c <= DARK; ++c) {
        const std::string who = NAMES[c];
        const auto& n         = count[c];
        if (n[KING] != 1) {
            return who + " has " + std::to_string(n[KING]) + " kings, not one";
        }
        int pieces = 0;
        for (const int k : n) {
            pieces += k;
        }
        if (pieces > 16) {
            return who + " has " + std::to_string(pieces) + " pieces, more than 16";
        }
        if (n[PAWN] > 8) {
            return who + " has " + std::to_string(n[PAWN]) + " pawns, more than 8";
        }
        // Extra pieces of one kind are not offset by missing ones of another. Three knights and
        // two queens make 1 + 1 = 2 promotions, so with seven pawns left, and only one gone, the
        // position is refused. The pawn count was capped at 8 above, so the number of pawns gone
        // cannot be negative.
        int promoted = 0;
        for (int kind = KNIGHT; kind <= QUEEN; ++kind) {
            promoted += std::max(0, n[kind] - START_COUNT[kind]);
        }
        if (promoted > 8 - n[PAWN]) {
            return who + " has " + std::to_string(promoted) + " promoted pieces but only "
                   + std::to_string(8 - n[PAWN]) + " pawns gone";
        }
    }
    if (side != LIGHT && side != DARK) {
        return "no side to move";
    }
    // Each side has its one king by now, so the check test finds the right one.
    if (InCheck(xside)) {
        return std::string(NAMES[xside]) + " is in check with " + NAMES[side] + " to move";
    }
    return {};
}

std::string MailboxBoard::ToFEN() const {
    constexpr std::string_view LETTERS = "pnbrqk";
    std::string fen;
    for (int row = 0; row < 8; ++row) {
        // Empty squares are counted up and written as one digit before the next piece or at the
        // end of the row, and the count restarts with each row.
        int gap = 0;
        for (int col = 0; col < 8; ++col) {
            const int sq = 8 * row + col;
            if (piece[sq] == EMPTY) {
                ++gap;
                continue;
            }
            if (gap > 0) {
                fen += static_cast<char>('0' + gap);
                gap = 0;
            }
            const char letter = LETTERS[piece[sq]];
            fen += color[sq] == LIGHT ? static_cast<char>(letter - 'a' + 'A') : letter;
        }
        if (gap > 0) {
            fen += static_cast<char>('0' + gap);
        }
        if (row < 7) {
            fen += '/';
        }
    }
    fen += side == LIGHT ? " w " : " b ";
    if (castle == 0) {
        fen += '-';
    }
    if (castle & 1) {
        fen += 'K';
    }
    if (castle & 2) {
        fen += 'Q';
    }
    if (castle & 4) {
        fen += 'k';
    }
    if (castle & 8) {
        fen += 'q';
    }
    fen += ' ';
    if (ep < 0) {
        fen += '-';
    } else {
        // Reverses the reading in ParseFEN: 44 gives 'a' + 4 and '8' - 5, which is "e3".
        fen += static_cast<char>('a' + ep % 8);
        fen += static_cast<char>('8' - ep / 8);
    }
    // Make and TakeBack update `fifty` but not `moves`, so the last number is the one ParseFEN or
    // outside code stored.
    fen += ' ' + std::to_string(fifty) + ' ' + std::to_string(moves);
    return fen;
}

void MailboxBoard::GeneratePlyMoves() {
    generate(false);
}

void MailboxBoard::GeneratePlyCaptureMoves() {
    generate(true);
}

void MailboxBoard::addMove(int from, int to, int bits, int promote, int score) {
    // The end index of this ply is also the start index of the next one. Holding it by reference
    // lets the increment below extend the list in place.
    int& end = moveIndexList[ply + 1];
    if (end >= MAX_MOV) {
        return;
    }
    moveList[end] =
        ValuedMove{Move{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                        static_cast<std::uint8_t>(promote), static_cast<std::uint8_t>(bits)},
                   score};
    ++end;
}

void MailboxBoard::AddPlyMove(int from, int to, int bits) {
    if (bits & MOVE_PAWN) {
        // The last rank is row 0 for White (squares 0 to 7) and row 7 for Black (56 to 63). Such
        // pawn moves, captures included, are expanded into promotions instead of being added as
        // they are.
        const bool lastRank = side == LIGHT ? to < 8 : to > 55;
        if (lastRank) {
            AddPlyPromotionMove(from, to, bits);
            return;
        }
    }
    // Captures prefer the most valuable victim, then the cheapest attacker: pawn takes queen
    // scores 1000040, queen takes pawn 999996. An en-passant capture lands on an empty square and
    // so gets the history score like a quiet move.
    const int score =
        piece[to] != EMPTY ? 1000000 + 10 * piece[to] - piece[from] : heuristicHistory[from][to];
    addMove(from, to, bits, 0, score);
}

void MailboxBoard::AddPlyPromotionMove(int from, int to, int bits) {
    // The score depends on the new piece alone, from 1000010 for a knight to 1000040 for a queen,
    // whether or not the pawn also captures. The promotion flag is needed because Make ignores
    // `promote` without it.
    for (int kind = queenPromotionsOnly ? QUEEN : KNIGHT; kind <= QUEEN; ++kind) {
        addMove(from, to, bits | MOVE_PROMOTION, kind, 1000000 + 10 * kind);
    }
}

void MailboxBoard::addPawnMoves(int square, bool capturesOnly) {
    const int frame   = mailbox64[square];
    // White moves toward lower squares, hence the negative frame step. En-passant captures are not
    // found here, since their target square is empty; `generate` adds them.
    const int forward = side == LIGHT ? -10 : 10;
    // Captures toward file a first, then toward file h, as the ordering expects.
    const int leftCap  = mailbox[frame + forward - 1];
    const int rightCap = mailbox[frame + forward + 1];
    if (leftCap >= 0 && color[leftCap] == xside) {
        AddPlyMove(square, leftCap, MOVE_PAWN | MOVE_CAPTURE);
    }
    if (rightCap >= 0 && color[rightCap] == xside) {
        AddPlyMove(square, rightCap, MOVE_PAWN | MOVE_CAPTURE);
    }
    const int step = mailbox[frame + forward];
    if (step < 0 || color[step] != EMPTY) {
        return;
    }
    const bool promotes = side == LIGHT ? step < 8 : step > 55;
    // A pawn push that promotes changes material, so it stays in the captures-only list while
    // other pushes are dropped.
    if (capturesOnly && !promotes) {
        return;
    }
    AddPlyMove(square, step, MOVE_PAWN);
    const bool homeRank = side == LIGHT ? square >= 48 : square <= 15;
    if (!capturesOnly && homeRank) {
        // Reached only after the single step proved empty, so a double step cannot jump over a
        // piece.
        const int jump = mailbox[mailbox64[step] + forward];
        if (jump >= 0 && color[jump] == EMPTY) {
            AddPlyMove(square, jump, MOVE_PAWN | MOVE_DOUBLE);
        }
    }
}

void MailboxBoard::generate(bool capturesOnly) {
    // Resets this ply's list to empty, starting where the previous ply's list ends. Generating
    // again at the same ply therefore replaces the list, and deeper lists stored after it no
    // longer count.
    moveIndexList[ply + 1] = moveIndexList[ply];
    // `bits & (bits - 1)` clears the lowest set bit, so pieces are visited in ascending square
    // order, from a8 toward h1.
    for (std::uint64_t bits = occupied; bits != 0; bits &= bits - 1) {
        const int sq = std::countr_zero(bits);
        if (color[sq] != side) {
            continue;
        }
        const int kind = piece[sq];
        if (kind == PAWN) {
            addPawnMoves(sq, capturesOnly);
            continue;
        }
        if (capturesOnly && slide[kind]) {
            addSliderCaptures(sq, kind);
            continue;
        }
        for (int j = 0; j < offsets[kind]; ++j) {
            int next = sq;
            // A ray ends at the border, at the first piece met, or after one step for a knight or
            // king. An enemy piece is added as a capture before the ray stops.
            for (;;) {
                next = mailbox[mailbox64[next] + offset[kind][j]];
                if (next < 0) {
                    break;
                }
                if (color[next] != EMPTY) {
                    if (color[next] == xside) {
                        AddPlyMove(sq, next, MOVE_CAPTURE);
                    }
                    break;
                }
                if (!capturesOnly) {
                    AddPlyMove(sq, next, 0);
                }
                if (!slide[kind]) {
                    break;
                }
            }
        }
    }

    // Only the rights are looked at here. Whether the king and rook are at home, the path is empty
    // and the king's squares are unattacked is left to Make, so these entries may still be
    // refused.
    if (!capturesOnly) {
        if (side == LIGHT) {
            if (castle & 1) {
                AddPlyMove(E1, G1, MOVE_CASTLE);
            }
            if (castle & 2) {
                AddPlyMove(E1, C1, MOVE_CASTLE);
            }
        } else {
            if (castle & 4) {
                AddPlyMove(E8, G8, MOVE_CASTLE);
            }
            if (castle & 8) {
                AddPlyMove(E8, C8, MOVE_CASTLE);
            }
        }
    }

    // A white capturer stands one row below the target: for e6 (20) that is d5 (27) or f5 (29).
    // The file tests stop wrapping at the edge, since for a6 (16) the sum 16 + 7 would give 23,
    // which is h6.
    if (ep != -1) {
        const int file = ep % 8;
        if (side == LIGHT) {
            if (file != 0 && ep + 7 < 64 && color[ep + 7] == LIGHT && piece[ep + 7] == PAWN) {
                AddPlyMove(ep + 7, ep, MOVE_CAPTURE | MOVE_EN_PASSANT | MOVE_PAWN);
            }
            if (file != 7 && ep + 9 < 64 && color[ep + 9] == LIGHT && piece[ep + 9] == PAWN) {
                AddPlyMove(ep + 9, ep, MOVE_CAPTURE | MOVE_EN_PASSANT | MOVE_PAWN);
            }
        } else {
            if (file != 0 && ep - 9 >= 0 && color[ep - 9] == DARK && piece[ep - 9] == PAWN) {
                AddPlyMove(ep - 9, ep, MOVE_CAPTURE | MOVE_EN_PASSANT | MOVE_PAWN);
            }
            if (file != 7 && ep - 7 >= 0 && color[ep - 7] == DARK && piece[ep - 7] == PAWN) {
                AddPlyMove(ep - 7, ep, MOVE_CAPTURE | MOVE_EN_PASSANT | MOVE_PAWN);
            }
        }
    }
}

// The captures of a sliding piece, in the order of its directions: on each ray only the
// first piece met can be taken, so it is found from the occupancy at once.
void MailboxBoard::addSliderCaptures(int square, int kind) {
    for (int j = 0; j < offsets[kind]; ++j) {
        const int step               = offset[kind][j];
        const std::uint64_t blockers = RAYS.rays[step + 11][square] & occupied;
        if (blockers == 0) {
            continue;
        }
        // The nearest blocker is the lowest bit on rising rays and the highest on falling ones.
        // For a rook on e4 (36) looking up at pieces on e6 (20) and e7 (12), the highest bit gives
        // 20. An empty set must be skipped before this, as it would give an index off the board.
        const int first = step > 0 ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
        if (color[first] == xside) {
            AddPlyMove(square, first, MOVE_CAPTURE);
        }
    }
}

// Looks outward from the square for each kind of attacker instead of walking every
// piece of `bySide`: the same answer, found in a few steps.
bool MailboxBoard::Attacks(int square, int bySide) const {
    // The square may be empty or hold a piece of either colour, which lets Make test the squares a
    // castling king crosses. A pinned attacker still counts, and en passant is not considered.
    const int frame  = mailbox64[square];
    const auto holds = [&](int sq, int kind) {
        return sq >= 0 && color[sq] == bySide && piece[sq] == kind;
    };
    // A white pawn attacks upward (toward rank 8), so it stands one row below the square.
    const int pawnRow = bySide == LIGHT ? 10 : -10;
    if (holds(mailbox[frame + pawnRow - 1], PAWN) || holds(mailbox[frame + pawnRow + 1], PAWN)) {
        return true;
    }
    for (const int step : KNIGHT_STEPS) {
        if (holds(mailbox[frame + step], KNIGHT)) {
            return true;
        }
    }
    // Along each ray only the first piece met can attack: a slider of the ray's kind or
    // a queen, or a king when it stands next to the square.
    const auto ray = [&](int step, int sliderKind) {
        const std::uint64_t blockers = RAYS.rays[step + 11][square] & occupied;
        if (blockers == 0) {
            return false;
        }
        const int first = step > 0 ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
        if (color[first] != bySide) {
            return false;
        }
        const int kind = piece[first];
        // The rays cover all eight directions, so the adjacency test here finds an attacking king
        // without a separate loop.
        return kind == sliderKind || kind == QUEEN
               || (kind == KING && first == mailbox[frame + step]);
    };
    for (const int step : DIAGONAL_STEPS) {
        if (ray(step, BISHOP)) {
            return true;
        }
    }
    for (const int step : STRAIGHT_STEPS) {
        if (ray(step, ROOK)) {
            return true;
        }
    }
    return false;
}

bool MailboxBoard::InCheck(int whichSide) const {
    const std::uint64_t own = kings[whichSide];
    // A side without a king counts as in check, so Make refuses its moves. With several kings on
    // the board, only the one on the lowest square is tested.
    if (own == 0) {
        return true;
    }
    return Attacks(std::countr_zero(own), whichSide ^ 1);
}

std::vector<Move> MailboxBoard::legalMoves() {
    std::vector<Move> legal;
    if (!hasMoveRoom()) {
        return legal;
    }
    // Replaces whatever list the current ply held, so a caller in the middle of walking that list
    // should not call this.
    GeneratePlyMoves();
    for (int i = plyBegin(); i < plyEnd(); ++i) {
        const Move move = moveList[i].move;
        // Make has already undone the move when it returns false, so TakeBack belongs only to the
        // successful case; an extra call would undo an earlier move.
        if (Make(move)) {
            TakeBack();
            legal.push_back(move);
        }
    }
    return legal;
}

// Expects a move as the generator produced it. Castling is checked in full, but for other moves
// the piece's way of moving is not, and the flags in `bits` decide how en passant, double steps
// and promotions are played.
bool MailboxBoard::Make(Move move) {
    if (ply >= MAX_PLY || move.from >= SQUARE_NO || move.to >= SQUARE_NO) {
        return false;
    }
    const int from = move.from;
    const int to   = move.to;

    if (move.bits & MOVE_CASTLE) {
        // The king and rook must really stand on their home squares: rights read from
        // outside text may claim a castling that the placement does not allow.
        int rookFrom = 0, rookTo = 0;
        // The value -1 marks an unused slot. On the queen side the b-file square must be empty for
        // the rook to pass, but it may be attacked because the king does not cross it.
        std::array<int, 3> mustBeEmpty{-1, -1, -1};
        std::array<int, 2> mustBeSafe{-1, -1};
        switch (to) {
        case G1:
            rookFrom = H1, rookTo = F1, mustBeEmpty = {F1, G1, -1}, mustBeSafe = {F1, G1};
            break;
        case C1:
            rookFrom = A1, rookTo = D1, mustBeEmpty = {B1, C1, D1}, mustBeSafe = {C1, D1};
            break;
        case G8:
            rookFrom = H8, rookTo = F8, mustBeEmpty = {F8, G8, -1}, mustBeSafe = {F8, G8};
            break;
        case C8:
            rookFrom = A8, rookTo = D8, mustBeEmpty = {B8, C8, D8}, mustBeSafe = {C8, D8};
            break;
        default:
            return false;
        }
        const int home = side == LIGHT ? E1 : E8;
        if (from != home || piece[from] != KING || color[from] != side || piece[rookFrom] != ROOK
            || color[rookFrom] != side) {
            return false;
        }
        for (const int sq : mustBeEmpty) {
            if (sq >= 0 && color[sq] != EMPTY) {
                return false;
            }
        }
        if (InCheck(side)) {
            return false;
        }
        for (const int sq : mustBeSafe) {
            if (Attacks(sq, xside)) {
                return false;
            }
        }
        // Only the rook is moved here; the king follows through the common code below. All
        // castling refusals come before this point, so they leave the board untouched.
        color[rookTo]   = side;
        piece[rookTo]   = ROOK;
        color[rookFrom] = EMPTY;
        piece[rookFrom] = EMPTY;
        occupied        = (occupied | 1ULL << rookTo) & ~(1ULL << rookFrom);
    }

    // Must be stored before the fields below change. For en passant the recorded capture is EMPTY,
    // because the victim is not on `to`; TakeBack restores that pawn from the flag.
    history[ply] = HistoryMove{move, piece[to], castle, ep, fifty};
    ++ply;
    // Pseudo-legal play can capture a king, so its bit has to go too. Both king updates read
    // `piece` and must run before the arrays are overwritten.
    if (piece[to] == KING) {
        kings[xside] &= ~(1ULL << to);
    }
    if (piece[from] == KING) {
        kings[side] ^= (1ULL << from) | (1ULL << to);
    }
    // Both squares count: leaving a home square loses the right, and so does a capture on one.
    // When a rook on h8 takes h1 with all rights present, 15 & 11 & 14 leaves 10, the two
    // queen-side rights.
    castle &= castleMask[from] & castleMask[to];
    if (move.bits & MOVE_DOUBLE) {
        // Stores the square jumped over: after e2e4 `to` is 36 and `ep` becomes 44, e3. It is set
        // even when no enemy pawn can capture there.
        ep = side == LIGHT ? to + 8 : to - 8;
    } else {
        ep = -1;
    }
    fifty = (move.bits & (MOVE_CAPTURE | MOVE_PAWN)) ? 0 : fifty + 1;

    color[to]   = side;
    piece[to]   = (move.bits & MOVE_PROMOTION) ? move.promote : piece[from];
    color[from] = EMPTY;
    piece[from] = EMPTY;
    occupied    = (occupied | 1ULL << to) & ~(1ULL << from);
    if (move.bits & MOVE_EN_PASSANT) {
        // The captured pawn stands behind the target square as the mover sees it: a white capture
        // onto d6 (19) removes the pawn on d5 (27).
        const int victim = side == LIGHT ? to + 8 : to - 8;
        color[victim]    = EMPTY;
        piece[victim]    = EMPTY;
        occupied &= ~(1ULL << victim);
    }

    // The sides are swapped before the test, so `xside` is now the player who just moved. TakeBack
    // expects this swapped state and swaps back first.
    std::swap(side, xside);
    if (InCheck(xside)) {
        TakeBack();
        return false;
    }
    return true;
}

void MailboxBoard::TakeBack() {
    if (ply <= 0) {
        return;
    }
    // Once swapped back, `side` is again the player who made the move, and the rest of the
    // function relies on that.
    std::swap(side, xside);
    --ply;
    const HistoryMove& undo = history[ply];
    const Move move         = undo.move;
    castle                  = undo.castle;
    ep                      = undo.ep;
    fifty                   = undo.fifty;

    // Has to read `piece[move.to]` before that square is restored. The exclusive-or flips both
    // bits and so moves the king back.
    if (piece[move.to] == KING) {
        kings[side] ^= (1ULL << move.from) | (1ULL << move.to);
    }
    if (undo.capture == KING) {
        kings[xside] |= 1ULL << move.to;
    }
    color[move.from] = side;
    // A promoted piece goes back to being a pawn; otherwise the kind is taken from the target
    // square, which therefore must not be cleared until afterwards.
    piece[move.from] = (move.bits & MOVE_PROMOTION) ? PAWN : piece[move.to];
    occupied |= 1ULL << move.from;
    if (undo.capture == EMPTY) {
        color[move.to] = EMPTY;
        piece[move.to] = EMPTY;
        occupied &= ~(1ULL << move.to);
    } else {
        color[move.to] = xside;
        piece[move.to] = undo.capture;
    }
    if (move.bits & MOVE_CASTLE) {
        int rookFrom = 0, rookTo = 0;
        switch (move.to) {
        case G1:
            rookFrom = F1, rookTo = H1;
            break;
        case C1:
            rookFrom = D1, rookTo = A1;
            break;
        case G8:
            rookFrom = F8, rookTo = H8;
            break;
        default:
            rookFrom = D8, rookTo = A8;
            break;
        }
        color[rookTo]   = side;
        piece[rookTo]   = ROOK;
        color[rookFrom] = EMPTY;
        piece[rookFrom] = EMPTY;
        occupied        = (occupied | 1ULL << rookTo) & ~(1ULL << rookFrom);
    }
    // The target square was emptied above because the record holds no capture, so the victim is
    // put back on its own square here.
    if (move.bits & MOVE_EN_PASSANT) {
        const int victim = side == LIGHT ? move.to + 8 : move.to - 8;
        color[victim]    = xside;
        piece[victim]    = PAWN;
        occupied |= 1ULL << victim;
    }
}

// Computed from scratch on each call, from pieces, side to move, castling rights and en-passant
// file. The counters `fifty` and `moves` are left out, so positions differing only in those share
// a code.
int MailboxBoard::GetHashCode() const {
    std::uint64_t h = 0;
    // Keys are laid out by colour, kind and square: a black knight on b8 uses (1 * 6 + 1) * 64 + 1
    // = 449.
    for (std::uint64_t bits = occupied; bits != 0; bits &= bits - 1) {
        const int sq = std::countr_zero(bits);
        { h ^= static_cast<std::uint64_t>(zobristKeys[(color[sq] * 6 + piece[sq]) * 64 + sq]); }
    }
    if (side == LIGHT) {
        h ^= static_cast<std::uint64_t>(zobristKeys[ZOBRIST_SIDE]);
    }
    for (int bit = 0; bit < 4; ++bit) {
        if (castle & (1 << bit)) {
            h ^= static_cast<std::uint64_t>(zobristKeys[ZOBRIST_CASTLE + bit]);
        }
    }
    if (ep >= 40 && ep < 48) {
        h ^= static_cast<std::uint64_t>(zobristKeys[ZOBRIST_EP_RANK3 + ep % 8]);
    } else if (ep >= 16 && ep < 24) {
        h ^= static_cast<std::uint64_t>(zobristKeys[ZOBRIST_EP_RANK6 + ep % 8]);
    }
    // Folds the 64-bit value to 32 bits by combining its halves, so the result may be negative and
    // different positions can share a code.
    const auto folded = static_cast<std::uint32_t>((h >> 32) ^ (h & 0xFFFF'FFFFULL));
    return static_cast<int>(folded);
}

}  // namespace Vantor::Chess::Engine
