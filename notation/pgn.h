#pragma once

#include "notation/fen.h"
#include "rules/board.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Portable Game Notation (PGN): the export form other chess programs read and write.

// The tags a written game carries. The Seven Tag Roster always; TimeControl and
// Termination only when set; SetUp and FEN when the game did not start from the standard
// position.
struct PgnTags {
    std::string event = "Casual game";
    std::string site  = "Korvane Chess";
    std::string date;  // "2026.12.25"; empty writes "????.??.??"
    std::string round  = "-";
    std::string white  = "?";
    std::string black  = "?";
    std::string result = "*";  // "1-0", "0-1", "1/2-1/2" or "*"
    std::string timeControl;   // "300+0"; empty leaves the tag out
    std::string termination;   // "normal", "time forfeit"; empty leaves the tag out
};

// The game on `board` (its whole history, from where it started) as PGN: the tags, then
// the moves in SAN with move numbers, lines of at most 80 characters, and the result.
// `start` gives the move number and half-move clock of the first position.
std::string writePgn(const cgBoard& board,
                     const PgnTags& tags,
                     int startHalfMoveClock = 0,
                     int startFullMove      = 1);

// Today's date in the form of the Date tag (local time).
std::string pgnDateToday();

// A game read from PGN: its tags in the order given, where it started, and the board with
// every move played on it.
struct PgnGame {
    std::vector<std::pair<std::string, std::string>> tags;
    GameStart start;
    cgBoard board;
    std::string result = "*";

    // The value of a tag, or empty.
    std::string tag(std::string_view name) const;
};

struct PgnReading {
    std::optional<PgnGame> game;
    std::string error;  // what is wrong, with the move number and text of a bad move
};

// The most text readPgn takes; a longer one is refused before it is looked at.
inline constexpr std::size_t MAX_PGN_BYTES = 1 << 20;

// Reads the first game of a PGN text as PGN readers do: tags, then moves with their
// numbers ("12." or "12..."), skipping {comments}, ; comments, (variations), $NAGs and
// annotation marks; CRLF line ends; a missing result reads as "*"; the games after the
// first are ignored. A FEN tag sets the start position. Refused with a message: a text
// with NUL bytes or beyond MAX_PGN_BYTES, a tag that is not closed, an unreadable, illegal
// or ambiguous move (named with its number and text), a promotion to a piece other than a
// queen, a bad FEN tag, a variant other than standard chess, and a text with no game.
PgnReading readPgn(std::string_view text);

// Whether the text looks like a PGN rather than a FEN (it has a tag or a move number).
bool looksLikePgn(std::string_view text);
