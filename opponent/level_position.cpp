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
    if (text.size() == 5 && std::string_view("rnbRNB").find(text[4]) != std::string_view::npos) {
        return "under-promotion " + std::string(text) + ": the board promotes to a queen only";
    }
    std::optional<cgSimpleMove> m = findCoordinateMove(board, text);
    if (!m) {
        return "illegal move " + std::string(text);
    }
    board.move(*m);
    return std::nullopt;
}
