/*
 * Holds sample games that the notation tests and the import fuzz test share. The notation tests
 * play the coordinates on a fresh board, compare the written text with the algebraic form and read
 * it back, while the fuzz test uses the algebraic form as raw material for its edits. The two
 * texts of an entry therefore have to describe the same moves.
 */
#pragma once

#include <array>
#include <string_view>

// Whole games in coordinate moves, with the algebraic text our writer gives for them (no
// check marks). Together they hold castling on both sides for both colours, en passant,
// promotions with and without capture, and every disambiguation form.
struct GameLine {
    // Shown in failure messages only, so spaces are fine here.
    std::string_view name;
    // From and to squares without a promotion piece: c7d8 in the fourth game becomes a queen.
    // Castling is the king's move, such as e1g1.
    std::string_view coordinates;
    // Has to match the writer's output exactly, including the space after the last move.
    std::string_view algebraic;
};

// notation_test.cpp picks the first two games by index and expects text from the first, so new
// games belong at the end. The last game ends in N3e4 because the knights on c3 and c5 share a
// file and both reach e4.
inline constexpr std::array<GameLine, 7> gameLines{{
    {"opera game",
     "e2e4 e7e5 g1f3 d7d6 d2d4 c8g4 d4e5 g4f3 d1f3 d6e5 f1c4 g8f6 f3b3 d8e7 b1c3 c7c6 c1g5 "
     "b7b5 c3b5 c6b5 c4b5 b8d7 e1c1 a8d8 d1d7 d8d7 h1d1 e7e6 b5d7 f6d7 b3b8 d7b8 d1d8",
     "1. e4 e5 2. Nf3 d6 3. d4 Bg4 4. dxe5 Bxf3 5. Qxf3 dxe5 6. Bc4 Nf6 7. Qb3 Qe7 8. Nc3 c6 "
     "9. Bg5 b5 10. Nxb5 cxb5 11. Bxb5 Nbd7 12. O-O-O Rd8 13. Rxd7 Rxd7 14. Rd1 Qe6 "
     "15. Bxd7 Nxd7 16. Qb8 Nxb8 17. Rd8 "},
    {"immortal game",
     "e2e4 e7e5 f2f4 e5f4 f1c4 d8h4 e1f1 b7b5 c4b5 g8f6 g1f3 h4h6 d2d3 f6h5 f3h4 h6g5 h4f5 "
     "c7c6 g2g4 h5f6 h1g1 c6b5 h2h4 g5g6 h4h5 g6g5 d1f3 f6g8 c1f4 g5f6 b1c3 f8c5 c3d5 f6b2 "
     "f4d6 c5g1 e4e5 b2a1 f1e2 b8a6 f5g7 e8d8 f3f6 g8f6 d6e7",
     "1. e4 e5 2. f4 exf4 3. Bc4 Qh4 4. Kf1 b5 5. Bxb5 Nf6 6. Nf3 Qh6 7. d3 Nh5 8. Nh4 Qg5 "
     "9. Nf5 c6 10. g4 Nf6 11. Rg1 cxb5 12. h4 Qg6 13. h5 Qg5 14. Qf3 Ng8 15. Bxf4 Qf6 "
     "16. Nc3 Bc5 17. Nd5 Qxb2 18. Bd6 Bxg1 19. e5 Qxa1 20. Ke2 Na6 21. Nxg7 Kd8 22. Qf6 Nxf6 "
     "23. Be7 "},
    {"evergreen game",
     "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 b2b4 c5b4 c2c3 b4a5 d2d4 e5d4 e1g1 d4d3 d1b3 d8f6 e4e5 "
     "f6g6 f1e1 g8e7 c1a3 b7b5 b3b5 a8b8 b5a4 a5b6 b1d2 c8b7 d2e4 g6f5 c4d3 f5h5 e4f6 g7f6 "
     "e5f6 h8g8 a1d1 h5f3 e1e7 c6e7 a4d7 e8d7 d3f5 d7e8 f5d7 e8f8 a3e7",
     "1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. b4 Bxb4 5. c3 Ba5 6. d4 exd4 7. O-O d3 8. Qb3 Qf6 "
     "9. e5 Qg6 10. Re1 Nge7 11. Ba3 b5 12. Qxb5 Rb8 13. Qa4 Bb6 14. Nbd2 Bb7 15. Ne4 Qf5 "
     "16. Bxd3 Qh5 17. Nf6 gxf6 18. exf6 Rg8 19. Rad1 Qxf3 20. Rxe7 Nxe7 21. Qxd7 Kxd7 "
     "22. Bf5 Ke8 23. Bd7 Kf8 24. Bxe7 "},
    {"en passant and promotions for both colours",
     "e2e4 a7a6 e4e5 d7d5 e5d6 c8e6 d6c7 b8c6 c7d8 e8d8 h2h4 g7g5 h4g5 h7h6 d2d3 h6g5 d3d4 "
     "d8c8 h1h2 g5g4 h2h1 g4g3 b1c3 g3f2 e1e2 f2g1 h1g1 e6g4 e2e1 g4d1 c3d1 c6d4 c2c3 d4f3 "
     "g2f3 a8a7 g1g2 c8b8 f1d3 b8a8",
     "1. e4 a6 2. e5 d5 3. exd6 Be6 4. dxc7 Nc6 5. cxd8=Q Kxd8 6. h4 g5 7. hxg5 h6 8. d3 hxg5 "
     "9. d4 Kc8 10. Rh2 g4 11. Rh1 g3 12. Nc3 gxf2 13. Ke2 fxg1=Q 14. Rxg1 Bg4 15. Ke1 Bxd1 "
     "16. Nxd1 Nxd4 17. c3 Nf3 18. gxf3 Ra7 19. Rg2 Kb8 20. Bd3 Ka8 "},
    {"long castling for both", "d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 e1c1 e8c8",
     "1. d4 d5 2. Nc3 Nc6 3. Bf4 Bf5 4. Qd2 Qd7 5. O-O-O O-O-O "},
    {"short castling for both", "e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1g1 e8g8",
     "1. e4 e5 2. Nf3 Nf6 3. Bc4 Bc5 4. O-O O-O "},
    {"knights on one file", "b1c3 a7a6 g1f3 a6a5 f3d4 h7h6 d4b3 h6h5 b3c5 g7g6 c3e4",
     "1. Nc3 a6 2. Nf3 a5 3. Nd4 h6 4. Nb3 h5 5. Nc5 g6 6. N3e4 "},
}};
