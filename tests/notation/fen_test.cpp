/*
 * Checks that a FEN becomes a board that can be played on, and that the board can be written back
 * as the same text. readFen gives either a start, holding the board and its two counters, or an
 * error that names the field at fault, so the tests make sure the start exists before they use it.
 * Moves in coordinate form are then played on that board. writeFen takes the counters of the
 * starting position and adds what the moves played since have changed.
 */
#include "notation/fen.h"
#include "notation/san.h"
#include "rules/coordinate_move.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Fen, StandardStartReadsAsTheStandardBoard) {
    FenReading r = readFen(STANDARD_START_FEN);
    ASSERT_TRUE(r.start) << r.error;
    const cgBoard standard;
    EXPECT_EQ(r.start->board.squares, standard.squares);
    EXPECT_TRUE(r.start->board.whiteTurnToMove());
    EXPECT_EQ(writeFen(r.start->board), STANDARD_START_FEN);
    EXPECT_EQ(writeFen(standard), STANDARD_START_FEN);
    EXPECT_TRUE(startsFromStandardPosition(r.start->board));
}

TEST(Fen, PositionsRoundTripAndPlayByTheirRights) {
    // The positions differ in castling rights, side to move and counters, among them a clock of 99
    // and a lone K right, so a field that was dropped or reset would change the text.
    const std::string_view fens[] = {
        "r3k2r/pppq1ppp/2n2n2/3pp3/3PP3/2N2N2/PPPQ1PPP/R3K2R w KQkq - 4 8",
        "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 10 40",
        "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
        "8/8/8/4k3/8/8/8/4K3 b - - 99 120",
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    };
    for (std::string_view fen : fens) {
        FenReading r = readFen(fen);
        ASSERT_TRUE(r.start) << fen << ": " << r.error;
        GameStart& s = *r.start;
        // The en passant target after 1. e4 has no capture: written as "-".
        std::string expected(fen);
        if (auto at = expected.find(" e3 "); at != std::string::npos) {
            // Four characters, the target with a space on both sides, give way to three, so the
            // neighbouring fields keep their single spaces. Just the last position contains " e3
            // ".
            expected.replace(at, 4, " - ");
        }
        EXPECT_EQ(writeFen(s.board, s.halfMoveClock, s.fullMoveNumber), expected);
    }
    // Castling is exactly what the field grants.
    FenReading r = readFen("r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1");
    cgBoard& b   = r.start->board;
    EXPECT_FALSE(findCoordinateMove(b, "e8g8"));
    EXPECT_TRUE(findCoordinateMove(b, "e8c8"));
    // Hands the turn to White. On the first rank the rook on b8 attacks just b1, which the king
    // does not cross, so e1c1 is refused for want of the right.
    ASSERT_EQ(playCoordinateMoves(b, "a8b8"), std::nullopt);
    EXPECT_TRUE(findCoordinateMove(b, "e1g1"));
    EXPECT_FALSE(findCoordinateMove(b, "e1c1"));
}

TEST(Fen, CountersAndEnPassantFollowTheMovesPlayed) {
    FenReading r = readFen("4k3/3p4/8/4P3/8/8/8/4K3 b - - 3 30");
    ASSERT_TRUE(r.start) << r.error;
    cgBoard& b = r.start->board;
    ASSERT_EQ(playCoordinateMoves(b, "d7d5"), std::nullopt);
    // The pawn move resets the clock from 3 to 0, and Black's move raises the number from 30 to
    // 31. The target d6 is written because the pawn on e5 can capture there.
    EXPECT_EQ(writeFen(b, 3, 30), "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 31");
    EXPECT_EQ(toSan(b, *findCoordinateMove(b, "e5d6")), "exd6");
    ASSERT_EQ(playCoordinateMoves(b, "e1e2 e8e7"), std::nullopt);
    // Two king moves later the clock is 2, the number 32 and the target gone. The arguments are
    // still 3 and 30, the counters of the start.
    EXPECT_EQ(writeFen(b, 3, 30), "8/4k3/8/3pP3/8/8/4K3/8 w - - 2 32");
}

TEST(Fen, RefusesWhatItCannotUseNamingTheField) {
    struct Case {
        // The words are a piece of the expected message, so the rest of its wording may change
        // freely.
        std::string_view fen, words;
    };
    // Some positions appear twice to pin both the field and the detail named, as with the pawn on
    // a1. Others are well formed but impossible: 24 queens and a king make 25 white pieces, a
    // knight on e2 stands where the passing pawn came from, and a rook on e2 checks Black while
    // White is to move.
    const Case cases[] = {
        {"", "4 to 6 fields"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "4 to 6 fields"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1", "placement"},
        {"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "'9'"},
        {"rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "rank 7"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1", "'X'"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w kq - 0 1", "white has 0 kings"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBKKBNR w kq - 0 1", "white has 2 kings"},
        {"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", "pawn on the first or last rank"},
        {"4k3/8/8/8/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/4K3 w - - 0 1", "more pieces than a game holds"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "side to move"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkqK - 0 1", "castling field"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w XY - 0 1", "castling field"},
        {"4k3/8/8/8/8/8/8/4K3 w K - 0 1", "castling field: K"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e3 0 1", "en passant field"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 1", "en passant field"},
        {"4k3/8/8/8/3p4/8/8/4K3 b - e3 0 3", "no pawn can just have passed e3"},
        {"4k3/8/8/8/3pP3/8/4N3/4K3 b - e3 0 3", "no pawn can just have passed e3"},
        {"4k3/8/8/8/8/8/4R3/4K3 w - - 0 1", "\"w\", but the side not to move (black) is in check"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",
         "piece placement: 7 ranks instead of 8"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1",
         "rank 1 has 7 squares instead of 8"},
        {"bogus", "found 1: \"bogus\""},
        {"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", "(a1)"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1", "half-move clock"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0", "move number"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 99999999999", "move number"},
        {"\xff\xfe/\x01/8/8/8/8/8/8 w - - 0 1", "placement: the byte 0xff is not a piece letter"},
    };
    for (const Case& c : cases) {
        FenReading r = readFen(c.fen);
        EXPECT_FALSE(r.start) << c.fen;
        EXPECT_NE(r.error.find(c.words), std::string::npos) << c.fen << " gave: " << r.error;
    }
    // One field of 10000 digits must end in a refusal like any other bad text.
    EXPECT_FALSE(readFen(std::string(10000, '8')).start);
}

// A FEN copied after a double step names its en passant square: the capture is a legal
// first move, in either colour, also through the search's board copies; once another
// move has been made the chance is gone, and taking the moves back brings it back.
TEST(Fen, AnEnPassantCaptureIsALegalFirstMove) {
    // In the third position pawns on f4 and h4 can both take on g3, so the SAN has to name the
    // file of the one that moves.
    struct Case {
        const char* fen;
        const char* capture;
        const char* san;
    } cases[] = {
        {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3", "d4e3", "dxe3"},
        {"rnbqkbnr/pppp1ppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq e6 0 3", "d5e6", "dxe6"},
        {"4k3/8/8/8/5pPp/8/8/4K3 b - g3 0 1", "h4g3", "hxg3"},
    };
    for (const Case& c : cases) {
        FenReading r = readFen(c.fen);
        ASSERT_TRUE(r.start) << c.fen << ": " << r.error;
        cgBoard& b = r.start->board;
        EXPECT_EQ(writeFen(b, r.start->halfMoveClock, r.start->fullMoveNumber), c.fen);
        auto capture = findCoordinateMove(b, c.capture);
        ASSERT_TRUE(capture) << c.fen;
        EXPECT_TRUE(capture->isEnPassant());
        EXPECT_EQ(toSan(b, *capture), c.san);
        cgBoard copy = b.duplicate();
        EXPECT_TRUE(findCoordinateMove(copy, c.capture)) << "a copy keeps the chance";
        b.move(*capture);
        EXPECT_EQ(b.squares[capture->attackingSquare], 0);
        // Taking the capture back must restore the target along with the pieces, or the text
        // written next would show "-" in its place.
        b.revert();
        EXPECT_EQ(writeFen(b, r.start->halfMoveClock, r.start->fullMoveNumber), c.fen);
    }
    // A quiet first move ends the chance.
    FenReading r = readFen(cases[0].fen);
    cgBoard& b   = r.start->board;
    // Two knight moves bring the turn back to Black with the pawns still on d4 and e4, so the
    // refusal can come just from the chance having passed.
    ASSERT_EQ(playCoordinateMoves(b, "g8f6 g1f3"), std::nullopt);
    EXPECT_FALSE(findCoordinateMove(b, "d4e3"));
}

TEST(Fen, MissingCountersReadAsAFreshGame) {
    // The text also has leading blanks, a run of blanks between fields and a line ending, as
    // copied text may have; none of them counts as a field.
    FenReading r = readFen("  4k3/8/8/8/8/8/8/4K3   b - -\r\n");
    ASSERT_TRUE(r.start) << r.error;
    EXPECT_EQ(r.start->halfMoveClock, 0);
    EXPECT_EQ(r.start->fullMoveNumber, 1);
    EXPECT_FALSE(r.start->board.whiteTurnToMove());
}

}  // namespace
