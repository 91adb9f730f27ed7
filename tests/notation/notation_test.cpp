#include "notation/notation.h"
#include "rules/coordinate_move.h"
#include "tests/notation/game_lines.h"
#include "tests/notation/placed_board.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Compared character by character, including the space that starts each line. The date has to
// equal the one notationOf sets.
const std::string header = " [Event \"Korvane\"]\n"
                           " [Site \"Undefined site\"]\n"
                           " [Date \"22.12.2026 10:00\"]\n"
                           " [White \"Chessplayer1\"]\n"
                           " [Black \"Chessplayer2\"]\n"
                           " [Result \"1/2-1/2\"]\n";

// A move that cannot be played marks the test as failed, but the board is still returned with the
// moves made so far.
cgBoard played(std::string_view line) {
    cgBoard board;
    EXPECT_EQ(playCoordinateMoves(board, line), std::nullopt) << line;
    return board;
}

// Pins the header date, which would otherwise be the current one and make the expected text change
// from run to run.
cgNotation notationOf(const cgBoard& board) {
    cgNotation n(board);
    n.headerDate = "22.12.2026 10:00";
    return n;
}

// Takes the board by value, so the caller's position stays as it was. The text must hold at least
// one move, which the move played here provides.
std::string lastMoveText(cgBoard board, std::string_view move) {
    EXPECT_EQ(playCoordinateMoves(board, move), std::nullopt) << move;
    std::string text =
        cgNotation(board).writeFullNotation(NotationType::Algebraic, FormatType::None);
    // The writer ends with a space. Removing it makes the last remaining space the one before the
    // final move: "3. Nbd2 " gives "Nbd2".
    text.pop_back();
    return text.substr(text.rfind(' ') + 1);
}

// Compares the squares, the kind of move and the promotion, so a capture or promotion read as a
// plain move is noticed.
bool sameMoves(const std::vector<cgSimpleMove>& a, const std::vector<cgSimpleMove>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].from != b[i].from || a[i].to != b[i].to || a[i].kind != b[i].kind
            || a[i].queened != b[i].queened) {
            return false;
        }
    }
    return true;
}

TEST(NotationWriter, EmptyGameGivesNothingOrTheHeader) {
    cgNotation n = notationOf(cgBoard());
    EXPECT_EQ(n.writeFullNotation(NotationType::Algebraic, FormatType::None), "");
    EXPECT_EQ(n.writeFullNotation(NotationType::Algebraic, FormatType::PGN), header);
    EXPECT_EQ(n.writeFullNotation(NotationType::Coordinate, FormatType::PGN), header);
}

TEST(NotationWriter, WritesAlgebraicCoordinateAndDisplayForms) {
    cgNotation n = notationOf(played("e2e4 e7e5 g1f3"));
    EXPECT_EQ(n.writeFullNotation(NotationType::Algebraic, FormatType::None), "1. e4 e5 2. Nf3 ");
    // The coordinate form carries no move numbers, unlike the algebraic one.
    EXPECT_EQ(n.writeFullNotation(NotationType::Coordinate, FormatType::PGN),
              header + "e2-e4 e7-e5 g1-f3 ");
    EXPECT_EQ(n.getLogFriendlyNotation(), "1. e4 e5\n 2. Nf3 ");
    EXPECT_EQ(n.writeFullNotation(NotationType::Algebraic, FormatType::PGN),
              header + "1. e4 e5 2. Nf3 ");
    // The notation's own board is left as it was.
    EXPECT_EQ(n.board.moves.size(), 3u);
}

TEST(NotationWriter, BreaksTheDisplayFormBeforeTwoDigitNumbersButNotThreeDigit) {
    const std::string opera = notationOf(played(gameLines[0].coordinates)).getLogFriendlyNotation();
    EXPECT_NE(opera.find("b5\n 10. Nxb5"), std::string::npos);
    // Eleven characters reach just past the first break: eight for "1. e4 e5", then the line end,
    // a space and the 2.
    EXPECT_EQ(opera.substr(0, 11), "1. e4 e5\n 2");

    // 100 moves of knights going back and forth: move 100 gets no line break.
    cgBoard board;
    // Each round is four half-moves, so 50 rounds make 100 full moves and the single knight move
    // after them is number 101.
    for (int i = 0; i < 50; ++i) {
        playCoordinateMoves(board, "g1f3 g8f6 f3g1 f6g8");
    }
    playCoordinateMoves(board, "g1f3");
    const std::string log = cgNotation(board).getLogFriendlyNotation();
    EXPECT_NE(log.find("Ng8\n 99. Nf3"), std::string::npos);
    EXPECT_NE(log.find("Ng8 101. Nf3 "), std::string::npos);
}

TEST(NotationWriter, DisambiguatesByFileRankOrWholeSquare) {
    EXPECT_EQ(lastMoveText(played("g1f3 a7a6 d2d4 a6a5"), "b1d2"), "Nbd2");
    // Both rooks stand on the a-file, so the file would not tell them apart and the rank is used.
    EXPECT_EQ(lastMoveText(placed("4k3/8/8/R7/8/8/8/R3K3"), "a1a3"), "R1a3");
    // The queen on h4 shares its rank with e4 and its file with h1, and all three reach e1, so
    // only the whole square is unique. For the queen on e4 the file is enough, as neither of the
    // others stands on it.
    EXPECT_EQ(lastMoveText(placed("k7/8/8/8/4Q2Q/8/8/K6Q"), "h4e1"), "Qh4e1");
    EXPECT_EQ(lastMoveText(placed("k7/8/8/8/4Q2Q/8/8/K6Q"), "e4e1"), "Qee1");
}

TEST(NotationWriter, WritesWholeGamesAsTheyAreKnown) {
    for (const GameLine& g : gameLines) {
        cgNotation n = notationOf(played(g.coordinates));
        EXPECT_EQ(n.writeFullNotation(NotationType::Algebraic, FormatType::None), g.algebraic)
            << g.name;
    }
}

TEST(NotationReader, RoundTripsWholeGamesWithAndWithoutHeader) {
    for (const GameLine& g : gameLines) {
        const cgBoard game = played(g.coordinates);
        cgNotation written = notationOf(game);
        for (FormatType format : {FormatType::None, FormatType::PGN}) {
            // The braces matter: with round brackets after cgBoard this line would declare a
            // function.
            cgNotation reader(cgBoard{});
            reader.Read(written.writeFullNotation(NotationType::Algebraic, format));
            EXPECT_TRUE(sameMoves(reader.moves, game.moves)) << g.name;

            cgBoard restored;
            // LoadGame returns how many moves it played, so equality with the game's length shows
            // that none was refused.
            EXPECT_EQ(LoadGame(restored, reader), game.moves.size());
            EXPECT_EQ(restored.squares, game.squares) << g.name;
            EXPECT_EQ(restored.whiteTurnToMove(), game.whiteTurnToMove());
        }
    }
}

TEST(NotationReader, ReadsTextWhoseHeaderHoldsTheCurrentDate) {
    const cgBoard game = played(gameLines[1].coordinates);
    cgNotation reader(cgBoard{});
    // No headerDate is set here, so the reader has to get past a date that differs on each run.
    reader.Read(cgNotation(game).writeFullNotation(NotationType::Algebraic, FormatType::PGN));
    EXPECT_TRUE(sameMoves(reader.moves, game.moves));
}

struct ReadCase {
    const char* text;
    std::vector<const char*> moves;  // coordinate form of the moves read
};

TEST(NotationReader, HandlesMarksCommentsTagsAndEnds) {
    // A move counts only once a space follows it, so the first row loses Nf3 and the second keeps
    // it. One mark after a move is accepted, but "+!" or "!?" makes the token unreadable. A
    // skipped token does not pass the turn: after Ke7 it is still White's move, and Nc6 is then no
    // move of White's either. An unclosed comment or tag swallows the rest.
    const ReadCase cases[] = {
        {"1. e4 e5 2. Nf3", {"e2e4", "e7e5"}},
        {"1. e4 e5 2. Nf3 ", {"e2e4", "e7e5", "g1f3"}},
        {"1. e4 {a comment with spaces} e5 [Tag \"x y\"] 2. Nf3 ", {"e2e4", "e7e5", "g1f3"}},
        {"1. e4 {never closed e5 2. Nf3 ", {"e2e4"}},
        {"1. e4 [never closed e5 ", {"e2e4"}},
        {"1. e4 e5 2. Ke7 Nc6 ", {"e2e4", "e7e5"}},
        {"1. e4 e5 2. Nf3+! Nc6 ", {"e2e4", "e7e5"}},
        {"1. e4 e5 2. Nf3+ Nc6! 3. Bb5? a6!? ", {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"}},
        {"1. e4 e5 2. O-O ", {"e2e4", "e7e5"}},
        {"e2-e4 e7-e5 ", {"e2e4", "e7e5"}},
        {"", {}},
        {" ", {}},
        {"1.e4 e5 ", {}},
    };
    for (const ReadCase& c : cases) {
        cgNotation reader(cgBoard{});
        reader.Read(c.text);
        cgBoard board;
        std::vector<std::string> got;
        for (const cgSimpleMove& m : reader.moves) {
            // The board serves only to turn square numbers into names; no move is played on it.
            got.push_back(board.SquareNames[m.from] + board.SquareNames[m.to]);
        }
        EXPECT_EQ(got, std::vector<std::string>(c.moves.begin(), c.moves.end())) << c.text;
    }
}

TEST(NotationReader, SkipsATokenItsHintsCannotResolve) {
    // Knights on b1 and f3 both reach d2: "Nd2" names neither by a hint, is skipped, and
    // reading goes on with the next token, still for white.
    cgNotation reader(cgBoard{});
    reader.Read("1. Nf3 a6 2. d4 a5 3. Nd2 Nc3 ");
    // Also guards the access to the fifth move below. That move is Nc3, which the knight on f3
    // could not make.
    ASSERT_EQ(reader.moves.size(), 5u);
    cgBoard board;
    EXPECT_EQ(board.SquareNames[reader.moves[4].from], "b1");
}

TEST(LoadGame, StopsAtAMoveTheBoardCannotPlay) {
    cgNotation n(played("e2e4 e7e5 g1f3"));
    cgBoard other;
    ASSERT_EQ(playCoordinateMoves(other, "d2d4"), std::nullopt);
    // After d4 it is black's turn: e2e4 is no move of black's, so nothing is played.
    EXPECT_EQ(LoadGame(other, n), 0u);
    // The move already on the board stays; a refused load takes nothing back.
    EXPECT_EQ(other.moves.size(), 1u);
}

}  // namespace

namespace {

// An under-promotion stands in the saved text as a marker token before the move ("=N
// gxh8"), a form a reader that knows only queen promotions stops at instead of playing the
// pawn's move as a queen. The text reads back to the same pieces; the display form writes
// the standard "gxh8=N".
TEST(SavedText, UnderPromotionsAreWrittenWithAMarkerAndReadBack) {
    const cgBoard game =
        played("h2h4 a7a5 h4h5 a5a4 h5h6 a4a3 h6g7 a3b2 g7h8n b2a1r g1f3 a1a2 h8g6 b7b5");
    const std::string text =
        cgNotation(game).writeFullNotation(NotationType::Algebraic, FormatType::None);
    EXPECT_EQ(text, "1. h4 a5 2. h5 a4 3. h6 a3 4. hxg7 axb2 5. =N gxh8 =R bxa1 6. Nf3 R1xa2 "
                    "7. Ng6 b5 ");
    EXPECT_NE(cgNotation(game).getLogFriendlyNotation().find("5. gxh8=N bxa1=R"),
              std::string::npos);
    EXPECT_NE(cgNotation(game)
                  .writeFullNotation(NotationType::Coordinate, FormatType::None)
                  .find(" g7-h8=N b2-a1=R "),
              std::string::npos);

    cgNotation reader(cgBoard{});
    reader.Read(text);
    ASSERT_EQ(reader.moves.size(), game.moves.size());
    EXPECT_EQ(reader.moves[8].promotionKind(), 3);
    EXPECT_EQ(reader.moves[9].promotionKind(), 2);
    cgBoard restored;
    EXPECT_EQ(LoadGame(restored, reader), game.moves.size());
    EXPECT_EQ(restored.squares, game.squares);
    EXPECT_EQ(cgNotation(restored).writeFullNotation(NotationType::Algebraic, FormatType::None),
              text);

    // A marker before a move that promotes nothing ends the reading there; the standard
    // form a hand may have typed reads as the piece it names.
    cgNotation broken(cgBoard{});
    broken.Read("1. e4 =N e5 2. Nf3 ");
    EXPECT_EQ(broken.moves.size(), 1u);
    cgNotation typed(cgBoard{});
    typed.Read("1. h4 a5 2. h5 a4 3. h6 a3 4. hxg7 axb2 5. gxh8=N bxa1=B ");
    ASSERT_EQ(typed.moves.size(), 10u);
    EXPECT_EQ(typed.moves[8].promotionKind(), 3);
    EXPECT_EQ(typed.moves[9].promotionKind(), 4);
}

// Every game without an under-promotion is written exactly as the saved text always was:
// a queen promotion keeps its trailing "=Q" and no marker token appears.
TEST(SavedText, GamesWithoutUnderPromotionsCarryNoMarker) {
    for (const GameLine& g : gameLines) {
        const std::string text = notationOf(played(g.coordinates))
                                     .writeFullNotation(NotationType::Algebraic, FormatType::None);
        EXPECT_EQ(text, g.algebraic) << g.name;
        EXPECT_EQ(text.find(" ="), std::string::npos) << g.name;
    }
}

}  // namespace
