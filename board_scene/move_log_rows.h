#pragma once

#include "notation/notation.h"

#include <string>
#include <string_view>
#include <vector>

class cgBoard;

namespace korvane::board {

// The move log as the player reads it: one row per full move, "12. Nf3 Qxd4+", in standard
// algebraic notation with "+" and "#" (or "e2-e4 | e7-e5" in coordinates), always written
// from the game on the board so that it follows take-backs and restores. A game begun with
// black to move opens with "1. … e5". The saved game's text is written elsewhere and never
// from these rows. `letters` (five letters for K Q R B N, see scene_kit/piece_letters.h)
// gives the SAN its piece letters; empty keeps the English ones.
class MoveLogRows {
public:
    // One full move of the log: its number ("12."), white's and black's half-moves ("…" for
    // a white move before the game began), and the ply each half-move leads to (0: none).
    struct Row {
        std::string number;
        std::string white;
        std::string black;
        int whitePly = 0;
        int blackPly = 0;
    };
    static std::vector<Row> cells(const cgBoard& board,
                                  ::NotationType type,
                                  int firstMove            = 1,
                                  std::string_view letters = {});
    // `firstMove` numbers the game's first move (a game from a FEN goes on from its move).
    static std::vector<std::string> build(const cgBoard& board,
                                          ::NotationType type,
                                          int firstMove            = 1,
                                          std::string_view letters = {});
    // The rows one per line.
    static std::string text(const cgBoard& board,
                            ::NotationType type,
                            int firstMove            = 1,
                            std::string_view letters = {});
};

}  // namespace korvane::board
