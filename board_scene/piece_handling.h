#pragma once

#include "platform/math.h"
#include "rules/move.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane::board {

class cgChessBoardScript;
class cgChessPieceScript;
class cgSquareScript;

// A move made by two touches: the first on a piece selects it and shows where it may go, the
// next touch that starts on the board names the target, and the game's own legal move
// between the two squares is played (for castling, the king goes to its rook's square). It
// also keeps whether a piece's move animation is under way, which the piece views report.
class PieceHandling {
public:
    explicit PieceHandling(cgChessBoardScript& board) : _board(board) {}

    // What a piece view asks of its board: whether a touch may select a piece now (not
    // while a move is shown, or in a two-player game while the board turns), and the start
    // and end of its move animation.
    bool acceptsPieceTouch() const;
    void pieceMoveStarted();
    void pieceMoveEnded();
    bool moveAnimating() const { return animStart; }
    // Colour the legal targets of a selected piece.
    void setHighlightLegalMoves(bool on) { highlightLegalMoves = on; }
    void setMoveAnimating(bool on) { animStart = on; }

    void _pieceDown(cgChessPieceScript& piece);
    void _pieceUp(cgChessPieceScript& piece);
    cgSquareScript* _findSquareAt(platform::Vec3 position) const;
    cgSquareScript* _getSquare(const std::string& p) const;
    cgChessPieceScript* _getPieceOn(const std::string& p) const;
    // The legal moves of `piece` that touching `target` makes: one, or one for each piece a
    // promoting pawn may become; a king castles by its own target or by its rook's square.
    std::vector<cgSimpleMove> movesTouching(const cgChessPieceScript& piece,
                                            const cgSquareScript& target) const;
    // A modal panel's blocker covers the board.
    bool blockerActive() const;

    // Once a frame while a piece is selected: follows the touch over the board and completes
    // the move on the next touch that starts there.
    void followTouch();
    // Puts the selected piece down, with or without repainting the squares.
    void deselect();
    void forget();

    cgChessPieceScript* selectedPiece() const { return _downPiece; }
    // Where the selected piece may go.
    const std::vector<std::uint8_t>& targets() const { return _selectedTargets; }
    // The selected piece's square, when a piece is selected.
    std::optional<std::uint8_t> selectedSquare() const;

private:
    cgChessBoardScript& _board;
    cgChessPieceScript* _downPiece = nullptr;
    platform::Vec3 point_At;
    std::vector<std::uint8_t> _selectedTargets;
    bool animStart           = false;
    bool highlightLegalMoves = true;
    // Played on the board's own sound source when a moved piece arrives.
    std::string moveSound = "move";
};

}  // namespace korvane::board
