#pragma once

#include "rules/board.h"
#include "rules/move.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Moves written as the origin and destination square names run together ("e2e4"; castling
// as the king's move "e1g1"; a promotion with a trailing letter for the piece the pawn
// becomes, "q", "r", "b" or "n", where a reader takes a missing letter as "q"). The
// developer tools, the UCI sessions and the tests speak it.

// The text of a move of `board`'s side to move, with the piece letter when a pawn reaches
// its last rank.
std::string coordinateText(const cgBoard& board, const cgSimpleMove& move);

// The side to move's strictly legal move that `text` names, or nothing when the text is no
// move of that form or names no legal move. Only a promotion may carry a piece letter
// (lower or upper case); any other suffix is refused. The record says which piece.
std::optional<cgSimpleMove> findCoordinateMove(cgBoard& board, std::string_view text);

// The piece kind a promotion letter names (q, r, b or n in either case), or 0.
std::uint8_t promotionOfLetter(char c);

// Plays the space-separated moves of `line` from the board's position; returns the first
// token that is not a legal move (the board then holds the moves before it), or nothing
// when every move was played.
std::optional<std::string> playCoordinateMoves(cgBoard& board, std::string_view line);
