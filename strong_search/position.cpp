/*
 * Keeps a chess position as a square array and matching bitboards, with a stack of states for what
 * a move cannot restore by itself: key, castling rights, en-passant square, clock, captured piece,
 * checkers and pins. fromFen builds the shared tables, fills the board and computes the key in
 * full; makeMove then updates pieces, sums and key step by step and pushes a state, and unmakeMove
 * pops it and puts the pieces back. Move generation is pseudo-legal, so its moves must pass
 * legal() before they are played. updateCheckInfo has to follow each change of board and side,
 * since generation and legal() read its checkers and pins.
 */
#include "strong_search/position.h"

#include "strong_search/evaluation.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace korvane::strong_search {

namespace {

// One number for each feature of a position; a key is the XOR of those that apply, so applying a
// number a second time takes it out again. Castling is indexed by the whole set of four rights.
// The en-passant file is enough, because the side to move fixes the rank.
struct Zobrist {
    std::uint64_t piece[12][64];
    std::uint64_t castling[16];
    std::uint64_t enPassantFile[8];
    std::uint64_t side;
};

// Filled once by buildZobrist(), which Position::fromFen calls before any board exists.
Zobrist zobristData{};

const Zobrist& zobrist() {
    return zobristData;
}

// The static local runs the lambda once, even when several threads arrive together. The starting
// state is fixed, so the same position has the same key in every run.
void buildZobrist() {
    static const bool ready = [] {
        Zobrist built{};
        std::uint64_t state = 0x9E3779B97F4A7C15ull;
        auto next           = [&state] {
            std::uint64_t v = (state += 0x9E3779B97F4A7C15ull);
            v               = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
            v               = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
            return v ^ (v >> 31);
        };
        for (auto& piece : built.piece) {
            for (auto& sq : piece) {
                sq = next();
            }
        }
        for (auto& c : built.castling) {
            c = next();
        }
        for (auto& f : built.enPassantFile) {
            f = next();
        }
        built.side  = next();
        zobristData = built;
        return true;
    }();
    (void)ready;
}

// The castling rights that survive a move touching a square: moving or capturing on a
// king's or rook's start square takes the rights that need it.
constexpr std::array<int, 64> CASTLING_KEPT = [] {
    std::array<int, 64> kept{};
    for (int& k : kept) {
        k = 15;
    }
    // Squares count from a1 = 0 to h8 = 63, so 0, 4 and 7 are White's rook, king and rook.
    // makeMove ANDs the entries of both ends of a move: a rook going from a1 to a8 clears
    // WhiteLong through entry 0 and BlackLong through entry 56.
    kept[0]  = 15 & ~WhiteLong;
    kept[7]  = 15 & ~WhiteShort;
    kept[4]  = 15 & ~(WhiteShort | WhiteLong);
    kept[56] = 15 & ~BlackLong;
    kept[63] = 15 & ~BlackShort;
    kept[60] = 15 & ~(BlackShort | BlackLong);
    return kept;
}();

// The king's value exceeds all the others together, so that a king which starts an exchange on a
// defended square comes out as losing it.
constexpr int SEE_VALUE[6]               = {100, 320, 330, 500, 950, 20000};
// A letter's index is its piece number: 0 to 5 for White, 6 to 11 for Black. fromFen looks the
// letter up and fen() reads it back, so the order must match the piece numbering.
constexpr std::string_view PIECE_LETTERS = "PNBRQKpnbrqk";

// Splits at any run of whitespace, so repeated or leading blanks give no empty field. The parts
// are views into the text, which must outlive them.
std::vector<std::string_view> fields(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        if (i > start) {
            out.push_back(text.substr(start, i - start));
        }
    }
    return out;
}

// The whole field must be digits that fit: an empty text, "12x" and "-1" all give no value. The
// upper limit also keeps the doubling of the move number in fromFen far from overflow.
std::optional<int> smallNumber(std::string_view text) {
    int value       = 0;
    auto [ptr, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc() || ptr != text.data() + text.size() || value < 0 || value > 100000) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Goes through fromFen so that the shared tables exist before the first board is used. The text is
// a fixed valid position, hence the unchecked dereference.
Position::Position() {
    *this = *fromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

// Used by fromFen to get a blank object; the default constructor calls fromFen itself, so using
// that one there would recurse without end.
Position::Position(EmptyTag) {}

// The square must be empty, because a piece already there would stay in its bitboards and in the
// sums. The key is left alone here and in the two methods below: makeMove updates it itself.
void Position::putPiece(int piece, int sq) {
    _board[static_cast<std::size_t>(sq)] = piece;
    _byType[static_cast<std::size_t>(typeOf(piece))] |= bit(sq);
    _byColor[colorOf(piece)] |= bit(sq);
    const PsqTables& t = detail::psqTableData;
    _psqMg += t.mg[piece][sq];
    _psqEg += t.eg[piece][sq];
    _phase += PHASE_WEIGHT[typeOf(piece)];
}

// The square must hold a piece, as the type and colour to take out are read from it before it is
// cleared.
void Position::removePiece(int sq) {
    const int piece                      = _board[static_cast<std::size_t>(sq)];
    _board[static_cast<std::size_t>(sq)] = NO_PIECE;
    _byType[static_cast<std::size_t>(typeOf(piece))] &= ~bit(sq);
    _byColor[colorOf(piece)] &= ~bit(sq);
    const PsqTables& t = detail::psqTableData;
    _psqMg -= t.mg[piece][sq];
    _psqEg -= t.eg[piece][sq];
    _phase -= PHASE_WEIGHT[typeOf(piece)];
}

// The target must be empty: XOR with both bits moves this piece in its own sets but would leave
// another piece's bits standing. That is why makeMove removes a captured piece first. The phase
// does not change, as no material comes or goes.
void Position::movePiece(int from, int to) {
    const int piece                        = _board[static_cast<std::size_t>(from)];
    const Bitboard change                  = bit(from) | bit(to);
    _board[static_cast<std::size_t>(from)] = NO_PIECE;
    _board[static_cast<std::size_t>(to)]   = piece;
    _byType[static_cast<std::size_t>(typeOf(piece))] ^= change;
    _byColor[colorOf(piece)] ^= change;
    const PsqTables& t = detail::psqTableData;
    _psqMg += t.mg[piece][to] - t.mg[piece][from];
    _psqEg += t.eg[piece][to] - t.eg[piece][from];
}

// Looks outward from the target square: a white pawn attacks it exactly from the squares a black
// pawn standing there would attack, hence the crossed colours. The occupancy is a parameter so
// that callers can lift pieces off the slider lines. Pieces absent from it may still be in the
// result, so seeAtLeast masks them out.
Bitboard Position::attackersTo(int sq, Bitboard occupied) const {
    return (pawnAttacks(Black, sq) & pieces(White, Pawn))
           | (pawnAttacks(White, sq) & pieces(Black, Pawn)) | (knightAttacks(sq) & pieces(Knight))
           | (kingAttacks(sq) & pieces(King))
           | (rookAttacks(sq, occupied) & (pieces(Rook) | pieces(Queen)))
           | (bishopAttacks(sq, occupied) & (pieces(Bishop) | pieces(Queen)));
}

// The same lookup for one side, stopping at the first attacker found. Only the slider lines follow
// the given occupancy; the attackers come from the current board.
bool Position::attacked(int sq, Color by, Bitboard occupied) const {
    const Bitboard them = _byColor[by];
    return (pawnAttacks(~by, sq) & pieces(Pawn) & them)
           || (knightAttacks(sq) & pieces(Knight) & them) || (kingAttacks(sq) & pieces(King) & them)
           || (rookAttacks(sq, occupied) & (pieces(Rook) | pieces(Queen)) & them)
           || (bishopAttacks(sq, occupied) & (pieces(Bishop) | pieces(Queen)) & them);
}

// Works for the side to move, so makeMove and makeNullMove call it after they have flipped the
// side and pushed the new state that it writes to.
void Position::updateCheckInfo() {
    State& s               = state();
    const Color us         = _side;
    const int king         = kingSquare(us);
    const Bitboard occ     = pieces();
    s.checkers             = attackersTo(king, occ) & _byColor[~us];
    s.pinned               = 0;
    // Lines from the king over an empty board find each enemy slider that is aimed at it, however
    // many pieces stand between.
    const Bitboard snipers = ((rookAttacks(king, 0) & (pieces(Rook) | pieces(Queen)))
                              | (bishopAttacks(king, 0) & (pieces(Bishop) | pieces(Queen))))
                             & _byColor[~us];
    Bitboard b = snipers;
    while (b) {
        const int sniper       = popLsb(b);
        const Bitboard blocker = between(king, sniper) & occ;
        // Clearing the lowest bit leaves zero when there is exactly one blocker. With a white king
        // on e1, a white bishop on e3 and a black rook on e8, the bishop is the only piece between
        // and is pinned. A lone enemy blocker is masked out.
        if (blocker && !(blocker & (blocker - 1))) {
            s.pinned |= blocker & _byColor[us];
        }
    }
}

// _side is the side that would take. Its pawns are found by looking back from the square with the
// other colour's attacks. Whether the capture would expose the king is left to legal().
bool Position::enPassantPossible(int epSquare) const {
    return (pawnAttacks(~_side, epSquare) & pieces(_side, Pawn)) != 0;
}

// Stops at the first fault and returns nothing, with the cause in reason if one was passed. On
// success reason is not touched.
std::optional<Position> Position::fromFen(std::string_view fen, std::string* reason) {
    auto refuse = [reason](const char* why) -> std::optional<Position> {
        if (reason) {
            *reason = why;
        }
        return std::nullopt;
    };
    // The shared tables are built before the first board, so that the board's hot paths
    // may read them without a guard.
    attackTables();
    psqTables();
    buildZobrist();
    const std::vector<std::string_view> f = fields(fen);
    // The two move counters are accepted only as a pair, so five fields are refused. Fields that
    // are left out keep the values of a new State.
    if (f.size() < 2 || f.size() > 6 || f.size() == 5) {
        return refuse("a FEN has four or six fields");
    }
    Position p{EmptyTag{}};
    p._board.fill(NO_PIECE);
    p._byType.fill(0);
    p._byColor.fill(0);
    p._psqMg = p._psqEg = p._phase = 0;
    p._states.clear();
    // Room for 512 states before the vector has to grow. The first one belongs to the position
    // read here and has no move to take back.
    p._states.reserve(512);
    p._states.emplace_back();
    int rank = 7, file = 0;
    for (char c : f[0]) {
        if (c == '/') {
            // A slash is accepted only after a full rank and while another rank is still to come.
            // In "3p4" the file runs 3, then 4 after the pawn, then 8, which completes the rank.
            if (file != 8 || rank == 0) {
                return refuse("the placement needs eight ranks of eight squares");
            }
            --rank;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8) {
                return refuse("a rank of the placement holds more than eight squares");
            }
        } else {
            const std::size_t piece = PIECE_LETTERS.find(c);
            if (piece == std::string_view::npos) {
                return refuse("the placement holds a letter that is no piece");
            }
            if (file >= 8) {
                return refuse("a rank of the placement holds more than eight squares");
            }
            p.putPiece(static_cast<int>(piece), squareAt(file, rank));
            ++file;
        }
    }
    if (rank != 0 || file != 8) {
        return refuse("the placement needs eight ranks of eight squares");
    }
    if (f[1] != "w" && f[1] != "b") {
        return refuse("the side to move must be w or b");
    }
    p._side = f[1] == "w" ? White : Black;
    for (Color c : {White, Black}) {
        // Must come before the check test below, which asks for the king's square and so relies on
        // there being one.
        if (popCount(p.pieces(c, King)) != 1) {
            return refuse("each side needs exactly one king");
        }
        if (popCount(p.pieces(c)) > 16 || popCount(p.pieces(c, Pawn)) > 8) {
            return refuse("a side has more than sixteen pieces or eight pawns");
        }
    }
    if (p.pieces(Pawn) & (rankMask(0) | rankMask(7))) {
        return refuse("a pawn stands on the first or last rank");
    }
    // Such a position would let the side to move take the king, which no legal move could have led
    // to.
    if (p.attacked(p.kingSquare(~p._side), p._side, p.pieces())) {
        return refuse("the side not to move is in check");
    }
    State& s = p.state();
    if (f.size() >= 3 && f[2] != "-") {
        for (char c : f[2]) {
            const std::size_t at = std::string_view("KQkq").find(c);
            if (at == std::string_view::npos) {
                return refuse("the castling field holds a letter other than KQkq");
            }
            // Bit 0 to bit 3 stand for K, Q, k and q, the order in which fen() writes them. A
            // letter given twice sets the same bit again.
            s.castling |= 1 << at;
        }
    }
    // Rights whose king and rook are not on their start squares cannot be used: dropped.
    const int whitePiece = makePiece(White, Rook), blackPiece = makePiece(Black, Rook);
    if (p.pieceOn(4) != makePiece(White, King)) {
        s.castling &= ~(WhiteShort | WhiteLong);
    }
    if (p.pieceOn(60) != makePiece(Black, King)) {
        s.castling &= ~(BlackShort | BlackLong);
    }
    if (p.pieceOn(7) != whitePiece) {
        s.castling &= ~WhiteShort;
    }
    if (p.pieceOn(0) != whitePiece) {
        s.castling &= ~WhiteLong;
    }
    if (p.pieceOn(63) != blackPiece) {
        s.castling &= ~BlackShort;
    }
    if (p.pieceOn(56) != blackPiece) {
        s.castling &= ~BlackLong;
    }
    if (f.size() >= 4 && f[3] != "-") {
        if (f[3].size() != 2 || f[3][0] < 'a' || f[3][0] > 'h'
            || f[3][1] != (p._side == White ? '6' : '3')) {
            return refuse("the en-passant field must be - or a square on the third or sixth rank");
        }
        // With White to move and e6 given, ep is 44: the black pawn must stand on e5 (36), having
        // come from e7 (52). A well-formed square that fails the test below is dropped without an
        // error.
        const int ep     = squareAt(f[3][0] - 'a', f[3][1] - '1');
        const Color them = ~p._side;
        const int pushed = them == White ? ep + 8 : ep - 8;
        const int origin = them == White ? ep - 8 : ep + 8;
        // Kept only when the double step can have happened and a pawn can take.
        if (p.pieceOn(pushed) == makePiece(them, Pawn) && p.pieceOn(ep) == NO_PIECE
            && p.pieceOn(origin) == NO_PIECE && p.enPassantPossible(ep)) {
            s.enPassant = ep;
        }
    }
    if (f.size() == 6) {
        const std::optional<int> halfmoves = smallNumber(f[4]);
        const std::optional<int> fullmoves = smallNumber(f[5]);
        if (!halfmoves || !fullmoves) {
            return refuse("the move counters must be whole numbers");
        }
        s.rule50   = *halfmoves;
        // Counts half-moves from zero: move 1 with White to move gives 0, and move 3 with Black to
        // move gives 2 * 2 + 1 = 5. A move number of 0 is read as 1.
        p._gamePly = 2 * (std::max(*fullmoves, 1) - 1) + (p._side == Black ? 1 : 0);
    }
    // The key from scratch. makeMove reaches the same key by changes alone, so anything added to
    // the key here has to be added there as well, or equal positions would stop matching.
    const Zobrist& z = zobrist();
    s.key            = 0;
    for (int sq = 0; sq < 64; ++sq) {
        if (p._board[static_cast<std::size_t>(sq)] != NO_PIECE) {
            s.key ^= z.piece[p._board[static_cast<std::size_t>(sq)]][sq];
        }
    }
    s.key ^= z.castling[s.castling];
    if (s.enPassant != 64) {
        s.key ^= z.enPassantFile[fileOf(s.enPassant)];
    }
    if (p._side == Black) {
        s.key ^= z.side;
    }
    // Needs the pieces and the side in place; it fills in the checkers tested next.
    p.updateCheckInfo();
    if (popCount(p.checkers()) > 2) {
        return refuse("the side to move is in check from more than two pieces");
    }
    return p;
}

// Writes what the position kept, which may differ from the text it was read from: castling rights
// without their king or rook and en-passant squares no pawn can take on were dropped.
std::string Position::fen() const {
    std::string text;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int piece = pieceOn(squareAt(file, rank));
            if (piece == NO_PIECE) {
                ++empty;
                continue;
            }
            if (empty) {
                text += static_cast<char>('0' + empty);
                empty = 0;
            }
            text += PIECE_LETTERS[static_cast<std::size_t>(piece)];
        }
        if (empty) {
            text += static_cast<char>('0' + empty);
        }
        if (rank) {
            text += '/';
        }
    }
    text += _side == White ? " w " : " b ";
    const int c = castlingRights();
    if (!c) {
        text += '-';
    }
    for (int i = 0; i < 4; ++i) {
        if (c & (1 << i)) {
            text += "KQkq"[i];
        }
    }
    text += ' ';
    text += enPassantSquare() == 64 ? std::string("-") : squareName(enPassantSquare());
    text += ' ' + std::to_string(halfmoveClock()) + ' ' + std::to_string(fullmoveNumber());
    return text;
}

// Compares the text with moveText() of each legal move, so an illegal move and a misspelled one
// both give no move. The spelling of castling and promotion is therefore the one moveText()
// writes.
std::optional<Move> Position::parseMove(std::string_view text) const {
    if (text.size() < 4 || text.size() > 5) {
        return std::nullopt;
    }
    MoveList list;
    legalMoves(list);
    for (Move m : list) {
        if (moveText(m) == text) {
            return m;
        }
    }
    return std::nullopt;
}

namespace {

// Queen promotions count as noisy and the other three as quiet, even when they capture. Generating
// Noisy and then Quiet, as MovePicker does, thus gives each promotion once.
template <GenerateKind KIND>
void addPromotions(MoveList& list, int from, int to) {
    if (KIND != GenerateKind::Quiet) {
        list.add(Move(from, to, PromotionMove, Queen));
    }
    if (KIND != GenerateKind::Noisy) {
        list.add(Move(from, to, PromotionMove, Knight));
        list.add(Move(from, to, PromotionMove, Rook));
        list.add(Move(from, to, PromotionMove, Bishop));
    }
}

// Shifts the whole set of pawns at once and gets each origin back by subtracting the shift from
// the target square.
template <GenerateKind KIND>
void generatePawnMoves(const Position& p, MoveList& list, Bitboard targets) {
    const Color us         = p.sideToMove();
    const Color them       = ~us;
    const Bitboard pawns   = p.pieces(us, Pawn);
    const Bitboard empty   = ~p.pieces();
    const Bitboard last    = rankMask(us == White ? 7 : 0);
    const Bitboard third   = rankMask(us == White ? 2 : 5);
    const int forward      = us == White ? 8 : -8;
    const Bitboard enemies = p.pieces(them) & targets;

    // Only emptiness is tested here and not targets, since a double step needs its first square
    // free even where that square is no target itself.
    const Bitboard single = pawnPush(us, pawns) & empty;
    // Promotions: pushes and captures onto the last rank.
    Bitboard b = single & last & targets;
    while (b) {
        const int to = popLsb(b);
        addPromotions<KIND>(list, to - forward, to);
    }
    for (int side = 0; side < 2; ++side) {
        // Keeps captures from wrapping round the board: a white pawn on a4 (24) shifted by 7 would
        // land on 31, which is h4.
        const Bitboard fileGuard = side == 0 ? ~fileMask(0) : ~fileMask(7);
        const int shift          = forward + (side == 0 ? -1 : 1);
        Bitboard from            = pawns & fileGuard;
        // For Black the shift is negative, and shifting by a negative count is undefined in C++,
        // so the sign is turned and the shift goes right.
        Bitboard caps            = us == White ? from << shift : from >> -shift;
        caps &= enemies;
        Bitboard promo = caps & last;
        while (promo) {
            const int to = popLsb(promo);
            addPromotions<KIND>(list, to - shift, to);
        }
        if (KIND != GenerateKind::Quiet) {
            Bitboard plain = caps & ~last;
            while (plain) {
                const int to = popLsb(plain);
                list.add(Move(to - shift, to));
            }
        }
    }
    if (KIND != GenerateKind::Noisy) {
        Bitboard pushes  = single & ~last & targets;
        // A single step that lands on the third rank, seen from the mover, started on the pawn's
        // first rank, so no separate test of the origin is needed. The second push checks the
        // square beyond.
        Bitboard doubles = pawnPush(us, single & third) & empty & targets;
        while (pushes) {
            const int to = popLsb(pushes);
            list.add(Move(to - forward, to));
        }
        while (doubles) {
            const int to = popLsb(doubles);
            list.add(Move(to - 2 * forward, to));
        }
    }
    if (KIND != GenerateKind::Quiet && p.enPassantSquare() != 64) {
        // Looking back from the en-passant square with the other side's attacks finds the takers,
        // at most two. The kind is kept in the move because the captured pawn is not on the target
        // square.
        Bitboard takers = pawnAttacks(them, p.enPassantSquare()) & pawns;
        while (takers) {
            list.add(Move(popLsb(takers), p.enPassantSquare(), EnPassantMove));
        }
    }
}

}  // namespace

// Appends to the list and does not clear it; MovePicker relies on this to put quiet moves behind
// noisy ones. The king may be given steps onto attacked squares and pinned pieces may move away,
// which legal() sorts out.
void Position::generate(GenerateKind kind, MoveList& list) const {
    const Color us         = _side;
    const Bitboard occ     = pieces();
    const Bitboard own     = _byColor[us];
    const Bitboard enemy   = _byColor[~us];
    const Bitboard targets = kind == GenerateKind::All     ? ~own
                             : kind == GenerateKind::Noisy ? enemy
                                                           : ~occ;
    // In a double check only the king moves.
    const bool doubleCheck = popCount(checkers()) > 1;
    if (!doubleCheck) {
        // Pawns get all squares as targets because the template argument already divides their
        // moves: a queen promotion by a push is noisy though it lands on an empty square, and the
        // enemy mask would lose it.
        switch (kind) {
        case GenerateKind::All:
            generatePawnMoves<GenerateKind::All>(*this, list, ~Bitboard{0});
            break;
        case GenerateKind::Noisy:
            generatePawnMoves<GenerateKind::Noisy>(*this, list, ~Bitboard{0});
            break;
        case GenerateKind::Quiet:
            generatePawnMoves<GenerateKind::Quiet>(*this, list, ~Bitboard{0});
            break;
        }
        auto add = [&list, targets](Bitboard pieces, auto attacksFrom) {
            while (pieces) {
                const int from   = popLsb(pieces);
                Bitboard attacks = attacksFrom(from) & targets;
                while (attacks) {
                    list.add(Move(from, popLsb(attacks)));
                }
            }
        };
        add(pieces(us, Knight), [](int sq) { return knightAttacks(sq); });
        add(pieces(us, Bishop), [occ](int sq) { return bishopAttacks(sq, occ); });
        add(pieces(us, Rook), [occ](int sq) { return rookAttacks(sq, occ); });
        add(pieces(us, Queen), [occ](int sq) { return queenAttacks(sq, occ); });
    }
    const int king   = kingSquare(us);
    Bitboard attacks = kingAttacks(king) & targets;
    while (attacks) {
        list.add(Move(king, popLsb(attacks)));
    }
    if (kind != GenerateKind::Noisy && !inCheck()) {
        // The rights imply that king and rook still stand on their start squares, as CASTLING_KEPT
        // removes them otherwise. Both squares the king crosses or reaches are tested here, which
        // is why legal() accepts castling at once.
        const int c          = castlingRights();
        const int base       = us == White ? 0 : 56;
        const int shortRight = us == White ? WhiteShort : BlackShort;
        const int longRight  = us == White ? WhiteLong : BlackLong;
        if ((c & shortRight) && !(occ & (bit(base + 5) | bit(base + 6)))
            && !attacked(base + 5, ~us, occ) && !attacked(base + 6, ~us, occ)) {
            list.add(Move(base + 4, base + 6, CastlingMove));
        }
        // The square next to the long-side rook must be empty for the rook to pass, but it may be
        // attacked, since the king does not cross it.
        if ((c & longRight) && !(occ & (bit(base + 1) | bit(base + 2) | bit(base + 3)))
            && !attacked(base + 3, ~us, occ) && !attacked(base + 2, ~us, occ)) {
            list.add(Move(base + 4, base + 2, CastlingMove));
        }
    }
}

// Expects a pseudo-legal move of this position; it only answers whether the mover's own king would
// be left in check.
bool Position::legal(Move m) const {
    const Color us = _side;
    const int from = m.from();
    const int to   = m.to();
    const int king = kingSquare(us);
    if (m.kind() == EnPassantMove) {
        // Two pawns leave their squares at once, which the pins do not cover: with a white king on
        // a5, pawns on b5 and c5 and a black rook on h5, neither pawn is pinned, yet taking opens
        // the rank. So the occupancy after the move is built and the king tested against it.
        const int captured = to + (us == White ? -8 : 8);
        const Bitboard occ = (pieces() ^ bit(from) ^ bit(captured)) | bit(to);
        return !(rookAttacks(king, occ) & (pieces(~us, Rook) | pieces(~us, Queen)))
               && !(bishopAttacks(king, occ) & (pieces(~us, Bishop) | pieces(~us, Queen)))
               && !(knightAttacks(king) & pieces(~us, Knight))
               && !(pawnAttacks(us, king) & pieces(~us, Pawn) & ~bit(captured));
    }
    if (from == king) {
        if (m.kind() == CastlingMove) {
            return true;  // generation checked the king's path
        }
        // The king is lifted off the board first, or it would hide the squares behind it: attacked
        // by a rook on e8, a king on e4 could otherwise seem to escape to e3.
        return !attacked(to, ~us, pieces() ^ bit(from));
    }
    const Bitboard check = checkers();
    if (check) {
        // One checker (a double check leaves only king moves): take it or block it.
        const int checker = lsb(check);
        if (!((between(king, checker) | check) & bit(to))) {
            return false;
        }
    }
    // A pinned piece may still move along the line through its king, up to and including the
    // pinner.
    return !(state().pinned & bit(from)) || (lineThrough(king, from) & bit(to));
}

// Tests moves remembered from other positions, such as the table's move or a killer, without
// generating a list for the normal kind. Each early return drops something the generator would not
// produce here.
bool Position::pseudoLegal(Move m) const {
    if (m.isNone()) {
        return false;
    }
    const int from  = m.from();
    const int to    = m.to();
    const int piece = pieceOn(from);
    if (piece == NO_PIECE || colorOf(piece) != _side || from == to) {
        return false;
    }
    const int target = pieceOn(to);
    if (target != NO_PIECE && colorOf(target) == _side) {
        return false;
    }
    const Color us = _side;
    if (m.kind() == NormalMove && typeOf(piece) == Pawn) {
        if (popCount(checkers()) > 1 || (rankMask(us == White ? 7 : 0) & bit(to))) {
            return false;  // a move to the last rank is a promotion
        }
        const int forward = us == White ? 8 : -8;
        // A diagonal step of the normal kind must take something. Onto an empty square it could
        // only be en passant, which has a kind of its own.
        if (pawnAttacks(us, from) & bit(to)) {
            return target != NO_PIECE;
        }
        if (target != NO_PIECE) {
            return false;
        }
        if (to == from + forward) {
            return true;
        }
        return to == from + 2 * forward && relativeRank(us, from) == 1
               && pieceOn(from + forward) == NO_PIECE;
    }
    if (m.kind() != NormalMove) {
        // Pawn moves and the special kinds are rare here: look them up in the generated list.
        MoveList list;
        generate(GenerateKind::All, list);
        for (Move g : list) {
            if (g == m) {
                return true;
            }
        }
        return false;
    }
    if (popCount(checkers()) > 1 && typeOf(piece) != King) {
        return false;
    }
    return (pieceAttacks(typeOf(piece), from, pieces()) & bit(to)) != 0;
}

// Replaces the contents of the list, where generate() adds to them. The separate list is what lets
// it filter without changing what it reads.
void Position::legalMoves(MoveList& list) const {
    MoveList all;
    generate(GenerateKind::All, all);
    list.size = 0;
    for (Move m : all) {
        if (legal(m)) {
            list.add(m);
        }
    }
}

bool Position::givesCheck(Move m) const {
    // Made on a copy of the occupancy: direct and discovered checks, promotions, castling
    // rook and en passant all follow from where the pieces stand afterwards.
    const Color us      = _side;
    const int enemyKing = kingSquare(~us);
    const int from      = m.from();
    const int to        = m.to();
    int type            = m.kind() == PromotionMove ? m.promotion() : typeOf(pieceOn(from));
    Bitboard occ        = (pieces() ^ bit(from)) | bit(to);
    int pieceSquare     = to;
    // The captured pawn stands behind the target square, and lifting it can open a line to the
    // enemy king.
    if (m.kind() == EnPassantMove) {
        occ ^= bit(to + (us == White ? -8 : 8));
    } else if (m.kind() == CastlingMove) {
        const int base       = us == White ? 0 : 56;
        const bool shortSide = to > from;
        const int rookFrom   = shortSide ? base + 7 : base;
        // In castling the rook is the piece that can give check from its new square, so it takes
        // the place of the king as the piece tested.
        pieceSquare          = shortSide ? base + 5 : base + 3;
        occ                  = (occ ^ bit(rookFrom)) | bit(pieceSquare);
        type                 = Rook;
    }
    if (type == Pawn) {
        if (pawnAttacks(us, to) & bit(enemyKing)) {
            return true;
        }
    } else if (type != King && (pieceAttacks(type, pieceSquare, occ) & bit(enemyKing))) {
        return true;
    }
    // The piece sets still show the mover on its old square, so it is left out. What remains are
    // sliders whose lines the move may have opened.
    const Bitboard ownSliders = _byColor[us] & ~bit(from);
    return (rookAttacks(enemyKing, occ) & (pieces(Rook) | pieces(Queen)) & ownSliders)
           || (bishopAttacks(enemyKing, occ) & (pieces(Bishop) | pieces(Queen)) & ownSliders);
}

// Does the attack lookups once from the enemy king, so that many moves can be tested by a mask: a
// piece landing in the set of its type gives direct check. The king's set is empty, as a king
// cannot give check itself.
Position::CheckSquares Position::checkSquares() const {
    const Color us      = _side;
    const int enemyKing = kingSquare(~us);
    const Bitboard occ  = pieces();
    CheckSquares c;
    c.byType[Pawn]   = pawnAttacks(~us, enemyKing);
    c.byType[Knight] = knightAttacks(enemyKing);
    c.byType[Bishop] = bishopAttacks(enemyKing, occ);
    c.byType[Rook]   = rookAttacks(enemyKing, occ);
    c.byType[Queen]  = c.byType[Bishop] | c.byType[Rook];
    c.byType[King]   = 0;
    c.discoverers    = 0;
    Bitboard snipers = ((rookAttacks(enemyKing, 0) & (pieces(Rook) | pieces(Queen)))
                        | (bishopAttacks(enemyKing, 0) & (pieces(Bishop) | pieces(Queen))))
                       & _byColor[us];
    while (snipers) {
        const Bitboard blocker = between(enemyKing, popLsb(snipers)) & occ;
        // The lone piece between an own slider and the enemy king, if it is of our side, uncovers
        // a check when it leaves that line. Moving along the line uncovers nothing.
        if (blocker && !(blocker & (blocker - 1))) {
            c.discoverers |= blocker & _byColor[us];
        }
    }
    return c;
}

std::uint64_t Position::keyAfter(Move m) const {
    // Moving piece and capture only: castling, promotion and en passant change the key a
    // little more, which only makes the early fetch miss.
    const Zobrist& z = zobrist();
    const int piece  = pieceOn(m.from());
    // Lost castling rights and the old en-passant file are not taken out either, so the result can
    // differ from the key makeMove() stores and serves as a guess only.
    std::uint64_t k  = key() ^ z.side ^ z.piece[piece][m.from()] ^ z.piece[piece][m.to()];
    if (pieceOn(m.to()) != NO_PIECE) {
        k ^= z.piece[pieceOn(m.to())][m.to()];
    }
    return k;
}

// Expects at least a pseudo-legal move. All that unmakeMove needs, the move and the captured
// piece, goes into the new state, so each call must be paired with one unmakeMove in reverse
// order.
void Position::makeMove(Move m) {
    const Zobrist& z  = zobrist();
    const State& prev = state();
    State next;
    // The old rights leave the key here and the new ones enter it near the end; when they are the
    // same, the two XORs cancel.
    next.key      = prev.key ^ z.side ^ z.castling[prev.castling];
    next.castling = prev.castling;
    next.rule50   = prev.rule50 + 1;
    next.move     = m;
    if (prev.enPassant != 64) {
        next.key ^= z.enPassantFile[fileOf(prev.enPassant)];
    }
    const Color us  = _side;
    const int from  = m.from();
    const int to    = m.to();
    const int piece = pieceOn(from);
    if (m.kind() == CastlingMove) {
        const int base       = us == White ? 0 : 56;
        const bool shortSide = to > from;
        const int rookFrom   = shortSide ? base + 7 : base;
        const int rookTo     = shortSide ? base + 5 : base + 3;
        const int rook       = pieceOn(rookFrom);
        movePiece(from, to);
        movePiece(rookFrom, rookTo);
        next.key ^= z.piece[piece][from] ^ z.piece[piece][to] ^ z.piece[rook][rookFrom]
                    ^ z.piece[rook][rookTo];
    } else {
        int capturedSquare = to;
        if (m.kind() == EnPassantMove) {
            capturedSquare = to + (us == White ? -8 : 8);
        }
        const int captured = pieceOn(capturedSquare);
        if (captured != NO_PIECE) {
            // Before movePiece, which needs an empty target. A capture cannot be undone on the
            // board, so it also restarts the clock that isRepetition reads.
            removePiece(capturedSquare);
            next.key ^= z.piece[captured][capturedSquare];
            next.rule50   = 0;
            next.captured = captured;
        }
        movePiece(from, to);
        next.key ^= z.piece[piece][from] ^ z.piece[piece][to];
        if (typeOf(piece) == Pawn) {
            next.rule50 = 0;
            if (m.kind() == PromotionMove) {
                // The pawn was first moved to the last rank and is now exchanged there, so the key
                // loses the pawn on that square again. The sums follow through removePiece and
                // putPiece: a new queen raises the phase by 4.
                const int promoted = makePiece(us, m.promotion());
                removePiece(to);
                putPiece(promoted, to);
                next.key ^= z.piece[piece][to] ^ z.piece[promoted][to];
            } else if ((from ^ to) == 16) {
                // Squares two ranks apart on a pawn's double step differ in one bit: e2 is 12, e4
                // is 28 and 12 ^ 28 = 16, while a single step gives 12 ^ 20 = 24. The square
                // passed over is the mean, 20 or e3.
                const int ep = (from + to) / 2;
                // The square counts only when a pawn can take on it, so that positions that
                // differ in nothing playable share a key.
                if (pawnAttacks(us, ep) & pieces(~us, Pawn)) {
                    next.enPassant = ep;
                    next.key ^= z.enPassantFile[fileOf(ep)];
                }
            }
        }
    }
    // Both ends count: the origin covers a king or rook that moves, the target a rook that is
    // captured at home.
    next.castling &=
        CASTLING_KEPT[static_cast<std::size_t>(from)] & CASTLING_KEPT[static_cast<std::size_t>(to)];
    next.key ^= z.castling[next.castling];
    _side = ~_side;
    ++_gamePly;
    // Growing the vector may move its elements, so prev must not be read after this line.
    _states.push_back(next);
    updateCheckInfo();
}

void Position::unmakeMove() {
    // A copy, because the pop below ends the life of the original. Popping already brings back
    // key, rights, en-passant square, clock, checkers and pins, so only the pieces are left to
    // reverse.
    const State s = state();
    _states.pop_back();
    _side = ~_side;
    --_gamePly;
    const Move m   = s.move;
    const int from = m.from();
    const int to   = m.to();
    if (m.kind() == CastlingMove) {
        const int base       = _side == White ? 0 : 56;
        const bool shortSide = to > from;
        movePiece(to, from);
        movePiece(shortSide ? base + 5 : base + 3, shortSide ? base + 7 : base);
        return;
    }
    // After the flip above _side is the side that made the move. The steps run backwards: the
    // promoted piece becomes a pawn, the pawn goes back, and only then is the captured piece
    // placed on the freed square.
    if (m.kind() == PromotionMove) {
        removePiece(to);
        putPiece(makePiece(_side, Pawn), to);
    }
    movePiece(to, from);
    if (s.captured != NO_PIECE) {
        const int capturedSquare = m.kind() == EnPassantMove ? to + (_side == White ? -8 : 8) : to;
        putPiece(s.captured, capturedSquare);
    }
}

// Passes the turn with the pieces unchanged. It must not be used in check, since the opponent
// could then take the king. The right to take en passant lapses, so its file leaves the key.
void Position::makeNullMove() {
    const Zobrist& z  = zobrist();
    const State& prev = state();
    State next;
    next.key      = prev.key ^ z.side;
    next.castling = prev.castling;
    next.rule50   = prev.rule50 + 1;
    if (prev.enPassant != 64) {
        next.key ^= z.enPassantFile[fileOf(prev.enPassant)];
    }
    _side = ~_side;
    ++_gamePly;
    _states.push_back(next);
    updateCheckInfo();
}

void Position::unmakeNullMove() {
    _states.pop_back();
    _side = ~_side;
    --_gamePly;
}

// Plays out the captures on the target square, each side using its cheapest piece, and stops once
// the answer to "at least threshold?" is settled. A knight taking a pawn guarded by a pawn,
// threshold 0: swap is 100, then 320 - 100 = 220; the guard takes back, 100 - 220 is below 0, and
// the answer is false.
bool Position::seeAtLeast(Move m, int threshold) const {
    if (m.kind() != NormalMove) {
        return threshold <= 0 || m.kind() == EnPassantMove;
    }
    const int from = m.from();
    const int to   = m.to();
    int swap       = (pieceOn(to) == NO_PIECE ? 0 : SEE_VALUE[typeOf(pieceOn(to))]) - threshold;
    if (swap < 0) {
        return false;
    }
    swap = SEE_VALUE[typeOf(pieceOn(from))] - swap;
    // Even if the moving piece is lost for nothing, the threshold is met: a pawn taking a knight
    // gives 100 - 320 = -220, so no replies need counting.
    if (swap <= 0) {
        return true;
    }
    // The mover has left its square, so sliders behind it count from the start. The bit of the
    // target square makes no difference, as attacks from a square do not include it.
    Bitboard occ            = pieces() ^ bit(from) ^ bit(to);
    Color side              = _side;
    Bitboard attackers      = attackersTo(to, occ);
    const Bitboard diagonal = pieces(Bishop) | pieces(Queen);
    const Bitboard straight = pieces(Rook) | pieces(Queen);
    bool result             = true;
    while (true) {
        side = ~side;
        attackers &= occ;
        const Bitboard mine = attackers & _byColor[side];
        if (!mine) {
            break;
        }
        // Pinned pieces may not join while the pinner stays on the board.
        result   = !result;
        // The cheapest attacker goes first, which relies on the types being numbered in order of
        // value. The loop finds one, since mine is not empty.
        int type = Pawn;
        for (; type <= King; ++type) {
            if (mine & pieces(type)) {
                break;
            }
        }
        if (type == King) {
            // The king takes last: it may only if the other side has nothing left.
            return (attackers & _byColor[~side]) ? !result : result;
        }
        swap = SEE_VALUE[type] - swap;
        // The side that has just taken stays ahead even if it now loses that piece, so the result
        // stands. Comparing with result gives an even balance to the side that began, because
        // reaching the threshold exactly is enough.
        if (swap < static_cast<int>(result)) {
            break;
        }
        const Bitboard lowest = mine & pieces(type);
        // Takes one piece of the type off the board: the expression isolates its lowest set bit.
        occ ^= lowest & (~lowest + 1);
        // A piece that left along a line may uncover a slider behind it. Pawns take diagonally, so
        // they open only diagonals; a knight's departure opens no line to the target.
        if (type == Pawn || type == Bishop || type == Queen) {
            attackers |= bishopAttacks(to, occ) & diagonal;
        }
        if (type == Rook || type == Queen) {
            attackers |= rookAttacks(to, occ) & straight;
        }
    }
    return result;
}

bool Position::isRepetition(int pliesFromRoot) const {
    // The index of the current state, which is also the number of plies stored before it. The
    // limit below includes it because a clock read from a FEN can be larger than the history held
    // here.
    const int n = static_cast<int>(_states.size()) - 1;
    // Only the plies since the last capture or pawn move can repeat; past a few hundred the
    // fifty-move rule has long decided the game.
    const int limit       = std::min({state().rule50, n, 400});
    const std::uint64_t k = key();
    int seen              = 0;
    // Steps of two keep the same side to move, and four plies are the shortest way for both sides
    // to move out and back.
    for (int back = 4; back <= limit; back += 2) {
        if (_states[static_cast<std::size_t>(n - back)].key == k) {
            // One earlier occurrence is enough when it lies at or after the root, inside the
            // search itself. Before the root two are needed, which makes the current position the
            // third.
            if (back <= pliesFromRoot || ++seen == 2) {
                return true;
            }
        }
    }
    return false;
}

// Pawns and kings are left out, so the result is zero exactly when the side has nothing else.
int Position::nonPawnMaterial(Color c) const {
    return 320 * popCount(pieces(c, Knight)) + 330 * popCount(pieces(c, Bishop))
           + 500 * popCount(pieces(c, Rook)) + 950 * popCount(pieces(c, Queen));
}

bool Position::insufficientMaterial() const {
    if (pieces(Pawn) | pieces(Rook) | pieces(Queen)) {
        return false;
    }
    const Bitboard minors = pieces(Knight) | pieces(Bishop);
    // Bare kings, or a single knight or bishop on the whole board, cannot give mate.
    if (popCount(minors) <= 1) {
        return true;
    }
    constexpr Bitboard DARK = 0xAA55AA55AA55AA55ull;
    // Bishops that all stand on one square colour cannot mate either, whichever side owns them and
    // however many there are. With a knight beside another minor piece the answer is false, as a
    // mate can still be set up.
    return !pieces(Knight) && ((pieces(Bishop) & DARK) == 0 || (pieces(Bishop) & ~DARK) == 0);
}

// Counts the move sequences of the given length, a check of generation, make and unmake against
// known totals. Each move is taken back before the next, so the position returns as it came.
std::uint64_t perft(Position& position, int depth) {
    MoveList list;
    position.legalMoves(list);
    if (depth <= 1) {
        // At depth 1 the number of legal moves is the answer, which saves making each of them;
        // depth 0 counts the position itself.
        return depth == 1 ? static_cast<std::uint64_t>(list.size) : 1;
    }
    std::uint64_t total = 0;
    for (Move m : list) {
        position.makeMove(m);
        total += perft(position, depth - 1);
        position.unmakeMove();
    }
    return total;
}

}  // namespace korvane::strong_search
