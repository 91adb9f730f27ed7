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
        return "illegal move " + std::string(text);
    }
    board.move(*m);
    return std::nullopt;
}
