#pragma once

#include "rules/board.h"
#include "rules/move.h"

#include <string>
#include <string_view>
#include <vector>

namespace korvane::match {

// How a position stands for the side to move: play goes on, or the game is over by a rule
// of chess that needs no engine to decide it.
enum class PositionState {
    Playing,
    Checkmate,
    Stalemate,
    ThreefoldRepetition,
    FiftyMoves,
    InsufficientMaterial,
};

// A game's current position under the full rules of chess, kept on the rules core's board
// with every promotion: the arbiter of a match. Every move an engine sends is checked
// against the legal moves here (all four promotions, castling, en passant), its standard
// algebraic text comes from the notation library, and the game ends by mate, stalemate,
// threefold repetition, the fifty-move rule or the game library's bare-material rule.
class GamePosition {
public:
    static constexpr std::string_view START_FEN =
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

    GamePosition();
    // A game from a position given as FEN text, read by the notation library's reader;
    // a text it refuses gives the standard start position, with the reason in fenError().
    explicit GamePosition(std::string_view fen);

    // The legal moves of the side to move, as coordinate text ("e2e4", "e7e8q").
    const std::vector<std::string>& legalMoves() const { return _legal; }

    // Plays a move given as coordinate text (a promotion letter in either case) if it is
    // legal here; false, with the position unchanged, for anything else.
    bool play(std::string_view coordinates);

    // The standard algebraic text ("Nf3", "exd5", "O-O", "e8=Q+", "Qh7#") of a legal move
    // in the current position; empty for a move that is not legal here.
    std::string san(std::string_view coordinates) const;

    PositionState state() const;
    bool whiteToMove() const { return _board.whiteTurnToMove(); }
    bool inCheck() const { return _inCheck; }
    // True when the given side has too little to mate by any series of legal moves
    // (a bare king, or a king with one minor piece): a flag falling against it is a draw.
    bool cannotMate(bool white) const;

    std::string fen() const;
    // The moves played so far, coordinate text, in order.
    const std::vector<std::string>& moves() const { return _moves; }
    int fullMoveNumber() const { return _fullMove; }
    // The board with the game's history, from the position the game started at, and that
    // position's FEN counters: what the game record's PGN is written from.
    const cgBoard& board() const { return _board; }
    int startHalfMoveClock() const { return _startHalfMoves; }
    int startFullMoveNumber() const { return _startFullMove; }
    const std::string& fenError() const { return _fenError; }

private:
    void refresh();
    int legalIndex(std::string_view coordinates) const;
    // The placement, side, castling rights and an en-passant square only where a capture
    // onto it is legal: two positions are the same for repetition when these agree.
    std::string repetitionKey() const;

    cgBoard _board;
    int _startHalfMoves = 0;
    int _startFullMove  = 1;
    int _halfMoves      = 0;  // since the last capture or pawn move
    int _fullMove       = 1;
    bool _inCheck       = false;
    std::string _fenError;
    std::vector<cgSimpleMove> _legalRecords;
    std::vector<std::string> _legal;
    std::vector<std::string> _moves;
    std::vector<std::string> _keys;
};

}  // namespace korvane::match
