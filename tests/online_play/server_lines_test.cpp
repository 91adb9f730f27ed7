// The server lines the online board reads, and the lines it must refuse whole.

#include "online/server_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane::online {
namespace {

// A complete line whose words, split on single spaces, are numbered from 0: word 0 is the <12>
// mark, words 1 to 8 the ranks from the eighth down, word 9 the side to move, words 17 and 18 the
// players, and word 24 White's clock. The damage cases below pick words by these numbers, so
// adding or removing one here shifts them.
const std::string AFTER_E4 =
    "<12> rnbqkbnr pppppppp -------- -------- ----P--- -------- PPPP-PPP RNBQKBNR B 4 1 1 1 1 0 "
    "42 GuestABCD Slowmover -1 15 0 39 39 896 900 1 P/e2-e4 (0:01) e4 0 1 0";

TEST(BoardLine, ReadsEveryFieldOfAPosition) {
    // The same line bare, behind one prompt, and behind two prompts with a trailing carriage
    // return must give identical fields.
    for (const std::string& text :
         {AFTER_E4, "fics% " + AFTER_E4, "fics% fics% " + AFTER_E4 + "\r"}) {
        const auto b = readBoardLine(text);
        ASSERT_TRUE(b) << text;
        // The en passant square comes from two words: file 4, counted from 0 at a, is e, and with
        // Black to move the pawn that just advanced is White's, hence e3.
        EXPECT_EQ(boardLineFen(*b), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
        EXPECT_FALSE(b->whiteToMove);
        EXPECT_EQ(b->gameNumber, 42);
        EXPECT_EQ(b->white, "GuestABCD");
        EXPECT_EQ(b->black, "Slowmover");
        EXPECT_EQ(b->relation, -1);
        EXPECT_EQ(b->initialMinutes, 15);
        EXPECT_EQ(b->whiteSeconds, 896);
        EXPECT_EQ(b->blackSeconds, 900);
        EXPECT_EQ(b->lastMove, "P/e2-e4");
        EXPECT_EQ(b->lastMoveSan, "e4");
    }
}

TEST(BoardLine, AnyDamagedFieldRefusesTheWholeLine) {
    // Returns a copy of the good line with one word swapped, stepping past one space per word to
    // find it. The index must not exceed the last word, 32: past it, find gives npos, adding 1
    // wraps to 0, and the count restarts at the front.
    const auto replaced = [](std::size_t word, const std::string& with) {
        std::string text = AFTER_E4;
        std::size_t at   = 0;
        for (std::size_t i = 0; i < word; ++i) {
            at = text.find(' ', at) + 1;
        }
        const std::size_t end = text.find(' ', at);
        return text.replace(at, end - at, with);
    };
    // Apart from the empty, bare and oversized lines, each case damages a line the test above
    // accepts, so the refusal comes from that damage alone. The cut at 120 characters falls just
    // after word 20, losing the clocks. The name with \x01 is split into two literals because A to
    // D are hex digits and would otherwise join the escape.
    const std::string cases[] = {
        "",
        "<12>",
        AFTER_E4.substr(0, 120),  // cut short
        replaced(1, "rnbqkbn"),   // a rank of seven squares
        replaced(2, "ppppxppp"),  // no such piece
        replaced(9, "X"),         // no such side
        replaced(10, "8"),        // no such file
        replaced(11, "2"),        // a castling flag that is no flag
        replaced(17, "Guest\x01"
                     "ABCD"),  // a name with a control character
        replaced(17, std::string(40, 'a')),
        replaced(19, "7"),               // no such relation
        replaced(24, "12a"),             // a time that is no number
        replaced(24, "99999999999999"),  // a time past any bound
        "<12> " + std::string(1024 * 1024, 'r'),
    };
    for (const std::string& text : cases) {
        // The message is clipped so that a failure on the megabyte line stays readable.
        EXPECT_FALSE(readBoardLine(text)) << text.substr(0, 160);
    }
}

TEST(GameEndLine, NamesTheReasonAndTheOutcome) {
    using game::GameEndReason;
    using game::GameOutcome;
    const struct {
        std::string line;
        GameEndReason reason;
        GameOutcome outcome;
    } cases[] = {
        {"{Game 42 (GuestABCD vs. Slowmover) Slowmover checkmated} 1-0", GameEndReason::Checkmate,
         GameOutcome::WhiteWins},
        {"fics% {Game 42 (GuestABCD vs. Slowmover) GuestABCD resigns} 0-1",
         GameEndReason::Resignation, GameOutcome::BlackWins},
        {"{Game 7 (A vs. B) Game drawn by mutual agreement} 1/2-1/2", GameEndReason::DrawAgreed,
         GameOutcome::Draw},
        {"{Game 7 (A vs. B) A forfeits on time} 0-1", GameEndReason::TimeForfeit,
         GameOutcome::BlackWins},
        {"{Game 7 (A vs. B) Game drawn by stalemate} 1/2-1/2", GameEndReason::Stalemate,
         GameOutcome::Draw},
        {"{Game 7 (A vs. B) Game drawn by repetition} 1/2-1/2", GameEndReason::Repetition,
         GameOutcome::Draw},
        {"{Game 7 (A vs. B) Neither player has mating material} 1/2-1/2",
         GameEndReason::InsufficientMaterial, GameOutcome::Draw},
    };
    for (const auto& c : cases) {
        const auto end = readGameEnd(c.line);
        // Two layers are checked in order: the outer value says the line ends a game, the inner
        // one that it has a reason and outcome.
        ASSERT_TRUE(end && end->end) << c.line;
        EXPECT_EQ(end->end->reason, c.reason) << c.line;
        EXPECT_EQ(end->end->outcome, c.outcome) << c.line;
    }
    // An aborted game is still recognised, but has no inner result, only the text in why.
    const auto aborted = readGameEnd("{Game 7 (A vs. B) Game aborted on move 1} *");
    ASSERT_TRUE(aborted);
    EXPECT_FALSE(aborted->end);
    EXPECT_EQ(aborted->why, "Game aborted on move 1");
    // In turn: no result after the brace, a game number that is no number, an unclosed
    // parenthesis, an impossible score, and a control character in a name.
    for (const char* no :
         {"{Game 42 (A vs. B) Creating unrated blitz match.}", "{Game x (A vs. B) A resigns} 0-1",
          "{Game 42 (A vs. B A resigns} 0-1", "{Game 42 (A vs. B) A resigns} 2-0",
          "{Game 42 (A\x7F vs. B) A resigns} 0-1"}) {
        EXPECT_FALSE(readGameEnd(no)) << no;
    }
}

TEST(OtherLines, SeeksGameStartsOffersAndTheSessionName) {
    const auto seek =
        readSeek("Slowmover (1520) seeking 15 0 unrated blitz (\"play 12\" to respond)");
    ASSERT_TRUE(seek);
    EXPECT_EQ(seek->name, "Slowmover");
    EXPECT_EQ(seek->rating, "1520");
    EXPECT_EQ(seek->minutes, 15);
    EXPECT_EQ(seek->command, "play 12");
    // Only the quoted command differs from the accepted seek, so it alone causes the refusal.
    EXPECT_FALSE(readSeek("Slowmover (1520) seeking 15 0 unrated blitz (\"resign\" to respond)"))
        << "only an accepting command is sent";
    EXPECT_FALSE(readSeek("Slowmover (1520) seeking 15 0 unrated blitz"));

    const auto start =
        readGameStart("Creating: GuestABCD (++++) Slowmover (1520) unrated blitz 15 0");
    ASSERT_TRUE(start);
    // Ratings are compared as text, since a player may show ++++ instead of a number.
    EXPECT_EQ(start->whiteRating, "++++");
    EXPECT_EQ(start->blackRating, "1520");
    EXPECT_EQ(start->category, "blitz");
    EXPECT_FALSE(readGameStart("Creating: GuestABCD (++++) Slowmover (1520) unrated blitz 15"));

    EXPECT_EQ(readDrawOffer("Slowmover offers you a draw."), "Slowmover");
    // The sentence must match to its end; a familiar beginning is not enough.
    EXPECT_FALSE(readDrawOffer("Slowmover offers you a draw and a cake."));
    // The (U) mark is stripped from the name, and a name without one is read whole.
    EXPECT_EQ(readSessionName("**** Starting FICS session as GuestABCD(U) ****"), "GuestABCD");
    EXPECT_EQ(readSessionName("**** Starting FICS session as Someone ****"), "Someone");
}

}  // namespace
}  // namespace korvane::online
