#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The games of a PGN file with many of them, listed without reading their moves: one pass
// over the text finds where each game starts and ends, reads the tags a list shows and
// counts the main line's moves. A game picked from the list is then read whole with
// readPgn(pgnGameText(text, entry)).

struct PgnListEntry {
    std::size_t offset = 0;  // where the game's text starts in the file
    std::size_t length = 0;  // its length, up to and with its result
    std::string white;       // the tag values, control characters turned into spaces
    std::string black;
    std::string result;  // the Result tag, else the result the moves end with, else "*"
    std::string date;
    std::string event;
    int moves = 0;  // full moves of the main line: (half-moves + 1) / 2
};

struct PgnList {
    std::vector<PgnListEntry> games;
    // Empty, or a sentence for the player about what the list leaves out.
    std::string notice;
};

// The most games a list holds; the games after them are left out with a notice.
inline constexpr std::size_t MAX_LISTED_GAMES = 100000;
// The longest text listPgnGames looks at; a longer one is refused with a notice alone.
inline constexpr std::size_t MAX_PGN_FILE_BYTES = std::size_t{64} << 20;
// A listed tag value is cut to this many bytes (at a character boundary).
inline constexpr std::size_t MAX_LISTED_TAG = 200;

// Lists the games of `text` in file order. Text that holds no game gives an empty list.
// Comments, variations, NAGs and "%" escape lines are stepped over; a tag that is not well
// formed is skipped to the end of its line; a "[" that follows moves starts the next game
// even when the game before it has no result.
PgnList listPgnGames(std::string_view text);

// The indices of the entries whose White or Black contains `name`, ignoring the case of
// ASCII letters; every index when `name` is empty or only spaces.
std::vector<std::size_t> filterPgnList(const PgnList& list, std::string_view name);

// The text of one listed game (empty when the entry does not fit the text).
std::string_view pgnGameText(std::string_view text, const PgnListEntry& entry);
