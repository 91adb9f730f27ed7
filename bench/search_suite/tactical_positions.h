#pragma once

#include <array>
#include <string_view>

// Tactical positions shared by the strong search's tests and its benchmark: mates in one
// to three, material won at once, and won positions where a natural move stalemates. Each
// has the move to find (empty where several moves mate equally), the depth a search must
// need at most, and the mate length (0: no mate, the move wins material). The answers were
// checked with a reference engine at depth 18.
namespace tactical_positions {

struct Tactic {
    std::string_view name;
    std::string_view fen;
    int depth;
    std::string_view best;
    int mateIn;
};

inline constexpr std::array<Tactic, 14> all{{
    {"back-rank mate", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 3, "a1a8", 1},
    {"smothered mate", "6rk/6pp/8/6N1/8/8/8/6K1 w - - 0 1", 3, "g5f7", 1},
    {"scholar's mate", "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", 3,
     "h5f7", 1},
    {"black's back-rank mate", "4r1k1/5ppp/8/8/8/8/1Q3PPP/6K1 b - - 0 1", 3, "e8e1", 1},
    {"two rooks, mate in 2", "7k/8/8/8/8/8/R7/1R4K1 w - - 0 1", 5, "", 2},
    {"the king steps aside, mate in 2", "k7/8/2K5/8/8/8/8/1R6 w - - 0 1", 5, "c6c7", 2},
    {"rook and king, mate in 2", "1k6/8/1K6/8/8/8/8/2R5 w - - 0 1", 5, "", 2},
    {"bishop sacrifice, mate in 3",
     "r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1", 7, "f8c5", 3},
    {"rook and pawn, mate in 3", "5k2/5P2/4K3/8/8/8/8/7R w - - 0 1", 7, "h1h8", 3},
    {"free rook", "4k3/8/8/8/8/8/r7/R3K3 w - - 0 1", 4, "a1a2", 0},
    {"free queen", "6k1/5ppp/8/8/8/2q5/5PPP/2R3K1 w - - 0 1", 4, "c1c3", 0},
    {"knight takes on f7", "r2qkb1r/ppp2ppp/2n5/3np1N1/2B5/8/PPPP1PPP/RNBQK2R w KQkq - 0 6", 8,
     "g5f7", 0},
    {"mate, not the stalemating queen move", "7k/8/5KQ1/8/8/8/8/8 w - - 0 1", 3, "g6g7", 1},
    {"mate, not the stalemate on b6", "k7/p7/P1K5/8/8/8/8/1Q6 w - - 0 1", 3, "b1b7", 1},
}};

}  // namespace tactical_positions
