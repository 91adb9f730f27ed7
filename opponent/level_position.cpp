/*
 * Turns outside text into a board and plays coordinate moves on it, handing back a refusal text
 * instead of throwing when the text does not fit.
 */
#include "opponent/level_position.h"

#include "notation/fen.h"
#include "rules/coordinate_move.h"

cgLevelPosition levelPositionFromFen(std::string_view fen) {
    FenReading reading = readFen(fen);
    if (!reading.start) {
        return cgLevelPosition{std::nullopt, reading.error};
    }
    return cgLevelPosition{std::move(reading.start->board), {}, reading.start->halfMoveClock};
}

std::optional<std::string> playLevelMove(cgBoard& board, std::string_view text) {
    std::optional<cgSimpleMove> m = findCoordinateMove(board, text);
    if (!m) {
        // A word of any length may arrive: the refusal names its start only.
        constexpr std::size_t shown = 24;
        return "illegal move " + std::string(text.substr(0, shown))
               + (text.size() > shown ? "..." : "");
    }
    // A refusal has returned by now, so the caller's board changes only for a move that was found.
    board.move(*m);
    return std::nullopt;
}
