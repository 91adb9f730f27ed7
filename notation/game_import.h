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

// Reads `text` as a PGN when it looks like one or has no '/' (a bare move list such as
// "e4 e5 Nf3" reads too), else as a FEN. Empty text, binary data and
// texts beyond MAX_PGN_BYTES are refused with a message, as is anything readPgn or readFen
// refuses.
GameImport importGame(std::string_view text);
