#pragma once

#include "game/game.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

namespace game_test {

// The index of a square by name ("e4"); index 0 is a8, 63 is h1.
inline std::uint8_t square(std::string_view name) {
    return static_cast<std::uint8_t>((8 - (name[1] - '0')) * 8 + (name[0] - 'a'));
}

// Plays coordinate moves ("e2e4 e7e5"), each of which must be legal; a castling move is
// named by the king's squares.
inline void playMoves(korvane::game::Game& game, std::string_view moves) {
    std::istringstream in{std::string(moves)};
    std::string word;
    while (in >> word) {
        const std::uint8_t from = square(word.substr(0, 2));
        const std::uint8_t to   = square(word.substr(2, 2));
        bool played             = false;
        for (const cgSimpleMove& m : game.legalMoves()) {
            if (m.from == from && m.to == to) {
                played = game.play(m).has_value();
                break;
            }
        }
        ASSERT_TRUE(played) << word;
    }
}

// A game from a FEN that must read.
inline korvane::game::Game fromFen(std::string_view fen) {
    FenReading r = readFen(fen);
    EXPECT_TRUE(r.start) << r.error;
    return korvane::game::Game(std::move(*r.start));
}

}  // namespace game_test
