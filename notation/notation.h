#pragma once

#include "rules/board.h"
#include "rules/move.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class NotationType : std::uint8_t {
    Algebraic  = 0,
    Coordinate = 1,
};

enum class FormatType : std::uint8_t {
    None = 0,
    PGN  = 1,
};

// A game as the list of its move records, written as text and read back.
//
// The writer gives short algebraic moves (e4, Nbd2, exd5, O-O, e8=Q) with a move number
// before each white move, or coordinate pairs (e2-e4), optionally behind six PGN tag lines.
// An under-promotion is written as a marker token before the move: "=N e8" (see _write).
// The reader takes the algebraic text back: it skips move numbers, {comments} and [tags],
// and resolves every move against the strictly legal moves of a board on which it replays
// the game from the standard start, stopping at the first move it cannot resolve.
class cgNotation {
public:
    // Takes a copy of `fromBoard` and every move of its history, in order.
    explicit cgNotation(const cgBoard& fromBoard);

    void AddMove(const cgSimpleMove& move);

    // The game as text. Algebraic: "1. e4 e5 2. Nf3 " (every move followed by a space);
    // coordinate: "e2-e4 e7-e5 g1-f3 ". With PGN the six tag lines come first. No check
    // marks, annotations or result token. Records that name no square of the board (the
    // null move) are left out.
    std::string writeFullNotation(NotationType type, FormatType formatType) const;

    // The algebraic text with a line break before every move number from 2 to 99, the break
    // standing before the space that precedes the number.
    std::string getLogFriendlyNotation() const;

    // Replaces `moves` by the moves read from `curgame`. Never fails: it stops at the first
    // move it cannot resolve, at a comment or tag that is never closed, or when no space
    // follows the last token, and keeps what it read up to there.
    void Read(std::string_view curgame);

    std::vector<cgSimpleMove> moves;
    cgBoard board;

    // Text of the " [Date " tag; empty means the current local date and time.
    std::string headerDate;

private:
    // The text of the game; `display` writes an under-promotion as "e8=N" rather than in
    // the saved text's form.
    std::string _write(NotationType type, FormatType formatType, bool display) const;
};

// Plays the moves of `notation` onto `board`, in order, each as the board's own strictly
// legal move with the same origin and destination. Stops at the first move that matches
// none, so the board never holds a position the rules cannot reach. Returns the number of
// moves played.
std::size_t LoadGame(cgBoard& board, const cgNotation& notation);
