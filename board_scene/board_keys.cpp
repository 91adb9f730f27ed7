/*
 * Keeps one fixed table of keyboard help that callers can read entry by entry through a span or
 * get as plain text in two columns, keys on the left and word-wrapped actions on the right, in
 * table order.
 */
#include "board_scene/board_keys.h"

#include <array>
#include <string_view>

namespace korvane::board {

namespace {

// The size must match the rows: a larger one would add blank entries to the help, a smaller one
// does not compile.
constexpr std::array<BoardKey, 18> KEYS{{
    {"a-h, K Q R B N, O", "Type a move: e4, Nf3, O-O, e7e8n"},
    {"Enter", "Play the typed move"},
    {"Up / Down", "Show the square cursor"},
    {"Arrow keys", "Move the square cursor"},
    {"Space / Enter", "Lift a piece, put it down"},
    {"Escape / right-click", "Put a lifted piece back, close a box"},
    {"Escape", "Open or close the Game panel"},
    {"Left / Right", "Step through the game's moves"},
    {"Home / End", "The start, the last move"},
    {"Ctrl+Z", "Take back a move"},
    {"Ctrl+Shift+Z / Ctrl+Y", "Play a taken-back move again"},
    {"Shift+F", "Turn the board (one player)"},
    {"Shift+A", "Analyse the position shown"},
    {"Ctrl+C", "Copy the game as PGN and save it"},
    {"Ctrl+V", "Start from a game or FEN copied"},
    {"V", "Castle, where the king can"},
    {"U", "Redraw the pieces"},
    {"F11", "Full screen"},
}};

}  // namespace

std::span<const BoardKey> boardKeys() {
    return KEYS;
}

std::string boardKeysHelp(std::size_t keyWidth, std::size_t width) {
    std::string out;
    // The test keeps the unsigned subtraction from wrapping: widths 24 and 80 leave 54 columns,
    // while 24 and 36 fall back to 40, so rows may then exceed `width`.
    const std::size_t room = width > keyWidth + 12 ? width - keyWidth - 2 : 40;
    for (const BoardKey& key : KEYS) {
        // With `keyWidth` 21, the 21 characters of "Ctrl+Shift+Z / Ctrl+Y" take a row of their
        // own; 22 leaves one blank before the action.
        std::string line = "  " + std::string(key.keys);
        // A key too long for its column has its action on the next line.
        if (line.size() + 1 > keyWidth + 2) {
            out += line + "\n";
            line.clear();
        }
        line.resize(keyWidth + 2, ' ');
        std::string_view words = key.action;
        std::string current;
        while (!words.empty()) {
            const std::size_t space     = words.find(' ');
            const std::string_view word = words.substr(0, space);
            // A word longer than `room` is never split; it overflows on its own row.
            if (!current.empty() && current.size() + 1 + word.size() > room) {
                out += line + current + "\n";
                line = std::string(keyWidth + 2, ' ');
                current.clear();
            }
            current += (current.empty() ? "" : " ") + std::string(word);
            words = space == std::string_view::npos ? std::string_view{} : words.substr(space + 1);
        }
        out += line + current + "\n";
    }
    return out;
}

}  // namespace korvane::board
