#include "game/saved_game.h"
#include "game_moves.h"

#include <gtest/gtest.h>

#include <string>

namespace game_test {
namespace {

using namespace korvane::game;

// A one-player game saved and resumed as the board does it: the saved values read back.
Game resumed(const Game& game) {
    const OnePlayerSave save = encodeOnePlayerGame(game);
    std::optional<Game> back = decodeOnePlayerGame(save.text.value_or(" "), save.pgn);
    EXPECT_TRUE(back);
    return back ? std::move(*back) : Game();
}

TEST(SavedGame, TheSavedTextIsTheAlgebraicMoveList) {
    Game game;
    EXPECT_FALSE(encodeOnePlayerGame(game).text);  // no move yet: a saved game stays
    playMoves(game, "e2e4 e7e5 g1f3 b8c6 f1b5 g8f6 e1g1");
    const OnePlayerSave save = encodeOnePlayerGame(game);
    EXPECT_EQ(save.text, "1. e4 e5 2. Nf3 Nc6 3. Bb5 Nf6 4. O-O ");
    EXPECT_EQ(save.pgn, "");
    EXPECT_EQ(save.loggedMoves, 7);
    const Game back = resumed(game);
    EXPECT_EQ(back.board().squares, game.board().squares);
    EXPECT_EQ(back.san(), game.san());
    EXPECT_FALSE(back.whiteToMove());
}

// A side that has lost both rooks must not lose its castling rights at the start: the game
// stays one from the standard start, saved as its text, through any number of resumes.
TEST(SavedGame, AGameWhoseSideLostBothRooksStaysOneFromTheStandardStart) {
    struct Case {
        const char* saved;
        const char* then;  // a move of each side; black's takes white's last rook
    };
    const Case cases[] = {
        {"1. d4 Nc6 2. b3 Nf6 3. Bf4 Nd5 4. Qd3 Nxf4 5. Qe4 g5 6. Qe3 d5 7. Qe5 Nxe5 8. e3 Nd7 "
         "9. Nd2 Ne6 10. Nc4 dxc4 11. g3 cxb3 12. c4 b2 13. h3 bxa1=Q 14. Kd2 Qxf1 ",
         "g1f3 f1h1"},
        {"1. b4 e6 2. f3 Qh4 3. g3 Qd8 4. h3 Bxb4 5. Bb2 Bf8 6. Kf2 Bc5 7. Bd4 Bxd4 8. Ke1 Bxa1 "
         "9. Bg2 e5 10. Bf1 Bb2 11. c4 Bd4 12. Qa4 Nf6 13. Bg2 O-O 14. Qb3 Bc5 15. d3 Nc6 "
         "16. a4 Bd4 17. Qc3 Bxc3 18. Nxc3 Nd4 19. Kf1 Nf5 20. Na2 Nxg3 ",
         "f1e1 g3h1"},
    };
    for (const Case& c : cases) {
        std::optional<Game> game = decodeOnePlayerGame(c.saved, "");
        ASSERT_TRUE(game);
        ASSERT_EQ(encodeOnePlayerGame(*game).text, c.saved);
        playMoves(*game, c.then);
        for (int resume = 0; resume < 3; ++resume) {
            const OnePlayerSave save = encodeOnePlayerGame(*game);
            ASSERT_TRUE(save.text);
            EXPECT_NE(*save.text, std::string(NEW_SAVED_GAME)) << c.saved;
            EXPECT_EQ(save.text->rfind(c.saved, 0), 0u) << *save.text;
            EXPECT_EQ(save.pgn, "");
            *game = resumed(*game);
            EXPECT_TRUE(game->startsFromStandardPosition());
            if (!game->over()) {
                ASSERT_TRUE(game->play(game->legalMoves().front()));
            }
        }
    }
}

TEST(SavedGame, AGameFromAPositionIsKeptAsItsPgn) {
    Game game = fromFen("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 4 30");
    playMoves(game, "e8c8 e1g1");
    const OnePlayerSave save = encodeOnePlayerGame(game);
    EXPECT_EQ(save.text, " ");
    EXPECT_NE(save.pgn.find("[FEN \"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 4 30\"]"), std::string::npos)
        << save.pgn;
    const Game back = resumed(game);
    EXPECT_EQ(back.board().squares, game.board().squares);
    EXPECT_EQ(back.startFullMove(), 30);
    EXPECT_FALSE(back.startsFromStandardPosition());
}

TEST(SavedGame, DamagedOrMissingValuesAreReadAsBefore) {
    EXPECT_FALSE(decodeOnePlayerGame(NO_SAVED_GAME, ""));
    // A new game's " " and a text with no readable move give the start position.
    for (const char* none : {" ", "", "garbage {never closed"}) {
        std::optional<Game> g = decodeOnePlayerGame(none, "");
        ASSERT_TRUE(g) << none;
        EXPECT_EQ(g->plies(), 0u) << none;
    }
    // The moves up to the first that does not resolve are kept.
    std::optional<Game> cut = decodeOnePlayerGame("1. e4 e5 2. Qxx9 Nf6 ", "");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->plies(), 2u);
    // A kept PGN that no longer reads falls back to the text.
    std::optional<Game> fallback = decodeOnePlayerGame("1. d4 ", "[Event \"x\"]\n1. Ke5 *\n");
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->san(), std::vector<std::string>{"d4"});
    EXPECT_FALSE(decodeTwoPlayerGame(""));
    EXPECT_FALSE(decodeTwoPlayerGame("1. e4 e5 2. Kxe8 *"));
}

TEST(SavedGame, TheTwoPlayerGameRoundTripsThroughItsPgn) {
    Game game;
    playMoves(game, "e2e4 e7e5 d1h5 b8c6 f1c4 g8f6 h5f7");
    const std::string pgn = encodeTwoPlayerGame(game);
    EXPECT_NE(pgn.find("4. Qxf7# *"), std::string::npos) << pgn;
    std::optional<Game> back = decodeTwoPlayerGame(pgn);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->san(), game.san());
    EXPECT_EQ(back->end(), game.end());
    EXPECT_EQ(encodeTwoPlayerGame(*back), pgn);
}

TEST(SavedGame, ClocksResumeOnlyAtTheMoveTheyWereKept) {
    GameClock clock(*TimeControl::parse("600+5"));
    clock.run(true, 1500);
    const std::string kept = encodeClocks(clock, 3, false);
    EXPECT_EQ(kept, "600+5 598500 600000 3");
    std::optional<GameClock> back = decodeClocks(kept, 3);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->remainingMs(true), 598500);
    EXPECT_EQ(back->control().incrementMs, 5000);
    EXPECT_FALSE(decodeClocks(kept, 4));
    EXPECT_FALSE(decodeClocks(kept, 0));
    EXPECT_FALSE(decodeClocks("x+1 1 2 3", 3));
    // Times out of the control's reach leave the control's own times.
    EXPECT_EQ(decodeClocks("600+5 1 oops 3", 3)->remainingMs(false), 600000);
    EXPECT_EQ(encodeClocks(clock, 3, true), "");
    EXPECT_EQ(encodeClocks(GameClock(), 3, false), "");
}

}  // namespace
}  // namespace game_test
