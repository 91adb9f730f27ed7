/*
 * Supplies a fixed table of chess positions and turns an entry into a board ready to search. An
 * entry describes its position in one of two ways, and boardOf chooses by whether the placement
 * text is empty. A move list is replayed from the standard start, so the side to move comes out of
 * the play itself. A placement is decoded into 64 signed piece codes by squaresFromPlacement,
 * after which boardOf sets by hand what the placement cannot tell. Each call builds its own board,
 * so callers share nothing but the constant table.
 */
#pragma once

#include "rules/board.h"
#include "rules/coordinate_move.h"

#include <array>
#include <cassert>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Search positions shared by the search benchmark and the search tests. Openings and
// middlegames are move lists of well-known games and main lines, played from the standard
// start; endgames are textbook placements (a FEN placement field and the side to move), set
// up with both kings marked as moved so that no castling is derived from where the rooks
// happen to stand.
namespace search_positions {

enum class Phase {
    Opening,
    Middlegame,
    Endgame,
};

// An entry fills either moves or placement; with both empty, as in "start", it stands for the
// untouched start position. boardOf reads whiteToMove for placements alone, so changing it on a
// move-list entry does not alter the board.
struct GamePosition {
    std::string_view name;
    Phase phase;
    std::string_view moves;      // coordinate moves from the start ("e2e4 e7e5 ...")
    std::string_view placement;  // FEN placement field, when the position is set up
    bool whiteToMove = true;     // for set-up positions
};

// The size is part of the type: a thirty-first entry fails to compile until the 30 is raised,
// while removing one without lowering it leaves a blank entry at the end, which boardOf turns into
// the start position.
inline constexpr std::array<GamePosition, 30> all{{
    {"start", Phase::Opening, "", "", true},
    {"king pawn", Phase::Opening, "e2e4", "", true},
    {"open game", Phase::Opening, "e2e4 e7e5 g1f3 b8c6", "", true},
    {"open sicilian", Phase::Opening, "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4", "", true},
    {"queen's gambit declined", Phase::Opening, "d2d4 d7d5 c2c4 e7e6", "", true},
    {"king's indian", Phase::Opening, "d2d4 g8f6 c2c4 g7g6 b1c3 f8g7", "", true},
    {"french advance", Phase::Opening, "e2e4 e7e6 d2d4 d7d5 e4e5 c7c5", "", true},
    {"english four knights", Phase::Opening, "c2c4 e7e5 b1c3 g8f6 g1f3 b8c6", "", true},
    {"caro-kann classical", Phase::Opening, "e2e4 c7c6 d2d4 d7d5 b1c3 d5e4 c3e4 c8f5", "", true},
    {"giuoco piano", Phase::Opening, "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 c2c3 g8f6", "", true},

    {"opera game, 9...b5", Phase::Middlegame,
     "e2e4 e7e5 g1f3 d7d6 d2d4 c8g4 d4e5 g4f3 d1f3 d6e5 f1c4 g8f6 f3b3 d8e7 b1c3 c7c6 c1g5 b7b5",
     "", true},
    {"opera game, 12...Rd8", Phase::Middlegame,
     "e2e4 e7e5 g1f3 d7d6 d2d4 c8g4 d4e5 g4f3 d1f3 d6e5 f1c4 g8f6 f3b3 d8e7 b1c3 c7c6 c1g5 b7b5 "
     "c3b5 c6b5 c4b5 b8d7 e1c1 a8d8",
     "", true},
    {"immortal game, 15.Bxf4", Phase::Middlegame,
     "e2e4 e7e5 f2f4 e5f4 f1c4 d8h4 e1f1 b7b5 c4b5 g8f6 g1f3 h4h6 d2d3 f6h5 f3h4 h6g5 h4f5 c7c6 "
     "g2g4 h5f6 h1g1 c6b5 h2h4 g5g6 h4h5 g6g5 d1f3 f6g8 c1f4",
     "", true},
    {"immortal game, 18.Bd6", Phase::Middlegame,
     "e2e4 e7e5 f2f4 e5f4 f1c4 d8h4 e1f1 b7b5 c4b5 g8f6 g1f3 h4h6 d2d3 f6h5 f3h4 h6g5 h4f5 c7c6 "
     "g2g4 h5f6 h1g1 c6b5 h2h4 g5g6 h4h5 g6g5 d1f3 f6g8 c1f4 g5f6 b1c3 f8c5 c3d5 f6b2 f4d6",
     "", true},
    {"ruy lopez closed", Phase::Middlegame,
     "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8 h2h3 c6a5 "
     "b3c2 c7c5 d2d4 d8c7",
     "", true},
    {"najdorf english attack", Phase::Middlegame,
     "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6 c1e3 e7e5 d4b3 c8e6 f2f3 f8e7 d1d2 e8g8 "
     "e1c1 b8d7 g2g4 b7b5",
     "", true},
    {"queen's gambit orthodox", Phase::Middlegame,
     "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6 c1g5 f8e7 e2e3 e8g8 g1f3 b8d7 a1c1 c7c6 f1d3 d5c4 d3c4 f6d5 "
     "g5e7 d8e7 e1g1 d5c3 c1c3 e6e5",
     "", true},
    {"king's indian classical", Phase::Middlegame,
     "d2d4 g8f6 c2c4 g7g6 b1c3 f8g7 e2e4 d7d6 g1f3 e8g8 f1e2 e7e5 e1g1 b8c6 d4d5 c6e7 f3e1 f6d7 "
     "e1d3 f7f5",
     "", true},
    {"evergreen game, 16.Bxd3", Phase::Middlegame,
     "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 b2b4 c5b4 c2c3 b4a5 d2d4 e5d4 e1g1 d4d3 d1b3 d8f6 e4e5 f6g6 "
     "f1e1 g8e7 c1a3 b7b5 b3b5 a8b8 b5a4 a5b6 b1d2 c8b7 d2e4 g6f5 c4d3 f5h5",
     "", false},
    {"evergreen game, 19.Rad1", Phase::Middlegame,
     "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 b2b4 c5b4 c2c3 b4a5 d2d4 e5d4 e1g1 d4d3 d1b3 d8f6 e4e5 f6g6 "
     "f1e1 g8e7 c1a3 b7b5 b3b5 a8b8 b5a4 a5b6 b1d2 c8b7 d2e4 g6f5 c4d3 f5h5 e4f6 g7f6 e5f6 h8g8 "
     "a1d1",
     "", false},

    {"lucena", Phase::Endgame, "", "3K4/3P1k2/8/8/8/8/4r3/5R2", true},
    {"philidor", Phase::Endgame, "", "4k3/8/7r/3KP3/8/8/8/R7", false},
    {"king and pawn opposition", Phase::Endgame, "", "8/8/8/4k3/8/4K3/4P3/8", true},
    {"rook and two pawns each", Phase::Endgame, "", "8/5pk1/6p1/8/8/6P1/r4PK1/3R4", true},
    {"queen against rook", Phase::Endgame, "", "8/8/8/3k4/8/8/2r5/4K2Q", true},
    {"bishop and knight", Phase::Endgame, "", "8/8/8/8/8/2k5/8/K1BN4", true},
    {"pawn race", Phase::Endgame, "", "8/p7/8/8/8/8/7P/k6K", true},
    {"knight against bishop", Phase::Endgame, "", "8/3b1pk1/6p1/8/1p6/1P2N1P1/5PK1/8", true},
    {"queen endgame", Phase::Endgame, "", "6k1/5pp1/7p/8/8/6PP/q4PK1/5Q2", true},
    {"rook endgame, pawns both wings", Phase::Endgame, "", "8/pp3kpp/8/8/8/8/PP3KPP/3R1r2", true},
}};

// Piece codes of a FEN placement field, square 0 = a8; nothing when the text is malformed.
inline std::optional<std::vector<std::int8_t>> squaresFromPlacement(std::string_view placement) {
    std::vector<std::int8_t> squares;
    for (char c : placement) {
        // Ranks run on into one list, so the separator adds no squares; the only length check is
        // the total after the loop.
        if (c == '/') {
            continue;
        }
        if (c >= '1' && c <= '8') {
            // A digit stands for that many empty squares, each stored as 0: "3K4" becomes three
            // zeros, the king's code and four zeros, eight squares in all.
            squares.insert(squares.end(), static_cast<std::size_t>(c - '0'), 0);
            continue;
        }
        // The order of these letters fixes the piece codes, because the code is the index plus
        // one: p 1, r 2, n 3, b 4, q 5, k 6. Reordering them would change the pieces on every
        // set-up board.
        static constexpr std::string_view letters = "prnbqk";
        const std::size_t kind = letters.find(static_cast<char>(std::tolower(c)));
        if (kind == std::string_view::npos) {
            return std::nullopt;
        }
        const auto code = static_cast<std::int8_t>(kind + 1);
        // The sign carries the colour, positive for White: "N" is stored as 3 and "n" as -3.
        squares.push_back(std::isupper(static_cast<unsigned char>(c)) ? code : -code);
    }
    if (squares.size() != 64) {
        return std::nullopt;
    }
    return squares;
}

// The board of a position and the side to move.
inline cgBoard boardOf(const GamePosition& position) {
    if (position.placement.empty()) {
        cgBoard board;
        // The result is set when a move was refused. The assert compiles to nothing under NDEBUG,
        // so run a build with assertions after editing a move list.
        const auto refused = playCoordinateMoves(board, position.moves);
        assert(!refused && "search position: the move list holds a move that is not legal");
        return board;
    }
    cgBoard board(squaresFromPlacement(position.placement), 8, 8, true);
    // Some placements have pieces on home squares: "philidor" has the black king on e8 and a white
    // rook on a1, which could pass for pieces that have not moved. Both sides are marked,
    // whichever is to move.
    board.castling(true).kingMoves  = 1;
    board.castling(false).kingMoves = 1;
    // Set directly, since no moves are played here that would settle whose turn it is.
    board._whiteTurnToMove          = position.whiteToMove;
    return board;
}

}  // namespace search_positions
