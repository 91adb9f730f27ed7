// The choice of piece for a pawn reaching its last row, by touch: every piece for either
// side, the picker taken back by Escape or a touch elsewhere, and an under-promotion saved
// and resumed.
#include "board_fixture.h"

namespace board_test {
namespace {

using Type = cgChessPieceScript::Type;
using korvane::pref::SAVED_GAME_LIST;

class Promotion : public BoardScene {
protected:
    // White to move with a pawn on a7, black with one on h2; two players at this device.
    cgChessBoardScript& promotionBoard(bool whiteToMove) {
        h.prefs().setInt(korvane::pref::TWO_PLAYERS, 1);
        cgChessBoardScript& b = load();
        startPosition({{"e1", 6}, {"a7", 1}, {"h2", -1}, {"e8", -6}}, BoardMode::PlayerVsPlayer,
                      whiteToMove);
        return b;
    }
    int pickerViews() {
        int n = 0;
        for (platform::GameObject* o : h.scene().findAllWithTag("piece")) {
            n += o->name() == "PromotionChoice" && !o->destroyed();
        }
        return n;
    }
};

TEST_F(Promotion, EachPieceForEitherSide) {
    struct Case {
        bool white;
        const char* from;
        const char* to;
        const char* slot;  // the square the piece stands on in the picker
        Type made;
        const char* san;
    };
    const Case cases[] = {
        {true, "a7", "a8", "a8", Type::WhiteQueen, "a8=Q+"},
        {true, "a7", "a8", "a7", Type::WhiteRook, "a8=R+"},
        {true, "a7", "a8", "a6", Type::WhiteBishop, "a8=B"},
        {true, "a7", "a8", "a5", Type::WhiteKnight, "a8=N"},
        {false, "h2", "h1", "h1", Type::BlackQueen, "h1=Q+"},
        {false, "h2", "h1", "h2", Type::BlackRook, "h1=R+"},
        {false, "h2", "h1", "h3", Type::BlackBishop, "h1=B"},
        {false, "h2", "h1", "h4", Type::BlackKnight, "h1=N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.san);
        cgChessBoardScript& b = promotionBoard(c.white);
        touchPiece(c.from);
        touchSquare(c.to);
        h.step();
        // The move waits for the choice: four pieces in the board's look, nothing played.
        ASSERT_TRUE(b.handMoves().promotionPicker().isOpen());
        EXPECT_EQ(pickerViews(), 4);
        EXPECT_EQ(b.movesMade(), 0);
        EXPECT_FALSE(b.pieces().acceptsPieceTouch());
        touchSquare(c.slot);
        settle();
        EXPECT_FALSE(b.handMoves().promotionPicker().isOpen());
        EXPECT_EQ(pickerViews(), 0);
        ASSERT_EQ(b.movesMade(), 1);
        EXPECT_EQ(code(c.to), static_cast<int>(c.made));
        EXPECT_EQ(b.game().san().back(), c.san);
        cgChessPieceScript* made = b.pieces()._getPieceOn(c.to);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->type, c.made);
        EXPECT_TRUE(made->gameObject().activeSelf());
    }
}

TEST_F(Promotion, EscapeOrATouchElsewhereTakesTheMoveBack) {
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "touch elsewhere");
        cgChessBoardScript& b = promotionBoard(true);
        touchPiece("a7");
        touchSquare("a8");
        h.step();
        ASSERT_TRUE(b.handMoves().promotionPicker().isOpen());
        if (byEscape) {
            h.tapKey(platform::Key::Escape);
        } else {
            touchSquare("d4");
        }
        settle();
        EXPECT_FALSE(b.handMoves().promotionPicker().isOpen());
        EXPECT_EQ(pickerViews(), 0);
        EXPECT_EQ(b.movesMade(), 0);
        EXPECT_EQ(code("a7"), 1);
        // The pawn, which the picker covered, shows on its square again, and Escape did not
        // open the pause panel on its way.
        cgChessPieceScript* pawn = b.pieces()._getPieceOn("a7");
        ASSERT_NE(pawn, nullptr);
        EXPECT_TRUE(pawn->gameObject().activeSelf());
        EXPECT_FALSE(active("PausePanel"));
        // The move can be made again.
        touchPiece("a7");
        touchSquare("a8");
        h.step();
        EXPECT_TRUE(b.handMoves().promotionPicker().isOpen());
    }
}

// A one-player game with an under-promotion is saved in the text's marker form and resumes
// with the knight on the board and in the log.
TEST_F(Promotion, UnderPromotionSavedAndResumed) {
    h.prefs().setString(SAVED_GAME_LIST, "1. a4 b5 2. axb5 a6 3. bxa6 Bb7 4. axb7 Nc6 ");
    cgChessBoardScript& b = load();
    ASSERT_EQ(b.movesMade(), 8);
    touchPiece("b7");
    touchSquare("a8");
    h.step();
    ASSERT_TRUE(b.handMoves().promotionPicker().isOpen());
    touchSquare("a5");  // the knight
    settle();
    ASSERT_GE(b.movesMade(), 9);
    EXPECT_EQ(b.game().san()[8], "bxa8=N");
    const std::string savedText = saved();
    EXPECT_EQ(savedText.rfind("1. a4 b5 2. axb5 a6 3. bxa6 Bb7 4. axb7 Nc6 5. =N bxa8 ", 0), 0u)
        << savedText;

    const int made = b.movesMade();
    h.load("Chess_3D");
    h.step();
    cgChessBoardScript& resumed = board();
    ASSERT_EQ(resumed.movesMade(), made);
    EXPECT_EQ(resumed.game().san()[8], "bxa8=N");
    EXPECT_EQ(resumed.game().moves()[8].promotionKind(), 3);
    EXPECT_NE(text("MoveLogText").find("bxa8=N"), std::string::npos);
}

}  // namespace
}  // namespace board_test
