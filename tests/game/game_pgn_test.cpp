/*
 * Checks how games pass into PGN and back. Text goes through readPgn, then gameFromPgn turns the
 * record into a Game, and writeGamePgn writes that out again. The written text is searched for
 * exact tag lines or read once more and compared by field. A reading holds an optional game beside
 * an error text, so its success is asserted before the game is taken out. Ends, clocks and
 * take-backs are applied in between, to see which tags the game itself decides and which stay as
 * recorded.
 */
#include "game/game_pgn.h"
#include "game_moves.h"

#include <gtest/gtest.h>

#include <string>

namespace game_test {
namespace {

using namespace korvane::game;

TEST(GamePgn, TagsComeFromTheGameItsEndAndItsClock) {
    Game game;
    game.setTag("White", "Anna");
    game.setTag("Black", "Korvane level 3");
    game.setTag("Date", "2027.01.03");
    game.clock() = GameClock(*TimeControl::parse("300+2"));
    playMoves(game, "e2e4 e7e5");
    // With no end yet the result is written as "*"; the same game is written again after White,
    // the side that true names, resigns.
    EXPECT_NE(writeGamePgn(game).find("[Result \"*\"]"), std::string::npos);
    ASSERT_TRUE(game.resign(true));
    const std::string pgn = writeGamePgn(game);
    for (const char* line :
         {"[Event \"Casual game\"]", "[Date \"2027.01.03\"]", "[White \"Anna\"]",
          "[Black \"Korvane level 3\"]", "[Result \"0-1\"]", "[TimeControl \"300+2\"]",
          "[Termination \"normal\"]", "1. e4 e5 0-1"}) {
        EXPECT_NE(pgn.find(line), std::string::npos) << line << "\n" << pgn;
    }
    // SetUp belongs to games from a set position, so a standard start must not produce it.
    EXPECT_EQ(pgn.find("[SetUp"), std::string::npos);
}

TEST(GamePgn, AFlagFallIsATimeForfeit) {
    Game game;
    // Black still has every piece and could mate, so White's flag loses here instead of drawing.
    ASSERT_TRUE(game.runOutOfTime(true));
    const std::string pgn = writeGamePgn(game);
    EXPECT_NE(pgn.find("[Result \"0-1\"]"), std::string::npos);
    EXPECT_NE(pgn.find("[Termination \"time forfeit\"]"), std::string::npos);
}

// A side that lost both rooks had them at the start: the game is written from the standard
// start, and one from a position keeps that position's castling rights.
TEST(GamePgn, LosingBothRooksLeavesTheStartAsItWas) {
    Game standard;
    // One knight goes b8-c6-d4-c2 and takes on a1, the other g8-f6-e4-g3 and takes on h1. White's
    // king has moved as well, so the final position says nothing true about the castling rights at
    // the start.
    playMoves(standard, "a2a3 b8c6 a3a4 c6d4 b2b3 g8f6 b3b4 f6e4 e2e3 d4c2 e1e2 c2a1 d2d3 e4g3 "
                        "e2d2 g3h1");
    const std::string pgn = writeGamePgn(standard);
    EXPECT_EQ(pgn.find("[SetUp"), std::string::npos) << pgn;

    Game fromFen = game_test::fromFen("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
    // Both white rooks are captured from a8 and h8, which ends the castling rights of both sides.
    // The FEN tag must still say KQkq, since it describes the position before these moves.
    playMoves(fromFen, "a8a1 e1e2 h8h1");
    const std::string fenPgn = writeGamePgn(fromFen);
    EXPECT_NE(fenPgn.find("[FEN \"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1\"]"), std::string::npos)
        << fenPgn;
}

TEST(GamePgn, AGameReadFromPgnKeepsItsTags) {
    PgnReading r =
        readPgn("[Event \"Club night\"]\n[White \"A\"]\n[Black \"B\"]\n[Annotator \"C\"]\n"
                "[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 1-0\n");
    ASSERT_TRUE(r.game) << r.error;
    Game game = gameFromPgn(std::move(*r.game));
    EXPECT_EQ(game.plies(), 3u);
    EXPECT_EQ(game.tag("Event"), "Club night");
    EXPECT_EQ(game.tag("Annotator"), "C");
    // The result is not kept as a tag: it becomes the game's end, and the Result line is written
    // from that.
    EXPECT_EQ(game.tag("Result"), "");
    EXPECT_NE(writeGamePgn(game).find("[White \"A\"]"), std::string::npos);
}

// A recorded result ends a game read back unless its final position ended it already.
TEST(GamePgn, ARecordedResultEndsTheGameAsRecorded) {
    struct Case {
        const char* pgn;
        std::optional<GameEnd> end;
    };
    // In the last row the record claims 1-0 but Qh4 is mate, so the position's verdict, a win for
    // Black, stands over the recorded one.
    const Case cases[] = {
        {"1. e4 e5 2. Nf3 1-0", GameEnd{GameEndReason::Recorded, GameOutcome::WhiteWins}},
        {"1. e4 e5 0-1", GameEnd{GameEndReason::Recorded, GameOutcome::BlackWins}},
        {"1. e4 e5 1/2-1/2", GameEnd{GameEndReason::Recorded, GameOutcome::Draw}},
        {"1. e4 e5 *", std::nullopt},
        {"1. f3 e5 2. g4 Qh4# 1-0", GameEnd{GameEndReason::Checkmate, GameOutcome::BlackWins}},
    };
    for (const Case& c : cases) {
        PgnReading r = readPgn(c.pgn);
        ASSERT_TRUE(r.game) << r.error;
        Game game = gameFromPgn(std::move(*r.game));
        EXPECT_EQ(game.end(), c.end) << c.pgn;
        // The closing quote and bracket tie the search to the Result tag; the bare result after
        // the moves would not match.
        if (c.end) {
            // Written back with its result.
            EXPECT_NE(writeGamePgn(game).find(std::string(pgnResult(c.end->outcome)) + "\"]"),
                      std::string::npos)
                << c.pgn;
        }
    }
    EXPECT_EQ(gameEndTitle({GameEndReason::Recorded, GameOutcome::WhiteWins}),
              "White won, 1\u20130 (as recorded)");
}

// A record's tags, comments, NAGs and variations go through the game and come back out of its
// PGN as they were read, field by field.
TEST(GamePgn, ARecordsTagsAndNotesComeBackAsTheyWereRead) {
    const char* source = "[Event \"Club \\\"night\\\"\"]\n[Site \"Hall\"]\n[Date \"2026.05.01\"]\n"
                         "[Round \"3\"]\n[White \"Anna\"]\n[Black \"Ben\"]\n[Result \"1-0\"]\n"
                         "[ECO \"C20\"]\n[Annotator \"Cleo\"]\n[Termination \"adjudication\"]\n\n"
                         "{Before the game} 1. e4 $1 {Best by test} e5 2. Nf3 !? (2. f4 exf4 "
                         "(2... d5) 3. Nf3) 2... Nc6 ; a line comment\n3. Bb5 $14 $32 a6 1-0\n";
    PgnReading first   = readPgn(source);
    ASSERT_TRUE(first.game) << first.error;
    // A copy of the record as first read, the yardstick for what comes back after the round trip.
    const PgnGame read = *first.game;
    Game game          = gameFromPgn(*first.game);
    // Notes are asked for by ply, counted from 1: ply 1 is e4 with its comment, and ply 2 is e5,
    // which has none and gives null.
    ASSERT_NE(game.notes(1), nullptr);
    EXPECT_EQ(game.notes(1)->comments, std::vector<std::string>{"Best by test"});
    EXPECT_EQ(game.notes(2), nullptr);

    const std::string written = writeGamePgn(game);
    PgnReading again          = readPgn(written);
    ASSERT_TRUE(again.game) << again.error << "\n" << written;
    const PgnGame& back = *again.game;
    EXPECT_EQ(back.tags, read.tags) << written;
    EXPECT_EQ(back.result, "1-0");
    EXPECT_EQ(back.leadingComments, read.leadingComments);
    ASSERT_EQ(back.moves.size(), read.moves.size());
    for (std::size_t i = 0; i < read.moves.size(); ++i) {
        EXPECT_EQ(back.moves[i].nags, read.moves[i].nags) << "ply " << i + 1;
        EXPECT_EQ(back.moves[i].comments, read.moves[i].comments) << "ply " << i + 1;
        EXPECT_EQ(back.moves[i].variations, read.moves[i].variations) << "ply " << i + 1;
    }
    // The moves of a record count from 0, so index 2 is 2. Nf3. Its "!?" is read as NAG 5, and the
    // nested (2... d5) belongs inside the outer variation, which leaves one variation here. The
    // semicolon comment goes to the move before it, Nc6.
    EXPECT_EQ(read.moves[2].nags, std::vector<std::uint8_t>{5});
    EXPECT_EQ(read.moves[2].variations.size(), 1u);
    EXPECT_EQ(read.moves[3].comments, std::vector<std::string>{"a line comment"});
}

// Notes stay with the moves they were given: a take-back drops those of the moves taken
// back, and the moves played after it are written bare.
TEST(GamePgn, ATakeBackDropsTheNotesOfTheMovesTakenBack) {
    PgnReading r =
        readPgn("[PlyCount \"4\"]\n\n1. e4 {one} e5 {two} 2. Nf3 $1 {three} Nc6 {four} *");
    ASSERT_TRUE(r.game) << r.error;
    Game game = gameFromPgn(std::move(*r.game));
    // The "*" leaves the game open, which the take-back needs: a finished game refuses it.
    ASSERT_FALSE(game.over());
    ASSERT_TRUE(game.takeBack(2));
    EXPECT_EQ(game.notes(3), nullptr);
    // Bc4 and Nf6 now fill plies 3 and 4, where "three" and "four" stood; notes kept by ply number
    // alone would reappear on them.
    playMoves(game, "f1c4 g8f6");
    EXPECT_EQ(game.notes(3), nullptr);
    game.setNotes(9, MoveNotes{{1}, {}, {}});  // a ply not reached: nothing
    EXPECT_EQ(game.notes(9), nullptr);
    const std::string pgn = writeGamePgn(game);
    // A comment after White's move makes the writer repeat the number, as in 1... e5; without one,
    // Nf6 follows Bc4 directly.
    EXPECT_NE(pgn.find("1. e4 {one} 1... e5 {two} 2. Bc4 Nf6 *"), std::string::npos) << pgn;
    // Four plies would match the PlyCount that was read, so a fifth is played to show that the tag
    // is counted from the game and not copied.
    playMoves(game, "g1f3");
    EXPECT_NE(writeGamePgn(game).find("[PlyCount \"5\"]"), std::string::npos);
}

// The game's own clock and end name the time control and termination; a loaded game that
// has neither keeps the record's.
TEST(GamePgn, TheGamesClockAndEndNameTimeControlAndTermination) {
    PgnReading r = readPgn("[TimeControl \"40/7200\"]\n[Termination \"abandoned\"]\n\n1. e4 *");
    ASSERT_TRUE(r.game) << r.error;
    Game game              = gameFromPgn(std::move(*r.game));
    const std::string kept = writeGamePgn(game);
    EXPECT_NE(kept.find("[TimeControl \"40/7200\"]"), std::string::npos) << kept;
    EXPECT_NE(kept.find("[Termination \"abandoned\"]"), std::string::npos) << kept;
    // From here the game has a clock and an end of its own. Both must replace the recorded tags,
    // and the old termination must be gone rather than stand beside the new one.
    game.clock() = GameClock(*TimeControl::parse("300+2"));
    ASSERT_TRUE(game.resign(false));
    const std::string own = writeGamePgn(game);
    EXPECT_NE(own.find("[TimeControl \"300+2\"]"), std::string::npos) << own;
    EXPECT_NE(own.find("[Termination \"normal\"]"), std::string::npos) << own;
    EXPECT_EQ(own.find("abandoned"), std::string::npos) << own;
}

}  // namespace
}  // namespace game_test
