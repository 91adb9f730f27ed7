// Reading a move typed on the board: every accepted form, the promotions written with and
// without their piece, and the errors named in the box, for texts of any length and bytes.
#include "board_scene/typed_move.h"
#include "notation/fen.h"
#include "rules/board.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using korvane::board::readTypedMove;
using korvane::board::TypedMove;

// Each row of the two tables below goes the same way: a FEN becomes a board with its legal moves,
// readTypedMove matches the typed text against them, and the result is compared with the row. The
// board and the list travel together because a move's squares and legality mean something only for
// the board it was generated from. A text gives either moves and an empty error, or an error and
// no moves.
struct Position {
    cgBoard board;
    std::vector<cgSimpleMove> legal;
};

Position at(const std::string& fen) {
    // A FEN that fails to read is reported here without stopping the test, so the next line falls
    // back to a default board instead of reading an empty optional.
    const FenReading read = readFen(fen);
    EXPECT_TRUE(read.start.has_value()) << read.error;
    Position p{read.start ? read.start->board : cgBoard{}, {}};
    // With All, a pawn reaching the last rank is listed once per promotion piece, which is why a
    // bare "a8" is expected to leave four moves.
    p.legal = p.board.findStrictLegalMoves(p.board.whiteTurnToMove(), cgPromotions::All);
    return p;
}

std::string squares(const Position& p, const cgSimpleMove& m) {
    return p.board.SquareNames[m.from] + p.board.SquareNames[m.to];
}

const char* const START       = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* const TWO_KNIGHTS = "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1";
// The a7 pawn can promote on a8, and the king can still castle with the h1 rook, so one position
// serves both groups of rows.
const char* const PROMOTION   = "4k3/P7/8/8/8/8/8/4K2R w K - 0 1";

TEST(TypedMove, AcceptedFormsNameTheLegalMove) {
    struct Case {
        const char* fen;
        const char* text;
        const char* squares;  // from and to of the move named
        std::size_t count;    // 4: a promotion to be picked
        int promotion;        // the kind named, when count is 1
    };
    // Kind 5 is expected for "a8=Q"-like texts such as "a7a8q" and for plain moves such as "e4"
    // alike, so it alone doesn't show that a move promotes. Castling is named by the king's
    // squares, even when typed as king to rook, "e1h1".
    const Case cases[] = {
        {START, "e4", "e2e4", 1, 5},         {START, "  Nf3 ", "g1f3", 1, 5},
        {START, "e2e4", "e2e4", 1, 5},       {START, "g1-f3", "g1f3", 1, 5},
        {TWO_KNIGHTS, "Nbd2", "b1d2", 1, 5}, {TWO_KNIGHTS, "Nfd2+", "f3d2", 1, 5},
        {PROMOTION, "a8=N", "a7a8", 1, 3},   {PROMOTION, "a8=R+", "a7a8", 1, 2},
        {PROMOTION, "a7a8n", "a7a8", 1, 3},  {PROMOTION, "a7a8q", "a7a8", 1, 5},
        {PROMOTION, "a8", "a7a8", 4, 0},     {PROMOTION, "a7a8", "a7a8", 4, 0},
        {PROMOTION, "a8+", "a7a8", 4, 0},    {PROMOTION, "O-O", "e1g1", 1, 5},
        {PROMOTION, "0-0", "e1g1", 1, 5},    {PROMOTION, "e1g1", "e1g1", 1, 5},
        {PROMOTION, "e1h1", "e1g1", 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Position p    = at(c.fen);
        const TypedMove got = readTypedMove(p.board, p.legal, c.text);
        EXPECT_EQ(got.error, "");
        // This must stop the test on a mismatch, since front() on an empty list is undefined.
        ASSERT_EQ(got.moves.size(), c.count);
        EXPECT_EQ(squares(p, got.moves.front()), c.squares);
        if (c.count == 1) {
            EXPECT_EQ(got.moves.front().promotionKind(), c.promotion);
        }
    }
}

TEST(TypedMove, TextsThatNameNoMoveSayWhy) {
    const std::string tooLong(5000, 'e');
    // The literal is split because a hex escape takes in every hex digit that follows: "\x80e4"
    // would be read as a single escape.
    const std::string bytes("\xff\x01\x80"
                            "e4",
                            5);
    struct Case {
        const char* fen;
        std::string text;
        const char* error;
    };
    // "e2e4q" is well formed but matches no legal move, while "a7a8k" isn't a move at all, as a
    // king is no promotion piece.
    const Case cases[] = {
        {TWO_KNIGHTS, "Nd2", "Nd2: two knights can go there"},
        {START, "e5", "e5: no pawn can go there"},
        {START, "Nd4", "Nd4: no knight can go there"},
        {START, "O-O", "O-O: castling is not possible now"},
        {START, "e2e5", "e2e5: not a legal move now"},
        {START, "e2e4q", "e2e4q: not a legal move now"},
        {PROMOTION, "a7a8k", "a7a8k: not a move"},
        {START, "hello", "hello: not a move"},
        {START, "z9", "z9: not a move"},
        {START, "", "type a move, such as e4 or Nf3"},
        {START, tooLong, "eeeeeeeeeeeeeeee...: too long for a move"},
        {START, bytes, "???e4: not a move"},
    };
    for (const Case& c : cases) {
        // The trace shows the expected error, because the text itself can be 5000 characters long
        // or hold unprintable bytes.
        SCOPED_TRACE(c.error);
        const Position p    = at(c.fen);
        const TypedMove got = readTypedMove(p.board, p.legal, c.text);
        EXPECT_TRUE(got.moves.empty());
        EXPECT_EQ(got.error, c.error);
    }
}

}  // namespace
