#pragma once

#include "strong_search/bitboard.h"
#include "strong_search/types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The strong search's board: bitboards per kind and colour plus a piece per square, the
// castling rights, the en-passant square, the fifty-move counter and the position keys of
// the game so far (for repetitions). Moves are made and taken back on a stack of states, so
// the search allocates nothing per node. Standard chess only: castling is the king's
// two-square move from e1/e8 with the rook from its corner.
namespace korvane::strong_search {

enum CastlingRight : int {
    WhiteShort = 1,
    WhiteLong  = 2,
    BlackShort = 4,
    BlackLong  = 8,
};

// A list of moves with one ordering score each, on the stack. The arrays are left
// unset until written (only the first `size` entries are ever read): clearing 1.5 kB at
// every node of the search costs more than generating its moves.
struct MoveList {
    static constexpr int CAPACITY = 256;
    MoveList() {}
    union {
        Move moves[CAPACITY];
    };
    int scores[CAPACITY];
    int size = 0;
    void add(Move m) { moves[size++] = m; }
    Move* begin() { return moves; }
    Move* end() { return moves + size; }
};

enum class GenerateKind {
    All,
    Noisy,  // captures, en passant and promotions to a queen
    Quiet,  // everything else, under-promotions included
};

class Position {
public:
    // The standard start position.
    Position();

    // Reads a FEN: placement, side, castling, en passant, and optionally the two clocks.
    // Refuses, with a reason, text that is not a FEN and positions no game can reach: a
    // side without exactly one king, a pawn on the first or last rank, more than sixteen
    // pieces or eight pawns a side, the side not to move in check. Castling rights without
    // their king and rook on the start squares are dropped, an en-passant square no pawn
    // can take on is ignored (neither changes what can be played).
    static std::optional<Position> fromFen(std::string_view fen, std::string* reason = nullptr);
    std::string fen() const;

    // The legal move the text names ("e2e4", "e7e8n", castling as "e1g1"), if any.
    std::optional<Move> parseMove(std::string_view text) const;

    // --- queries --------------------------------------------------------------------
    Color sideToMove() const { return _side; }
    int pieceOn(int sq) const { return _board[static_cast<std::size_t>(sq)]; }
    Bitboard pieces() const { return _byColor[White] | _byColor[Black]; }
    Bitboard pieces(Color c) const { return _byColor[c]; }
    Bitboard pieces(int type) const { return _byType[static_cast<std::size_t>(type)]; }
    Bitboard pieces(Color c, int type) const {
        return _byColor[c] & _byType[static_cast<std::size_t>(type)];
    }
    // Every board has both kings (fromFen refuses one without): the mask only tells the
    // compiler that the square is one of the 64.
    int kingSquare(Color c) const { return lsb(pieces(c, King)) & 63; }
    int castlingRights() const { return state().castling; }
    int enPassantSquare() const { return state().enPassant; }  // 64 when none
    int halfmoveClock() const { return state().rule50; }
    int fullmoveNumber() const { return 1 + _gamePly / 2; }
    std::uint64_t key() const { return state().key; }
    // The key after a move, without making it, for fetching the table's slots early.
    std::uint64_t keyAfter(Move m) const;
    Bitboard checkers() const { return state().checkers; }
    bool inCheck() const { return state().checkers != 0; }
    int capturedPiece() const { return state().captured; }
    Move lastMove() const { return state().move; }

    Bitboard attackersTo(int sq, Bitboard occupied) const;
    bool attacked(int sq, Color by, Bitboard occupied) const;

    // --- moves ----------------------------------------------------------------------
    // Pseudo-legal moves: every move but those that leave the own king attacked.
    void generate(GenerateKind kind, MoveList& list) const;
    // Whether a pseudo-legal move keeps the own king safe.
    bool legal(Move m) const;
    // Whether any move (for example one from the hash table) is pseudo-legal here.
    bool pseudoLegal(Move m) const;
    void legalMoves(MoveList& list) const;
    bool isCapture(Move m) const {
        return m.kind() == EnPassantMove
               || (m.kind() != CastlingMove
                   && _board[static_cast<std::size_t>(m.to())] != NO_PIECE);
    }
    bool givesCheck(Move m) const;
    // What answers "does this move check?" for every move of one position at once: the
    // squares from which each kind of piece attacks the enemy king, and the own pieces
    // whose leaving their line uncovers an attack on it.
    struct CheckSquares {
        Bitboard byType[6];
        Bitboard discoverers;
    };
    CheckSquares checkSquares() const;
    bool givesCheck(Move m, const CheckSquares& squares) const {
        if (m.kind() != NormalMove) {
            return givesCheck(m);
        }
        const int from = m.from();
        return (squares.byType[typeOf(pieceOn(from))] & bit(m.to()))
               || ((squares.discoverers & bit(from))
                   && !(lineThrough(kingSquare(~_side), from) & bit(m.to())));
    }

    void makeMove(Move m);
    void unmakeMove();
    void makeNullMove();
    void unmakeNullMove();

    // Static exchange: whether the exchange that the move starts on its target square
    // gains at least `threshold` centipawns for the mover.
    bool seeAtLeast(Move m, int threshold) const;

    // --- draws ----------------------------------------------------------------------
    // The position repeats one of the game or the search: with `pliesFromRoot` plies
    // searched, a repetition inside the search counts at once, one before it must be a
    // third occurrence.
    bool isRepetition(int pliesFromRoot) const;
    // Neither side can mate with what it has: kings alone, or one minor piece, or bishops
    // all on squares of one colour.
    bool insufficientMaterial() const;
    int nonPawnMaterial(Color c) const;

    // The incremental piece-square sums (material included), white's point of view.
    int psqMiddlegame() const { return _psqMg; }
    int psqEndgame() const { return _psqEg; }
    int phase() const { return _phase; }  // 0 (bare kings and pawns) .. 24 (all pieces)

private:
    struct EmptyTag {};
    explicit Position(EmptyTag);

    struct State {
        std::uint64_t key = 0;
        Bitboard checkers = 0;
        Bitboard pinned   = 0;  // side to move's pieces pinned to its king
        Move move;              // the move that led here
        int castling  = 0;
        int enPassant = 64;
        int rule50    = 0;
        int captured  = NO_PIECE;
    };
    const State& state() const { return _states.back(); }
    State& state() { return _states.back(); }

    void putPiece(int piece, int sq);
    void removePiece(int sq);
    void movePiece(int from, int to);
    void updateCheckInfo();
    bool enPassantPossible(int epSquare) const;

    std::array<int, 64> _board{};
    std::array<Bitboard, 6> _byType{};
    std::array<Bitboard, 2> _byColor{};
    Color _side  = White;
    int _gamePly = 0;
    int _psqMg   = 0;
    int _psqEg   = 0;
    int _phase   = 0;
    std::vector<State> _states;
};

// Leaves of the legal move tree to the given depth.
std::uint64_t perft(Position& position, int depth);

}  // namespace korvane::strong_search
