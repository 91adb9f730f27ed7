/*
 * Checks that a whole PGN game keeps its tags, comments, annotation codes and variations when it
 * is read, changed and written again. Texts go through readPgn into a PgnGame, sometimes have
 * their board or fields edited, and come out through writePgn, often to be read once more. Other
 * tests cover notices about contradictory results, very large or odd texts, and the list of games
 * in a file. A list entry holds an offset and a length, so pgnGameText needs the same text the
 * list was made from.
 */
#include "notation/pgn.h"
#include "notation/pgn_list.h"
#include "notation/san.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Ten tags, three of them outside the standard seven, and ten half-moves that carry brace and line
// comments, codes written both as signs and as numbers, and a nested variation broken across two
// lines.
const std::string annotated = "[Event \"Club \\\"Open\\\"\"]\n"
                              "[Site \"Here\"]\n"
                              "[Date \"2026.01.02\"]\n"
                              "[Round \"3\"]\n"
                              "[White \"Anna\"]\n"
                              "[Black \"Ben\"]\n"
                              "[Result \"1-0\"]\n"
                              "[ECO \"C50\"]\n"
                              "[WhiteElo \"2100\"]\n"
                              "[Annotator \"Me\"]\n"
                              "\n"
                              "{Opening remarks} 1. e4 $1 {best by test} e5 2. Nf3 Nc6!? (2... d6\n"
                              "{Philidor} 3. d4 (3. Bc4)) 3. Bc4 ; a line comment\n"
                              "Bc5 4. O-O?! $14 Nf6 {two} {comments} 5. d3 d6 1-0\n";

// Everything a game's text says, compared field by field.
void expectSameGame(const PgnGame& a, const PgnGame& b) {
    // Tags and notices are not compared here; the load-and-save test compares the tags itself.
    EXPECT_EQ(a.result, b.result);
    EXPECT_EQ(a.leadingComments, b.leadingComments);
    // A mismatch leaves this helper before the loop can index past the shorter list, but the
    // calling test goes on.
    ASSERT_EQ(a.moves.size(), b.moves.size());
    for (std::size_t i = 0; i < a.moves.size(); ++i) {
        EXPECT_EQ(a.moves[i].move.from, b.moves[i].move.from) << i;
        EXPECT_EQ(a.moves[i].move.to, b.moves[i].move.to) << i;
        EXPECT_EQ(a.moves[i].move.promotionKind(), b.moves[i].move.promotionKind()) << i;
        EXPECT_EQ(a.moves[i].nags, b.moves[i].nags) << i;
        EXPECT_EQ(a.moves[i].comments, b.moves[i].comments) << i;
        EXPECT_EQ(a.moves[i].variations, b.moves[i].variations) << i;
    }
    EXPECT_EQ(a.board.squares, b.board.squares);
}

TEST(PgnWhole, KeepsTagsCommentsNagsAndVariationsThroughLoadAndSave) {
    PgnReading r = readPgn(annotated);
    ASSERT_TRUE(r.game) << r.error;
    const PgnGame& g = *r.game;
    // Tags keep their order in the text, which is why ECO sits at index 7, right after the seven
    // standard ones.
    ASSERT_EQ(g.tags.size(), 10u);
    EXPECT_EQ(g.tags[0], (std::pair<std::string, std::string>{"Event", "Club \"Open\""}));
    EXPECT_EQ(g.tags[7], (std::pair<std::string, std::string>{"ECO", "C50"}));
    EXPECT_EQ(g.tags[9], (std::pair<std::string, std::string>{"Annotator", "Me"}));
    EXPECT_EQ(g.result, "1-0");
    EXPECT_EQ(g.leadingComments, std::vector<std::string>{"Opening remarks"});
    // Moves are counted per side, so index 3 is black's second move, Nc6, and index 6 is white's
    // fourth, O-O.
    ASSERT_EQ(g.moves.size(), 10u);
    EXPECT_EQ(g.moves[0].nags, std::vector<std::uint8_t>{1});
    EXPECT_EQ(g.moves[0].comments, std::vector<std::string>{"best by test"});
    EXPECT_EQ(g.moves[3].nags, std::vector<std::uint8_t>{5});
    // A variation hangs on the move it replaces. It is stored as text without its outer
    // parentheses, with the inner ones kept and the line break turned into a space.
    EXPECT_EQ(g.moves[3].variations, std::vector<std::string>{"2... d6 {Philidor} 3. d4 (3. Bc4)"});
    EXPECT_EQ(g.moves[4].comments, std::vector<std::string>{"a line comment"});
    // Signs and numbers share one list in reading order: "?!" gives 6, then $14 follows.
    EXPECT_EQ(g.moves[6].nags, (std::vector<std::uint8_t>{6, 14}));
    EXPECT_EQ(g.moves[7].comments, (std::vector<std::string>{"two", "comments"}));
    EXPECT_TRUE(g.notice.empty()) << g.notice;

    const std::string written = writePgn(g);
    // The extra tags come after Result, and a comment between the two moves makes the writer
    // repeat the number as "1... e5".
    EXPECT_NE(
        written.find("[Result \"1-0\"]\n[ECO \"C50\"]\n[WhiteElo \"2100\"]\n"
                     "[Annotator \"Me\"]\n\n{Opening remarks} 1. e4 $1 {best by test} 1... e5"),
        std::string::npos)
        << written;
    PgnReading again = readPgn(written);
    ASSERT_TRUE(again.game) << again.error << "\n" << written;
    EXPECT_EQ(again.game->tags, g.tags);
    expectSameGame(*again.game, g);
    // Writing what was just reread must give the identical text, so repeated saves do not drift.
    EXPECT_EQ(writePgn(*again.game), written);
}

// Moves played after the loaded ones are written bare; a move that replaces a loaded one
// drops the annotations from there on.
TEST(PgnWhole, AnnotationsFollowTheBoardWhileItAgrees) {
    PgnGame g = *readPgn(annotated).game;
    // fromSan reads the move against the current position, so it must be called before the board
    // changes; the assert guards the dereference on the next line.
    ASSERT_TRUE(fromSan(g.board, "Bg5"));
    g.board.move(*fromSan(g.board, "Bg5"));
    g.result = "*";
    g.setTag("White", "Anna B.");
    std::string written = writePgn(g);
    EXPECT_NE(written.find("[White \"Anna B.\"]"), std::string::npos);
    EXPECT_NE(written.find("5. d3 d6 6. Bg5 *"), std::string::npos) << written;

    // Takes back Bg5, d6 and d3, which leaves eight half-moves and white to play move 5.
    for (int i = 0; i < 3; ++i) {
        g.board.revert();
    }
    ASSERT_TRUE(fromSan(g.board, "Nc3"));
    g.board.move(*fromSan(g.board, "Nc3"));
    written = writePgn(g);
    // The ninth loaded move is still d3 in g.moves while the board now has Nc3. The first eight
    // agree, so the comments on Nf6 are still written.
    EXPECT_NE(written.find("{two} {comments} 5. Nc3 *"), std::string::npos) << written;

    // What a caller sets that the text cannot carry is left out rather than breaking it.
    g.setTag("Bad Name]", "x");
    // A closing brace would end the comment early. It is removed together with the doubled space
    // it leaves, giving "{closing brace}".
    g.moves[0].comments.push_back("closing } brace");
    // Not one of the PGN results, so the written text falls back to "*".
    g.result = "2-0";
    written  = writePgn(g);
    EXPECT_EQ(written.find("Bad Name"), std::string::npos);
    EXPECT_NE(written.find("{closing brace}"), std::string::npos) << written;
    EXPECT_NE(written.find("[Result \"*\"]"), std::string::npos);
    ASSERT_TRUE(readPgn(written).game) << written;
}

TEST(PgnWhole, UnderPromotionsRoundTrip) {
    const std::string text = "[FEN \"4k3/1P6/8/8/8/8/6p1/4K3 w - - 0 1\"]\n"
                             "1. b8=N g1=R+ 2. Kd2 Rg2+ *";
    PgnReading r           = readPgn(text);
    ASSERT_TRUE(r.game) << r.error;
    EXPECT_EQ(r.game->moves[0].move.promotionKind(), 3);
    EXPECT_EQ(r.game->moves[1].move.promotionKind(), 2);
    // Square index 1 is b8, where the new white knight still stands at the end; a reader that made
    // a queen would leave another value here.
    EXPECT_EQ(r.game->board.squares[1], 3);
    const std::string written = writePgn(*r.game);
    EXPECT_NE(written.find("1. b8=N g1=R+ 2. Kd2 Rg2+ *"), std::string::npos) << written;
    EXPECT_NE(written.find("[FEN \"4k3/1P6/8/8/8/8/6p1/4K3 w - - 0 1\"]"), std::string::npos);
    expectSameGame(*readPgn(written).game, *r.game);
}

TEST(PgnWhole, TellsWhenTheResultContradictsTheBoard) {
    // Pairs a text with a fragment its notice must contain. An unfinished "*" after mate counts as
    // no contradiction, while a tag that differs from the closing result does. The stalemate case
    // has no moves, so the starting position itself is judged.
    struct Case {
        const char* text;
        const char* notice;  // "" for none
    } cases[] = {
        {"1. f3 e5 2. g4 Qh4# 1-0", "does not match the final position, where white is checkmated"},
        {"1. f3 e5 2. g4 Qh4# 0-1", ""},
        {"1. f3 e5 2. g4 Qh4# *", ""},
        {"[Result \"0-1\"]\n1. e4 e5 1-0", "The Result tag says 0-1 but the moves end with 1-0"},
        {"[FEN \"k7/8/1Q6/8/8/8/8/K7 b - - 0 1\"]\n1-0", "a stalemate"},
        {"1. e4 e5 1-0", ""},  // a resignation: nothing on the board says otherwise
    };
    for (const Case& c : cases) {
        PgnReading r = readPgn(c.text);
        ASSERT_TRUE(r.game) << c.text << ": " << r.error;
        // The empty case needs its own comparison, because searching for an empty string succeeds
        // in any notice.
        if (*c.notice == 0) {
            EXPECT_EQ(r.game->notice, "") << c.text;
        } else {
            EXPECT_NE(r.game->notice.find(c.notice), std::string::npos)
                << c.text << " gave: " << r.game->notice;
        }
    }
    // The recorded result is kept.
    EXPECT_EQ(readPgn(cases[0].text).game->result, "1-0");
}

TEST(PgnWhole, HostileTextsGetAClearOutcome) {
    // A million-character comment is kept whole and written back.
    const std::string longComment(1000000, 'x');
    // The comment sits on the first move, so the move after it also shows that reading resumes at
    // the closing brace.
    PgnReading big = readPgn("1. e4 {" + longComment + "} e5 *");
    ASSERT_TRUE(big.game) << big.error;
    EXPECT_EQ(big.game->moves[0].comments.at(0).size(), longComment.size());
    EXPECT_NE(writePgn(*big.game).find(longComment), std::string::npos);

    // 5,000 nested variations read in one pass, are kept, and come back the same.
    std::string nested = "1. e4 e5 ";
    // Each level opens inside the one before it, which would make a reader that recurses per level
    // go 5,000 calls deep.
    for (int i = 0; i < 5000; ++i) {
        nested += "(1... d5 ";
    }
    nested += std::string(5000, ')') + " 2. Nf3 *";
    PgnReading deep = readPgn(nested);
    ASSERT_TRUE(deep.game) << deep.error;
    ASSERT_EQ(deep.game->moves.size(), 3u);
    ASSERT_EQ(deep.game->moves[1].variations.size(), 1u);
    // The stored text lacks the outermost pair of parentheses, so 4,999 of the 5,000 opening ones
    // remain.
    EXPECT_EQ(std::count(deep.game->moves[1].variations[0].begin(),
                         deep.game->moves[1].variations[0].end(), '('),
              4999);
    PgnReading deepAgain = readPgn(writePgn(*deep.game));
    ASSERT_TRUE(deepAgain.game) << deepAgain.error;
    EXPECT_EQ(deepAgain.game->moves[1].variations, deep.game->moves[1].variations);
    // The tail " 2. Nf3 *" is 9 characters long, so cutting 20 also removes 11 closing parentheses
    // and leaves 11 variations open.
    EXPECT_NE(readPgn(nested.substr(0, nested.size() - 20)).error.find("variation ( that is not"),
              std::string::npos);

    // Control characters in a tag read as spaces; quotes and backslashes come back escaped.
    PgnReading odd = readPgn("[White \"A\\\\B \\\"C\\\"\x01\x1b[2J\"]\n[Black \"\t\"]\n1. e4 *");
    ASSERT_TRUE(odd.game) << odd.error;
    // The two control characters become two spaces, one for one, and the printable "[2J" after
    // them stays.
    EXPECT_EQ(odd.game->tag("White"), "A\\B \"C\"  [2J");
    // A value made of a single tab becomes a single space and is not trimmed away.
    EXPECT_EQ(odd.game->tag("Black"), " ");
    const std::string written = writePgn(*odd.game);
    EXPECT_NE(written.find("[White \"A\\\\B \\\"C\\\"  [2J\"]"), std::string::npos) << written;
    EXPECT_EQ(readPgn(written).game->tag("White"), odd.game->tag("White"));

    // A variation before the first move is left out with a notice.
    PgnReading early = readPgn("(1. d4) 1. e4 *");
    ASSERT_TRUE(early.game) << early.error;
    EXPECT_NE(early.game->notice.find("left out"), std::string::npos);
}

// Builds games that differ in White's name alone, numbered from W0, so a test can tell which game
// ended up at a given place in the list.
std::string manyGames(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "[White \"W" + std::to_string(i)
                + "\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n"
                  "1. e4 e5 2. Nf3 1-0\n\n";
    }
    return text;
}

TEST(PgnList, ListsEveryGameWithoutReadingItsMovesAndFilters) {
    // Four games with traps for a scanner that skips the moves: brackets and a result inside a
    // comment, a result inside a variation, a game without a result, a tag on an escaped line, and
    // a game without tags.
    const std::string file =
        "\xEF\xBB\xBF[Event \"Open\"]\n[Date \"2026.03.01\"]\n[White \"Carlsen, Magnus\"]\n"
        "[Black \"Anna\"]\n[Result \"1/2-1/2\"]\n\n"
        "1. e4 {a [bracket] and 1-0 in a comment} e5 (1... c5 2. Nf3 0-1) 2. Nf3 Nc6 1/2-1/2\n\n"
        "[White \"anna\"]\n[Black \"Ben\"]\n\n1. d4 d5 2. c4\n"  // no result before the next game
        "[White \"Cara\"]\n[Black \"Dan\"]\n[Result \"0-1\"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n"
        "% an escaped line [White \"Nobody\"]\n"
        "1. e4 *\n";  // a game with no tags
    const PgnList list = listPgnGames(file);
    EXPECT_EQ(list.notice, "");
    ASSERT_EQ(list.games.size(), 4u);
    EXPECT_EQ(list.games[0].white, "Carlsen, Magnus");
    EXPECT_EQ(list.games[0].black, "Anna");
    EXPECT_EQ(list.games[0].result, "1/2-1/2");
    EXPECT_EQ(list.games[0].date, "2026.03.01");
    EXPECT_EQ(list.games[0].event, "Open");
    // The list counts full moves, whereas PgnGame::moves counts half-moves: the second game has
    // three half-moves, listed as 2.
    EXPECT_EQ(list.games[0].moves, 2);
    EXPECT_EQ(list.games[1].white, "anna");
    // With neither a Result tag nor a closing result, the entry reads "*".
    EXPECT_EQ(list.games[1].result, "*");
    EXPECT_EQ(list.games[1].moves, 2);
    EXPECT_EQ(list.games[2].result, "0-1");
    EXPECT_EQ(list.games[2].moves, 2);
    // The tag on the % line must not be taken for this game's, so its White name stays empty.
    EXPECT_EQ(list.games[3].white, "");
    EXPECT_EQ(list.games[3].moves, 1);

    // Reading the whole file yields the first game plus a notice; the slice for a single entry
    // must hold one game and so give none.
    EXPECT_NE(readPgn(file).game->notice.find("more than one game"), std::string::npos);
    EXPECT_EQ(readPgn(pgnGameText(file, list.games[2])).game->notice, "");
    const std::size_t moveCounts[] = {4, 3, 4, 1};
    for (std::size_t i = 0; i < list.games.size(); ++i) {
        PgnReading r = readPgn(pgnGameText(file, list.games[i]));
        ASSERT_TRUE(r.game) << i << ": " << r.error;
        EXPECT_EQ(r.game->moves.size(), moveCounts[i]) << i;
        EXPECT_EQ(r.game->tag("White"), list.games[i].white) << i;
    }

    // The search ignores case and looks at both players: Anna is Black in the first game and White
    // in the second.
    EXPECT_EQ(filterPgnList(list, "ANNA"), (std::vector<std::size_t>{0, 1}));
    // Spaces around the search words are ignored.
    EXPECT_EQ(filterPgnList(list, " dan "), (std::vector<std::size_t>{2}));
    EXPECT_EQ(filterPgnList(list, "").size(), 4u);
    EXPECT_TRUE(filterPgnList(list, "Zed").empty());
    PgnListEntry outside;
    // Starts exactly at the end of the text and asks for one byte more, so the range does not fit
    // and the result is empty.
    outside.offset = file.size();
    outside.length = 1;
    EXPECT_EQ(pgnGameText(file, outside), "");
}

TEST(PgnList, AHundredThousandGamesAreListedAndMoreAreCut) {
    // Two games over the limit, so the list must be cut and say so.
    const std::string text = manyGames(static_cast<int>(MAX_LISTED_GAMES) + 2);
    const PgnList list     = listPgnGames(text);
    ASSERT_EQ(list.games.size(), MAX_LISTED_GAMES);
    EXPECT_NE(list.notice.find("only the first 100000"), std::string::npos);
    // Names count from zero, so the last of 100,000 listed games is W99999.
    EXPECT_EQ(list.games.back().white, "W99999");
    EXPECT_EQ(list.games.back().moves, 2);
    EXPECT_EQ(listPgnGames(manyGames(3)).notice, "");

    // Long and odd tag values are cut and cleaned for the list; the game keeps its own.
    const PgnList odd = listPgnGames("[White \"" + std::string(1000, '\xc3')
                                     + "\"]\n"
                                       "[Black \"a\x01z\"]\n1. e4 *");
    ASSERT_EQ(odd.games.size(), 1u);
    EXPECT_LE(odd.games[0].white.size(), MAX_LISTED_TAG);
    EXPECT_EQ(odd.games[0].black, "a z");
    EXPECT_TRUE(listPgnGames("").games.empty());
    // A comment without tags, moves or a result does not count as a game.
    EXPECT_TRUE(listPgnGames("{only a comment}").games.empty());
}

}  // namespace
