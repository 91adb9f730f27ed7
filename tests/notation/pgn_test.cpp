/*
 * Checks the PGN writer and reader against each other and against fixed texts. Games are played
 * from coordinate moves, written with a set of tags, and read back to compare moves, squares and
 * side to move. Further tests feed the reader hand-written texts, both valid ones in looser styles
 * and broken ones whose error wording is checked. The last tests cover the import entry point,
 * which accepts a game, a bare move list or a FEN, and the function that tells the two formats
 * apart.
 */
#include "notation/fen.h"
#include "notation/game_import.h"
#include "notation/pgn.h"
#include "notation/san.h"
#include "rules/coordinate_move.h"
#include "tests/notation/game_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Plays the moves from the standard start position. A move that cannot be played marks the test as
// failed but does not stop it, so the board reached so far is still returned.
cgBoard played(std::string_view line) {
    cgBoard board;
    EXPECT_EQ(playCoordinateMoves(board, line), std::nullopt) << line;
    return board;
}

// The result is fixed at 1-0 whatever the board shows; tests that need another one overwrite it.
PgnTags someTags() {
    PgnTags t;
    t.date   = "2026.12.25";
    t.white  = "Anna";
    t.black  = "Korvane level 3";
    t.result = "1-0";
    return t;
}

TEST(Pgn, WritesTheSevenTagRosterAndNumberedMoves) {
    PgnTags t       = someTags();
    t.timeControl   = "300+0";
    t.termination   = "normal";
    const cgBoard b = played("f2f3 e7e5 g2g4 d8h4");
    t.result        = "0-1";
    // Event, Site and Round are not set by this test, so the expected values are defaults. The two
    // optional tags follow the roster, and the mate sign on Qh4 comes from the position, since the
    // input moves carry no such mark.
    EXPECT_EQ(writePgn(b, t), "[Event \"Casual game\"]\n"
                              "[Site \"Korvane Chess\"]\n"
                              "[Date \"2026.12.25\"]\n"
                              "[Round \"-\"]\n"
                              "[White \"Anna\"]\n"
                              "[Black \"Korvane level 3\"]\n"
                              "[Result \"0-1\"]\n"
                              "[TimeControl \"300+0\"]\n"
                              "[Termination \"normal\"]\n"
                              "\n"
                              "1. f3 e5 2. g4 Qh4# 0-1\n");
}

TEST(Pgn, NamesWithQuotesAreEscapedAndReadBack) {
    PgnTags t    = someTags();
    // Holds both characters that need a backslash inside a PGN tag value: the quote and the
    // backslash itself.
    t.white      = "Ann \"the rook\" \\ Lee";
    PgnReading r = readPgn(writePgn(cgBoard(), t));
    ASSERT_TRUE(r.game) << r.error;
    EXPECT_EQ(r.game->tag("White"), t.white);
    EXPECT_EQ(r.game->result, "1-0");
}

TEST(Pgn, GamesRoundTripToTheSamePositions) {
    for (const GameLine& line : gameLines) {
        const cgBoard game     = played(line.coordinates);
        const std::string text = writePgn(game, someTags());
        // Measures each line without its newline: with a newline at index 20 the first length is
        // 20 - 0, and the next line starts at 21. Text after the last newline is not measured.
        for (std::size_t at = 0, next; (next = text.find('\n', at)) != std::string::npos;
             at             = next + 1) {
            EXPECT_LE(next - at, 80u) << line.name;
        }
        PgnReading r = readPgn(text);
        ASSERT_TRUE(r.game) << line.name << ": " << r.error;
        ASSERT_EQ(r.game->board.moves.size(), game.moves.size()) << line.name;
        for (std::size_t i = 0; i < game.moves.size(); ++i) {
            EXPECT_EQ(r.game->board.moves[i].from, game.moves[i].from);
            EXPECT_EQ(r.game->board.moves[i].to, game.moves[i].to);
        }
        EXPECT_EQ(r.game->board.squares, game.squares) << line.name;
        EXPECT_EQ(r.game->board.whiteTurnToMove(), game.whiteTurnToMove());
    }
}

TEST(Pgn, GameFromAPositionCarriesItsFenAndBlackMoveNumbers) {
    FenReading f = readFen("4k3/8/8/8/8/8/2p5/4K2R b K - 0 41");
    ASSERT_TRUE(f.start) << f.error;
    cgBoard b = f.start->board.duplicate();
    // Black starts, then white castles, black promotes on c1 and the castled rook takes the new
    // queen, so one short line exercises castling rights from the FEN and a promotion.
    ASSERT_EQ(playCoordinateMoves(b, "e8d7 e1g1 c2c1q f1c1"), std::nullopt);
    PgnTags t              = someTags();
    t.result               = "*";
    // The 0 and 41 are the half-move clock and move number of the starting position, not of the
    // final one; they must match the FEN read above.
    const std::string text = writePgn(b, t, 0, 41);
    EXPECT_NE(text.find("[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/2p5/4K2R b K - 0 41\"]\n"),
              std::string::npos)
        << text;
    // Black moves first, so the text opens with "41..." and white's reply already counts as move
    // 42.
    EXPECT_NE(text.find("\n41... Kd7 42. O-O c1=Q 43. Rxc1 *"), std::string::npos) << text;
    PgnReading r = readPgn(text);
    ASSERT_TRUE(r.game) << r.error;
    EXPECT_EQ(r.game->board.squares, b.squares);
    EXPECT_EQ(r.game->start.fullMoveNumber, 41);
}

TEST(Pgn, ReadsOtherProgramsConventions) {
    // Mixes a byte order mark, a % line, CRLF ends, nested variations, a ; comment, "3.Bb5"
    // without a space, castling with zeros and a detached "!".
    const std::string text =
        "\xEF\xBB\xBF% exported by some program\r\n"
        "[Event \"Club night\"]\r\n"
        "[White \"A\"]\r\n"
        "[Black \"B\"]\r\n"
        "\r\n"
        "1. e4 {best by test} e5 $1 2. Nf3 (2. f4 exf4 (2... d5) 3. Nf3) 2... Nc6 ; the usual\r\n"
        "3.Bb5 a6!? 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 0-0 9. h3 !\r\n"
        "\r\n"
        "[Event \"Second game\"]\r\n"
        "1. d4 d5 1-0\r\n";
    PgnReading r = readPgn(text);
    ASSERT_TRUE(r.game) << r.error;
    EXPECT_EQ(r.game->board.moves.size(), 17u);
    // The first game has no result of its own; the 1-0 belongs to the second game and must not
    // leak into this one.
    EXPECT_EQ(r.game->result, "*");
    EXPECT_EQ(r.game->tag("Event"), "Club night");
    EXPECT_EQ(sanHistory(r.game->board).back(), "h3");

    PgnReading bare = readPgn("1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7 1-0");
    ASSERT_TRUE(bare.game) << bare.error;
    EXPECT_EQ(bare.game->result, "1-0");
    // The input says plain "Qxf7"; the mate sign is worked out from the board.
    EXPECT_EQ(sanHistory(bare.game->board).back(), "Qxf7#");
}

TEST(Pgn, NamesTheMoveThatIsWrong) {
    struct Case {
        std::string_view text, words;
    };
    // Each text is paired with a fragment its error must contain. Numbering follows the side to
    // move, so black's bad first move is reported as "1...". The NUL case needs its explicit
    // length of 8, since a plain C string would end at the NUL after "e4".
    const Case cases[] = {
        {"1. e4 e5 2. Ke3 Nc6", "move 2 \"Ke3\" is an illegal move"},
        {"1. d4 d5 2. Nf3 Nf6 3. Nd2", "move 3 \"Nd2\" is an ambiguous move"},
        {"1. e4 e5 2. Nf3 Nc6 3. Bz5", "move 3 \"Bz5\" is not a move"},
        {"1. e4 xx", "move 1... \"xx\" is not a move"},
        {"1. e4 -- 2. d4", "null move"},
        {"[FEN \"8/8/8/8 w - - 0 1\"]\n1. e4", "FEN tag"},
        {"[Variant \"Chess960\"]\n1. e4", "variant"},
        {"[Event \"x\n1. e4", "The game text has a tag Event whose value is not closed"},
        {"[Event \"a\" \"b\" \"c\"]\n1. e4", "a tag Event with more than one value"},
        {"[Event \"a\"\n1. e4", "a tag Event that is not closed with ]"},
        {"[Event 1. e4", "not of the form [Name \"value\"]"},
        {"1. e4 {never closed", "comment"},
        {"1. e4 (1. d4", "variation"},
        {"", "no game"},
        {std::string_view("1. e4\0e5", 8), "binary"},
    };
    for (const Case& c : cases) {
        PgnReading r = readPgn(c.text);
        EXPECT_FALSE(r.game) << c.text;
        EXPECT_NE(r.error.find(c.words), std::string::npos) << c.text << " gave: " << r.error;
    }
    // One byte over the limit is enough for the length error, even though the text holds nothing
    // but spaces.
    EXPECT_NE(readPgn(std::string(MAX_PGN_BYTES + 1, ' ')).error.find("too long"),
              std::string::npos);
    EXPECT_EQ(readPgn("[Event \"" + std::string(300, 'x') + "\"]\n1. e4").error,
              "The game text has a tag Event that is too long (more than 255 characters).");
}

TEST(Pgn, ImportTakesGamesBareMoveListsAndPositions) {
    GameImport bare = importGame("e4 e5 Nf3");
    ASSERT_TRUE(bare.imported) << bare.error;
    EXPECT_EQ(bare.imported->game.board.moves.size(), 3u);
    GameImport fen = importGame(" 4k3/8/8/8/8/8/8/4K2R w K - 0 1\n");
    ASSERT_TRUE(fen.imported) << fen.error;
    EXPECT_TRUE(fen.imported->fromFen);
    // When neither format fits, the message includes the move reader's complaint about the first
    // word.
    EXPECT_EQ(importGame("hello world").error,
              "This is neither a game (PGN) nor a position (FEN): move 1 \"hello\" is not a "
              "move.");
    // A text shaped like a FEN gets the FEN reader's error instead, here for a placement with
    // seven ranks.
    EXPECT_EQ(importGame("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1").error,
              "FEN piece placement: 7 ranks instead of 8.");
    EXPECT_NE(importGame(" \r\n").error.find("empty"), std::string::npos);
}

TEST(Pgn, TellsAGameFromAPosition) {
    EXPECT_TRUE(looksLikePgn("[Event \"x\"]"));
    EXPECT_TRUE(looksLikePgn("1. e4 e5"));
    EXPECT_FALSE(looksLikePgn(STANDARD_START_FEN));
    EXPECT_FALSE(looksLikePgn("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
}

}  // namespace
