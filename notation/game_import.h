#pragma once

#include "notation/pgn.h"

#include <optional>
#include <string>
#include <string_view>

// A game brought in from outside (pasted, or named on the command line): a PGN or a single
// FEN, told apart by their look, checked whole before anything is replaced.
struct ImportedGame {
    PgnGame game;  // a FEN gives a game with no moves and no tags
    bool fromFen = false;
};

struct GameImport {
    std::optional<ImportedGame> imported;
    std::string error;  // a sentence for the player naming what is wrong
};

// Reads `text` as a FEN when it looks like one (looksLikeFen), else as a PGN (a bare move
// list such as "e4 e5 Nf3" reads too). Empty text, binary data and texts beyond
// MAX_PGN_BYTES are refused with a message, as is anything readPgn or readFen refuses; a
// FEN's message names the field and what was found in it.
GameImport importGame(std::string_view text);

// Whether the text's first word is a FEN placement: piece letters and counts of empty
// squares, with at least one '/' between ranks.
bool looksLikeFen(std::string_view text);
