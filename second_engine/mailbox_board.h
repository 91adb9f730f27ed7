#pragma once

#include "second_engine/move.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor::Chess::Engine {

constexpr int LIGHT = 0;
constexpr int DARK  = 1;

constexpr int PAWN   = 0;
constexpr int KNIGHT = 1;
constexpr int BISHOP = 2;
constexpr int ROOK   = 3;
constexpr int QUEEN  = 4;
constexpr int KING   = 5;
constexpr int EMPTY  = 6;

constexpr int SQUARE_NO     = 64;
constexpr int PIECE_TYPE_NO = 12;
constexpr int MAX_PLY       = 32;
constexpr int MAX_MOV       = 1280;

// The deepest ply at which the search still generates moves; a node at this ply is
// scored statically, so `history`, `pv` and `moveIndexList` never run past MAX_PLY.
constexpr int PLY_LIMIT = MAX_PLY - 1;

// Room a ply needs on the shared move stack before it may generate: more than any
// position with at most 16 pieces a side can produce (legal positions stay below 220).
constexpr int PLY_MOVE_ROOM = 320;

// clang-format off
enum Square : int {
    A8, B8, C8, D8, E8, F8, G8, H8,
    A7, B7, C7, D7, E7, F7, G7, H7,
    A6, B6, C6, D6, E6, F6, G6, H6,
    A5, B5, C5, D5, E5, F5, G5, H5,
    A4, B4, C4, D4, E4, F4, G4, H4,
    A3, B3, C3, D3, E3, F3, G3, H3,
    A2, B2, C2, D2, E2, F2, G2, H2,
    A1, B1, C1, D1, E1, F1, G1, H1,
};
// clang-format on

// The board half of the mailbox engine: the position arrays, FEN reading and writing,
// move generation into one shared move stack, make and take-back with an undo record
// per ply, attack and check tests, and the position hash that keys the opening books.
// Squares run 0 = a8 to 63 = h1; rays are walked through a 10x12 frame (`mailbox`) so
// that stepping off the board lands on a -1 entry instead of wrapping around.
class MailboxBoard {
public:
    std::array<int, SQUARE_NO> color{};
    std::array<int, SQUARE_NO> piece{};
    int side   = LIGHT;
    int xside  = DARK;
    int castle = 0;
    int ep     = -1;
    int fifty  = 0;
    int ply    = 0;
    int moves  = 1;
    // One bit per occupied square (bit n = square n), kept in step with `piece` by FEN
    // reading, Make and TakeBack, so that loops visit only the occupied squares, in
    // the same ascending order as a walk over all 64.
    std::uint64_t occupied = 0;
    // The squares of each colour's kings, kept the same way: the check test needs the
    // first of them without walking the board.
    std::array<std::uint64_t, 2> kings{};

    std::array<HistoryMove, MAX_PLY> history{};
    std::array<ValuedMove, MAX_MOV> moveList{};
    std::array<int, MAX_PLY + 1> moveIndexList{};
    std::array<std::array<int, SQUARE_NO>, SQUARE_NO> heuristicHistory{};
    // When set, a pawn reaching the last rank becomes a queen only: the engine then plays
    // for a board that knows no other promotion.
    bool queenPromotionsOnly = false;

    static const std::array<int, 120> mailbox;
    static const std::array<int, 64> mailbox64;
    static const std::array<bool, 6> slide;
    static const std::array<int, 6> offsets;
    static const std::array<std::array<int, 8>, 6> offset;
    static const std::array<int, 64> castleMask;

    MailboxBoard();

    // Sets the position from FEN text. Outside text is never trusted to stay in bounds:
    // placement beyond h1 is ignored, unknown characters are skipped, a missing side
    // keeps the previous side, missing or unreadable counters read as 0 and 1, and an
    // en-passant square is kept only where a capture onto it is possible in principle
    // (the right rank for the side to move, empty, with the enemy pawn in front of it).
    void ParseFEN(std::string_view fen);

    // Why no game could reach the position on the board, or "" when one could: each side
    // has exactly one king, at most 16 pieces and 8 pawns and no more promoted pieces
    // than pawns gone, no pawn stands on the first or last rank, and the side that has
    // just moved is not in check. ParseFEN itself reads any text; a front-end refuses a
    // position with a reason before searching it, since crowded boards make even a
    // shallow search explode.
    std::string unreachableReason() const;

    // Recomputes `occupied` and `kings` from the arrays, for code that edits them directly.
    void refreshOccupancy();

    // The position as FEN text (the full-move number is `moves`).
    std::string ToFEN() const;

    // Appends the moves (or only captures and promotions) of the side to move for the
    // current ply. Generation stops quietly when the shared move stack is full.
    void GeneratePlyMoves();
    void GeneratePlyCaptureMoves();
    void AddPlyMove(int from, int to, int bits);
    void AddPlyPromotionMove(int from, int to, int bits);

    bool Attacks(int square, int bySide) const;
    bool InCheck(int whichSide) const;

    // Makes a move; false, with the position unchanged, when it is illegal.
    bool Make(Move move);
    void TakeBack();

    // The strictly legal moves of the side to move, in the order they are generated. They
    // are generated on the move stack of the current ply and each is made and taken back,
    // so the position is as it was; empty when the stack has no room for another ply.
    // For callers outside the search, which keeps its own loop for speed.
    std::vector<Move> legalMoves();

    int GetHashCode() const;

    // The moves of the current ply on the move stack.
    int plyBegin() const { return moveIndexList[ply]; }
    int plyEnd() const { return moveIndexList[ply + 1]; }
    // True when the current ply may generate moves without overrunning the move stack.
    bool hasMoveRoom() const {
        return ply < PLY_LIMIT && moveIndexList[ply] + PLY_MOVE_ROOM <= MAX_MOV;
    }

private:
    void generate(bool capturesOnly);
    void addPawnMoves(int square, bool capturesOnly);
    void addSliderCaptures(int square, int kind);
    void addMove(int from, int to, int bits, int promote, int score);
};

}  // namespace Vantor::Chess::Engine
