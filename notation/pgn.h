#pragma once

#include "notation/fen.h"
#include "rules/board.h"

#include <cstdint>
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

// What a game's text says about one move of its main line, beside the move itself.
struct PgnMove {
    cgSimpleMove move;                    // the board's record of the move, as played
    std::vector<std::uint8_t> nags;       // numeric annotation glyphs in order ("!" is 1)
    std::vector<std::string> comments;    // the comments after the move, without braces
    std::vector<std::string> variations;  // each alternative to the move: its movetext,
                                          // without the outer parentheses, nested ones kept
};

// A game read from PGN, as a value a game can hold and write back: its tags in the order
// given, where it started, the board with every main-line move played on it, what the
// text said about each of those moves, and the result.
struct PgnGame {
    std::vector<std::pair<std::string, std::string>> tags;
    GameStart start;
    cgBoard board;
    std::string result = "*";
    std::vector<std::string> leadingComments;  // comments before the first move
    std::vector<PgnMove> moves;                // one per move of board's history, in order
    // Empty, or sentences for the player about what was left out or does not agree (a
    // result the final position contradicts, a variation before the first move, the games
    // after the first of a text holding several).
    std::string notice;

    // The value of a tag, or empty.
    std::string tag(std::string_view name) const;
    // Sets a tag's value, adding it at the end when the game has no such tag.
    void setTag(std::string_view name, std::string value);
};

// The game as PGN export text: the Seven Tag Roster first, in its order (a missing one as
// "?", Result from `result`), then the game's other tags in their order, SetUp and FEN
// added when the start is not the standard one and no FEN tag says it; then the moves of
// `board` in SAN with their numbers, each followed by its NAGs ($n), comments and
// variations, lines of at most 80 characters (a longer word stands alone), and the result.
// The annotations of `moves` go with the board's moves while the two agree move for move;
// the board's moves after the first that differs are written bare.
std::string writePgn(const PgnGame& game);

struct PgnReading {
    std::optional<PgnGame> game;
    std::string error;  // what is wrong, with the move number and text of a bad move
};

// The most text readPgn takes; a longer one is refused before it is looked at.
inline constexpr std::size_t MAX_PGN_BYTES = 1 << 20;

// Reads the first game of a PGN text as PGN readers do: tags, then moves with their
// numbers ("12." or "12..."), CRLF line ends; a missing result reads as "*"; the games
// after the first are ignored (listPgnGames lists them). Kept with the moves: {comments}
// and ; comments, $NAGs and the glyphs !, ?, !!, ??, !?, ?!, and (variations) as their
// text; control characters in comments and tags read as spaces. A FEN tag sets the start
// position. Refused with a message: a text with NUL bytes or beyond MAX_PGN_BYTES, a tag
// that is not of the form [Name "value"] or too long, an unreadable, illegal or ambiguous
// move (named with its number and text), a bad FEN tag, a variant other than standard
// chess, an unclosed comment or variation, and a text with no game.
PgnReading readPgn(std::string_view text);

// Whether the text looks like a PGN rather than a FEN (it has a tag or a move number).
bool looksLikePgn(std::string_view text);
