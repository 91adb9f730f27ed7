#pragma once

#include "second_engine/move.h"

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

// A game's current position under the full rules of chess, kept by the second engine's
// mailbox board: the arbiter of a match. Every move an engine sends is checked against
// the legal moves here (all four promotions, castling, en passant), the standard
// algebraic text of each move is written for the game record, and the game ends by mate,
// stalemate, threefold repetition, the fifty-move rule or insufficient material.
class GamePosition {
public:
    static constexpr std::string_view START_FEN =
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

    GamePosition();
    // A game from a position given as FEN text (checked by the mailbox board's reader,
    // which never leaves the board in an unsafe state).
    explicit GamePosition(std::string fen);

    // The legal moves of the side to move, as coordinate text ("e2e4", "e7e8q").
    const std::vector<std::string>& legalMoves() const { return _legal; }

    // Plays a move given as coordinate text if it is legal here; false, with the
    // position unchanged, for anything else (illegal, malformed, empty).
    bool play(std::string_view coordinates);

    // The standard algebraic text ("Nf3", "exd5", "O-O", "e8=Q+", "Qh7#") of a legal move
    // in the current position; empty for a move that is not legal here.
    std::string san(std::string_view coordinates) const;

    PositionState state() const;
    bool whiteToMove() const;
    bool inCheck() const;
    // True when the given side has too little to mate by any series of legal moves
    // (a bare king, or a king with one minor piece): a flag falling against it is a draw.
    bool cannotMate(bool white) const;

    std::string fen() const { return _fen; }
    // The moves played so far, coordinate text, in order.
    const std::vector<std::string>& moves() const { return _moves; }
    int fullMoveNumber() const { return _fullMove; }

private:
    struct LegalMove {
        Vantor::Chess::Engine::Move move;
        std::string text;
        std::string nextFen;
    };

    void refresh();
    // The placement, side, castling rights and an en-passant square only where a capture
    // onto it is legal: two positions are the same for repetition when these agree.
    std::string repetitionKey() const;

    std::string _fen;
    int _fullMove = 1;
    std::vector<LegalMove> _legalMoves;
    std::vector<std::string> _legal;
    std::vector<std::string> _moves;
    std::vector<std::string> _keys;
};

}  // namespace korvane::match
