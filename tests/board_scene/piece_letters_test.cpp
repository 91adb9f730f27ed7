#include "board_scene/move_log_rows.h"
#include "game/game_pgn.h"
#include "game/saved_game.h"
#include "notation/pgn.h"
#include "scene_kit/piece_letters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using korvane::pieceLettersFor;
using korvane::withPieceLetters;

// A short game with captures, a capturing promotion with check, castling, the king taking
// and a rook named by its file, so that every piece letter of the log is seen.
constexpr const char* SHORT_GAME = "[SetUp \"1\"]\n"
                                   "[FEN \"r3k3/1P6/8/8/6n1/8/7P/R3K2R w KQ - 0 1\"]\n\n"
                                   "1. bxa8=Q+ Ke7 2. O-O Nxh2 3. Kxh2 Ke6 4. Rfe1+ *\n";

korvane::game::Game shortGame() {
    PgnReading reading = readPgn(SHORT_GAME);
    EXPECT_TRUE(reading.game.has_value()) << reading.error;
    return korvane::game::gameFromPgn(std::move(*reading.game));
}

TEST(PieceLetters, TheShownLogSpeaksTheLanguageAndTheSavedGameStaysEnglish) {
    const korvane::game::Game game = shortGame();
    const std::string pgnBefore    = korvane::game::writeGamePgn(game);
    struct Case {
        const char* language;
        const char* log;
    };
    for (const Case& c : {
             Case{"en", "1. bxa8=Q+ Ke7\n2. O-O Nxh2\n3. Kxh2 Ke6\n4. Rfe1+"},
             Case{"de", "1. bxa8=D+ Ke7\n2. O-O Sxh2\n3. Kxh2 Ke6\n4. Tfe1+"},
             Case{"fr", "1. bxa8=D+ Re7\n2. O-O Cxh2\n3. Rxh2 Re6\n4. Tfe1+"},
             Case{"it", "1. bxa8=Q+ Ke7\n2. O-O Nxh2\n3. Kxh2 Ke6\n4. Rfe1+"},
         }) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(korvane::board::MoveLogRows::text(game.board(), NotationType::Algebraic,
                                                    game.startFullMove(),
                                                    pieceLettersFor(c.language)),
                  c.log);
        // The coordinate log has no piece letters to change.
        EXPECT_EQ(korvane::board::MoveLogRows::text(game.board(), NotationType::Coordinate,
                                                    game.startFullMove(),
                                                    pieceLettersFor(c.language)),
                  "1. b7-a8 | e8-e7\n2. e1-g1 | g4-h2\n3. g1-h2 | e7-e6\n4. f1-e1");
    }
    // What other programs read keeps the English letters.
    const std::string pgn = korvane::game::writeGamePgn(game);
    EXPECT_EQ(pgn, pgnBefore);
    EXPECT_NE(pgn.find("1. bxa8=Q+ Ke7 2. O-O Nxh2 3. Kxh2 Ke6 4. Rfe1+"), std::string::npos)
        << pgn;
    EXPECT_NE(korvane::game::encodeOnePlayerGame(game).pgn.find("Rfe1+"), std::string::npos);
    EXPECT_NE(korvane::game::encodeTwoPlayerGame(game).find("bxa8=Q+"), std::string::npos);
}

TEST(PieceLetters, OnlyPieceLettersChange) {
    struct Case {
        const char* san;
        const char* letters;
        const char* shown;
    };
    for (const Case& c : {
             Case{"O-O-O#", "KDTLS", "O-O-O#"},
             Case{"Bxf7+", "KDTLS", "Lxf7+"},
             Case{"Nbd2", "RDTFC", "Cbd2"},
             Case{"Kxb1", "RDTFC", "Rxb1"},  // the king's R is not read again as a rook
             Case{"Rb1", "RDTFC", "Tb1"},
             Case{"exd8=N", "RDTFC", "exd8=C"},
             Case{"Qh5", "", "Qh5"},     // no letters: as it was
             Case{"Qh5", "KDT", "Qh5"},  // letters that are not five: as it was
             Case{"", "KDTLS", ""},
         }) {
        EXPECT_EQ(withPieceLetters(c.san, c.letters), c.shown) << c.san << " " << c.letters;
    }
}

}  // namespace
