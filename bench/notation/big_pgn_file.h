#pragma once
// A large PGN file for the listing benchmarks: `games` annotated games of 40 moves with
// comments, NAGs and a variation, about 530 bytes each with their tags (10,000 games are
// about 5 MB), every player and event named apart so that filters find some of them.

#include <string>

inline std::string bigPgnFile(int games) {
    static const std::string moves =
        "1. e4 e5 2. Nf3 Nc6 3. Bb5 {the Spanish} a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 "
        "8. c3 O-O 9. h3 Nb8 $1 (9... Na5 10. Bc2 c5) 10. d4 Nbd7 11. Nbd2 Bb7 12. Bc2 Re8 "
        "13. Nf1 Bf8 14. Ng3 g6 15. a4 c5 16. d5 c4 17. Bg5 h6 18. Be3 Nc5 19. Qd2 h5 "
        "20. Bg5 Be7 21. Ra3 Nfd7 22. Bh6 Bf8 23. Bxf8 Kxf8 24. Qh6+ Ke7 25. Nf5+ gxf5 "
        "26. Qg5+ Kf8 27. Qh6+ Ke7 28. Qg5+ Kf8 29. Qh6+ Ke7 30. Qg5+ 1/2-1/2\n\n";
    std::string file;
    file.reserve(static_cast<std::size_t>(games) * 560);
    for (int i = 0; i < games; ++i) {
        file += "[Event \"Bench Open " + std::to_string(i / 100)
                + "\"]\n[Site \"Here\"]\n"
                  "[Date \"2026.12."
                + std::to_string(10 + i % 20) + "\"]\n[Round \"" + std::to_string(i % 9 + 1)
                + "\"]\n[White \"Player " + std::to_string(i) + "\"]\n[Black \"Opponent "
                + std::to_string(i % 37) + "\"]\n[Result \"1/2-1/2\"]\n[ECO \"C95\"]\n\n" + moves;
    }
    return file;
}
