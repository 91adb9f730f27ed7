/*
 * Checks the SAN writer and reader against moves named by coordinates, which serve as the
 * independent reference. Positions are reached by playing a coordinate line from the start, or set
 * up from a placement when a rare arrangement is wanted. Tables then compare the text written for
 * a move, the move read from a text, or the error a bad text gives. Whole games go both ways:
 * their history is written as SAN, then read back move by move on a fresh board, so each reading
 * depends on the ones before it.
 */
#include "notation/san.h"
#include "rules/coordinate_move.h"
#include "tests/notation/game_lines.h"
#include "tests/notation/placed_board.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Plays the line from the starting position; an empty line leaves that position. The check is an
// EXPECT because gtest's ASSERT cannot be used in a function that returns a value, so a bad line
// is reported and the board is still returned.
cgBoard played(std::string_view line) {
    cgBoard board;
    EXPECT_EQ(playCoordinateMoves(board, line), std::nullopt) << line;
    return board;
}

// The SAN of the move `coordinates` names on `board`.
std::string sanOf(const cgBoard& board, std::string_view coordinates) {
    // The lookup works on a duplicate, and the SAN is then written from the board as the caller
    // gave it.
    cgBoard copy                  = board.duplicate();
    std::optional<cgSimpleMove> m = findCoordinateMove(copy, coordinates);
    EXPECT_TRUE(m.has_value()) << coordinates;
    // A move that was not found gives an empty string instead of a read from an empty optional,
    // and the caller's comparison fails too.
    return m ? toSan(board, *m) : std::string();
}

// Splits at white space and drops tokens that begin with a digit, which removes move numbers and
// results: "1. e4 e5 1-0" leaves e4 and e5. A number joined to its move, as in "1.e4", would take
// the move with it.
std::vector<std::string> algebraicTokens(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> out;
    for (std::string token; in >> token;) {
        // Extraction with >> gives no empty token, so front() has a character. The cast keeps a
        // negative char out of isdigit, where it would be undefined.
        if (!std::isdigit(static_cast<unsigned char>(token.front()))) {
            out.push_back(token);
        }
    }
    return out;
}

std::string withoutMarks(std::string s) {
    std::erase_if(s, [](char c) { return c == '+' || c == '#'; });
    return s;
}

TEST(San, WritesEachFormOfMove) {
    struct Case {
        std::string_view before, move, san;
    };
    // Each move is written in the position its line leads to. In the fourth row d7d5 has just been
    // played, so e5d6 takes en passant and is written as a plain capture, exd6. A promotion
    // without a letter, such as b7a8, becomes a queen. In the row after it, f8 is empty once the
    // bishop has gone to g7, so the queen on g8 gives check.
    const Case cases[] = {
        {"e2e4 e7e5 g1f3 b8c6 f1c4 g8f6", "e1g1", "O-O"},
        {"d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7", "e1c1", "O-O-O"},
        {"d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 e1c1", "e8c8", "O-O-O"},
        {"e2e4 a7a6 e4e5 d7d5", "e5d6", "exd6"},
        {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6", "b7a8", "bxa8=Q"},
        {"h2h4 g7g5 h4g5 h7h6 g5h6 f8g7 h6h7 a7a6", "h7g8", "hxg8=Q+"},
        {"d2d4 d7d5 g1f3 g8f6", "b1d2", "Nbd2"},
        {"e2e4 d7d5", "f1b5", "Bb5+"},
        {"e2e4 f7f6 d2d4 g7g5", "d1h5", "Qh5#"},
        {"f2f3 e7e5 g2g4", "d8h4", "Qh4#"},
        {"e2e4 d7d5", "e4d5", "exd5"},
        {"", "g1f3", "Nf3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sanOf(played(c.before), c.move), c.san) << c.before << " / " << c.move;
    }
}

TEST(San, DisambiguatesByFileRankOrBoth) {
    struct Case {
        std::string_view placement, move, san;
    };
    // In the last row the knight on c1 also reaches d3, but leaving the first rank would open the
    // king on a1 to the rook on h1.
    const Case cases[] = {
        // Rooks on one file: the rank tells them apart.
        {"7k/8/8/R7/8/8/8/R6K", "a1a3", "R1a3"},
        // Rooks on one rank: the file.
        {"7k/8/8/8/8/8/8/R4R1K", "a1c1", "Rac1"},
        // Three queens: one rival on the file and one on the rank, so both; else the file.
        {"8/8/8/7k/8/Q7/8/Q1Q4K", "a1b2", "Qa1b2"},
        {"8/8/8/7k/8/Q7/8/Q1Q4K", "c1b2", "Qcb2"},
        // A pinned rival is no rival: no disambiguation.
        {"4k3/8/8/4N3/8/8/8/K1N4r", "e5d3", "Nd3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sanOf(placed(c.placement), c.move), c.san) << c.placement << " / " << c.move;
    }
}

TEST(San, WholeGamesRoundTrip) {
    for (const GameLine& line : gameLines) {
        const cgBoard game                 = played(line.coordinates);
        const std::vector<std::string> san = sanHistory(game);
        // The sizes must agree before the loops below index one list by the other.
        ASSERT_EQ(san.size(), game.moves.size()) << line.name;

        // The same text as the game writer, apart from the check and mate marks.
        const std::vector<std::string> expected = algebraicTokens(line.algebraic);
        ASSERT_EQ(expected.size(), san.size()) << line.name;
        for (std::size_t i = 0; i < san.size(); ++i) {
            EXPECT_EQ(withoutMarks(san[i]), expected[i]) << line.name << " move " << i;
        }

        // Reading starts again from the initial position and plays what was read, so a wrong
        // reading also upsets the moves after it.
        cgBoard replay;
        for (std::size_t i = 0; i < san.size(); ++i) {
            SanReading r = readSan(replay, san[i]);
            ASSERT_TRUE(r.move) << line.name << " " << san[i];
            EXPECT_EQ(r.move->from, game.moves[i].from);
            EXPECT_EQ(r.move->to, game.moves[i].to);
            replay.move(*r.move);
        }
        // From and to squares do not show which piece a pawn became; comparing the final squares
        // does.
        EXPECT_EQ(replay.squares, game.squares) << line.name;
    }
    // The loop strips the marks, so the mate sign is checked here. The index ties this line to the
    // order of the game list.
    EXPECT_EQ(sanHistory(played(gameLines[1].coordinates)).back(), "Be7#");
}

TEST(San, ReadsWhatOtherProgramsWrite) {
    struct Case {
        std::string_view before, text, coordinates;
    };
    // Each text is a looser spelling of a legal move: zeros for castling, a missing capture sign,
    // en passant suffixes, a promotion without "=" or without its piece, a needless origin square.
    // The result must equal the whole move record, so "bxa8" has to mean the queen promotion.
    const Case cases[] = {
        {"e2e4 e7e5 g1f3 b8c6 f1c4 g8f6", "0-0", "e1g1"},
        {"e2e4 e7e5 g1f3 b8c6 f1c4 g8f6", "O-O+!?", "e1g1"},
        {"d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7", "0-0-0", "e1c1"},
        {"e2e4 d7d5", "Bb5", "f1b5"},
        {"e2e4 d7d5", "exd5!", "e4d5"},
        {"e2e4 d7d5", "ed5", "e4d5"},
        {"e2e4 a7a6 e4e5 d7d5", "exd6e.p.", "e5d6"},
        {"e2e4 a7a6 e4e5 d7d5", "exd6 e.p.", "e5d6"},
        {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6", "bxa8Q", "b7a8"},
        {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6", "bxa8=q", "b7a8"},
        {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6", "bxa8", "b7a8"},
        {"d2d4 d7d5 g1f3 g8f6", "Nb1d2", "b1d2"},
        {"d2d4 d7d5 g1f3 g8f6", "Nb1-d2", "b1d2"},
        {"", "Ng1f3", "g1f3"},
        {"", "Pe4", "e2e4"},
        {"", "e4??", "e2e4"},
    };
    for (const Case& c : cases) {
        const cgBoard board = played(c.before);
        cgBoard copy        = board.duplicate();
        SanReading r        = readSan(board, c.text);
        ASSERT_TRUE(r.move) << c.text << " " << sanErrorText(r.error);
        // The coordinates in the table must name a legal move, since the lookup is dereferenced
        // directly.
        EXPECT_EQ(*r.move, *findCoordinateMove(copy, c.coordinates)) << c.text;
    }
}

// Each promotion piece, quiet and capturing, with check, for both colours: the SAN names
// the piece, and reading it back (in the forms other programs write) gives that record.
TEST(San, UnderPromotionsAreWrittenAndReadBack) {
    struct Case {
        std::string_view before, coordinates, san;
        std::vector<std::string_view> alsoRead;
    };
    const Case cases[] = {
        {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6",
         "b7a8n",
         "bxa8=N",
         {"bxa8N", "bxa8=n", "ba8=N"}},
        {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6", "b7b8r", "b8=R", {"b8R", "b7b8=R"}},
        {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6", "b7a8b", "bxa8=B", {"bxa8=B!?"}},
        {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6", "b7a8q", "bxa8=Q", {"bxa8", "bxa8Q"}},
        {"h2h4 g7g5 h4g5 h7h6 g5h6 f8g7 h6h7 a7a6", "h7g8r", "hxg8=R+", {"hxg8=R"}},
        {"h2h4 a7a5 h4h5 a5a4 h5h6 a4a3 h6g7 a3b2 g7h8n", "b2a1n", "bxa1=N", {"bxa1N"}},
    };
    for (const Case& c : cases) {
        const cgBoard board = played(c.before);
        EXPECT_EQ(sanOf(board, c.coordinates), c.san);
        cgBoard copy        = board.duplicate();
        const auto expected = findCoordinateMove(copy, c.coordinates);
        ASSERT_TRUE(expected);
        // The table row is const, so its list is copied before the written SAN joins the spellings
        // to be read back.
        std::vector<std::string_view> texts = c.alsoRead;
        texts.push_back(c.san);
        for (std::string_view text : texts) {
            SanReading r = readSan(board, text);
            ASSERT_TRUE(r.move) << text << ": " << sanErrorText(r.error);
            EXPECT_EQ(r.move->promotionKind(), expected->promotionKind()) << text;
            EXPECT_EQ(r.move->to, expected->to) << text;
        }
    }
    // One history with a promotion by each side. The rook on a1 gives no check because the knight
    // on b1 stands in its way.
    EXPECT_EQ(sanHistory(played("h2h4 a7a5 h4h5 a5a4 h5h6 a4a3 h6g7 a3b2 g7h8n b2a1r")),
              (std::vector<std::string>{"h4", "a5", "h5", "a4", "h6", "a3", "hxg7", "axb2",
                                        "gxh8=N", "bxa1=R"}));
}

TEST(San, NamesWhatIsWrongWithAMove) {
    struct Case {
        std::string_view before, text;
        SanError error;
    };
    // Illegal is for text that reads as a move which cannot be played here: "e4=Q" is well formed
    // though no pawn promotes on e4. Unreadable is for text that is no move at all, including the
    // empty string, a promotion to king or pawn and a promotion by a knight. Ambiguous needs two
    // candidates, here the knights on b1 and f3 that both reach d2.
    const Case cases[] = {
        {"", "e5", SanError::Illegal},
        {"", "Ke2", SanError::Illegal},
        {"", "O-O", SanError::Illegal},
        {"", "Nd2", SanError::Illegal},
        {"", "d3e4", SanError::Illegal},
        {"", "xyz", SanError::Unreadable},
        {"", "", SanError::Unreadable},
        {"", "e9", SanError::Unreadable},
        {"", "Zf3", SanError::Unreadable},
        {"", "N", SanError::Unreadable},
        {"", "\xff\xfe", SanError::Unreadable},
        {"", "e4=Q", SanError::Illegal},
        {"d2d4 d7d5 g1f3 g8f6", "Nd2", SanError::Ambiguous},
        {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6", "bxa8=K", SanError::Unreadable},
        {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6", "bxa8=P", SanError::Unreadable},
        {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6", "Nc3=N", SanError::Unreadable},
    };
    for (const Case& c : cases) {
        SanReading r = readSan(played(c.before), c.text);
        EXPECT_FALSE(r.move) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
}

}  // namespace
