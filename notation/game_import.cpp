/*
 * Turns pasted text into a game or into one message for the player. Size, NUL bytes and blank text
 * are ruled out first; then the first word alone decides which reader gets the text, and when that
 * reader refuses it the other is not tried. Both routes end in the same ImportedGame, a position
 * being a game without moves whose board is a duplicate of its start.
 */
#include "notation/game_import.h"

GameImport importGame(std::string_view text) {
    if (text.size() > MAX_PGN_BYTES) {
        // The size is rounded up, so a text one byte over the limit is not reported as being
        // exactly at it.
        return {std::nullopt, "The text is too long to be a game ("
                                  + std::to_string((text.size() + 1023) / 1024) + " KB; at most "
                                  + std::to_string(MAX_PGN_BYTES / 1024) + " KB)."};
    }
    if (text.find('\0') != std::string_view::npos) {
        return {std::nullopt, "This is not a game or a position: it holds binary data."};
    }
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {std::nullopt, "There is no game or position to read: the text is empty."};
    }
    // A FEN starts with its placement: ranks of piece letters and counts joined by '/'.
    // Anything else is read as a game, which also reads a bare list such as "e4 e5 Nf3".
    if (!looksLikeFen(text)) {
        PgnReading r = readPgn(text);
        if (!r.game) {
            // The look of the text only picks the wording here; readPgn has already refused it.
            if (!looksLikePgn(text)) {
                return {std::nullopt,
                        "This is neither a game (PGN) nor a position (FEN): " + r.error};
            }
            return {std::nullopt, r.error};
        }
        return {ImportedGame{std::move(*r.game), false}, {}};
    }
    FenReading f = readFen(text);
    if (!f.start) {
        return {std::nullopt, f.error + "."};  // "FEN <field>: <what was found>."
    }
    PgnGame game{{}, std::move(*f.start), cgBoard(), "*", {}, {}, {}};
    game.board = game.start.board.duplicate();
    return {ImportedGame{std::move(game), true}, {}};
}

bool looksLikeFen(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return false;
    }
    const std::size_t end = text.find_first_of(" \t\r\n", first);
    const std::string_view word =
        text.substr(first, end == std::string_view::npos ? std::string_view::npos : end - first);
    // The result "1/2-1/2" has a '/' too, but its '-' is outside the set, so it is not taken for a
    // placement.
    return word.find('/') != std::string_view::npos
           && word.find_first_not_of("pnbrqkPNBRQK12345678/") == std::string_view::npos;
}
