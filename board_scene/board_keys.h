#pragma once
// Every key the board answers to, with what it does: one list, shown in the "Keys" panel
// (in the player's language) and printed by `korvane --help` (in English).

#include <span>
#include <string>

namespace korvane::board {

struct BoardKey {
    const char* keys;    // as printed on the keyboard ("Ctrl+Shift+Z")
    const char* action;  // what it does on the board, short enough for one line of the panel
};

std::span<const BoardKey> boardKeys();

// The list as the help text's lines: keys in a column of `keyWidth` characters, each
// action wrapped to lines of at most `width` characters.
std::string boardKeysHelp(std::size_t keyWidth = 20, std::size_t width = 78);

}  // namespace korvane::board
