// Moves made by hand on the board: dragging a piece (and the drags that are no move), and
// castling by the king's two-square move as well as by touching its rook.
#include "board_fixture.h"
#include "board_scene/board_keys.h"
#include "platform/render.h"

namespace board_test {
namespace {

using platform::Vec2;
using platform::Vec3;

class ByHand : public BoardScene {
protected:
    // Where a square (at `lift` above it: a piece's body) is on the canvas.
    Vec2 screenOf(const std::string& square, float lift = 0.4f) {
        platform::Camera* camera = h.scene().mainCamera();
        EXPECT_NE(camera, nullptr);
        const auto p = camera ? camera->worldToScreenPoint(
                           korvane::board::squarePosition(squareIndex(square)) + Vec3{0, lift, 0})
                              : std::nullopt;
        EXPECT_TRUE(p.has_value());
        return p.value_or(Vec2{});
    }
    // Presses on the piece on `from` and moves in steps to `to` (seen from the camera as it
    // is at each step), the button still down.
    void liftTo(const std::string& from, const std::string& to) {
        h.setPointer(screenOf(from));
        h.press();
        h.step();
        for (int i = 1; i <= 6; ++i) {
            const Vec2 a = screenOf(from), b = screenOf(to, 0.0f);
            h.setPointer(a + (b - a) * (static_cast<float>(i) / 6.0f));
            h.step();
        }
    }
    // The same, released there.
    void dragPiece(const std::string& from, const std::string& to) {
        liftTo(from, to);
        h.setPointer(screenOf(to, 0.0f));
        h.release();
        h.step();
    }
    Vec3 viewPosition(cgChessPieceScript* piece) { return piece->gameObject().position(); }
    Vec3 squareAt(const std::string& name) {
        return board().pieces()._getSquare(name)->gameObject().position();
    }
};

TEST_F(ByHand, DraggedPieceFollowsThePointerAndPlaysOnALegalSquare) {
    cgChessBoardScript& b    = load();
    cgChessPieceScript* pawn = b.pieces()._getPieceOn("e2");
    ASSERT_NE(pawn, nullptr);
    auto* orbit        = h.scene().findComponent<platform::OrbitCamera>();
    const float pitch  = orbit->pitch;
    const float turned = orbit->yawOffset;
    liftTo("e2", "e4");
    // In flight: lifted over the pieces, under the pointer, its targets shown; the camera
    // stays where it was (the press moves the piece, not the view).
    EXPECT_TRUE(b.handMoves().pieceDragged());
    EXPECT_FLOAT_EQ(orbit->pitch, pitch);
    EXPECT_FLOAT_EQ(orbit->yawOffset, turned);
    EXPECT_EQ(b.pieces().selectedPiece(), pawn);
    EXPECT_GT(viewPosition(pawn).y, squareAt("e2").y + 0.3f);
    EXPECT_LT(std::abs(viewPosition(pawn).z - squareAt("e4").z), 0.3f);
    cgSquareScript* e4 = b.pieces()._getSquare("e4");
    EXPECT_EQ(e4->currentColor(), e4->legalMoveToColor);
    h.release();
    h.step();
    settle();
    EXPECT_EQ(code("e4"), 1);
    EXPECT_EQ(b.pieces()._getPieceOn("e4"), pawn);
    EXPECT_EQ(b.game().san().front(), "e4");
    EXPECT_EQ(b.movesMade(), 2);  // and the computer answered
    EXPECT_FALSE(b.handMoves().pieceDragged());
}

// Drags that make no move put the piece back on its square and change nothing: a drop on a
// square it cannot reach, a drop off the board, a release outside the window, and a press
// that the window lost (it came up unseen, or the window went to the background).
TEST_F(ByHand, DragsThatAreNoMovePutThePieceBack) {
    enum class End {
        IllegalSquare,
        OffTheBoard,
        OutsideTheWindow,
        PointerLost,
        Background
    };
    for (const End end : {End::IllegalSquare, End::OffTheBoard, End::OutsideTheWindow,
                          End::PointerLost, End::Background}) {
        SCOPED_TRACE(static_cast<int>(end));
        cgChessBoardScript& b      = load();
        cgChessPieceScript* knight = b.pieces()._getPieceOn("g1");
        ASSERT_NE(knight, nullptr);
        const std::string saved0 = saved();
        h.setPointer(screenOf("g1"));
        h.press();
        h.step();
        h.setPointer(screenOf("g3", 0.0f));
        h.step();
        ASSERT_TRUE(b.handMoves().pieceDragged());
        switch (end) {
        case End::IllegalSquare:
            h.release();
            break;
        case End::OffTheBoard:
            h.setPointer(screenOf("g1", 0.0f) + Vec2{400, 0});
            h.step();
            h.release();
            break;
        case End::OutsideTheWindow:
            h.setPointer({-40, -40});
            h.step();
            h.release();
            break;
        case End::PointerLost:
            h.backend().next.pointerHeld = false;
            break;
        case End::Background:
            h.backend().next.windowHidden = true;
            break;
        }
        h.step();
        h.backend().next.windowHidden = false;
        settle();
        EXPECT_FALSE(b.handMoves().pieceDragged());
        EXPECT_EQ(b.movesMade(), 0);
        EXPECT_EQ(code("g1"), 3);
        EXPECT_EQ(b.pieces()._getPieceOn("g1"), knight);
        EXPECT_LT(Vec3::distance(viewPosition(knight), squareAt("g1")), 1e-3f);
        EXPECT_EQ(saved(), saved0);
    }
}

TEST_F(ByHand, ATinyDragIsAClick) {
    cgChessBoardScript& b = load();
    const Vec2 at         = screenOf("e2");
    h.drag(at, at + Vec2{3, 2}, 3);
    EXPECT_FALSE(b.handMoves().pieceDragged());
    EXPECT_EQ(b.pieces().selectedPiece(), b.pieces()._getPieceOn("e2"));
    touchSquare("e4");
    settle();
    EXPECT_EQ(code("e4"), 1);
}

TEST_F(ByHand, DragToTheLastRowAsksForThePiece) {
    h.prefs().setInt(korvane::pref::TWO_PLAYERS, 1);
    cgChessBoardScript& b = load();
    startPosition({{"e1", 6}, {"a7", 1}, {"e8", -6}}, BoardMode::PlayerVsPlayer);
    dragPiece("a7", "a8");
    h.step();
    ASSERT_TRUE(b.handMoves().promotionPicker().isOpen());
    EXPECT_EQ(b.movesMade(), 0);
    touchSquare("a5");  // the knight
    settle();
    EXPECT_EQ(code("a8"), 3);
    EXPECT_EQ(b.game().san().back(), "a8=N");
}

// The king castles by moving two squares toward its rook or by going onto the rook, by
// touch or by drag, on both wings and for both sides.
TEST_F(ByHand, KingCastlesByItsTwoSquareMoveOrOntoItsRook) {
    struct Case {
        bool white;
        const char* target;
        bool drag;
        const char* kingTo;
        const char* rookTo;
        const char* san;
    };
    const Case cases[] = {
        {true, "g1", false, "g1", "f1", "O-O"},    {true, "h1", false, "g1", "f1", "O-O"},
        {true, "c1", false, "c1", "d1", "O-O-O"},  {true, "a1", false, "c1", "d1", "O-O-O"},
        {true, "g1", true, "g1", "f1", "O-O"},     {false, "g8", false, "g8", "f8", "O-O"},
        {false, "c8", false, "c8", "d8", "O-O-O"}, {false, "a8", true, "c8", "d8", "O-O-O"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + (c.drag ? " by drag" : " by touch"));
        h.prefs().setInt(korvane::pref::TWO_PLAYERS, 1);
        cgChessBoardScript& b = load();
        startPosition({{"e1", 6}, {"a1", 2}, {"h1", 2}, {"e8", -6}, {"a8", -2}, {"h8", -2}},
                      BoardMode::PlayerVsPlayer, c.white);
        const std::string king = c.white ? "e1" : "e8";
        if (c.drag) {
            dragPiece(king, c.target);
            settle();
        } else {
            play(king, c.target);
        }
        ASSERT_EQ(b.movesMade(), 1);
        EXPECT_EQ(b.game().san().back(), c.san);
        EXPECT_EQ(code(c.kingTo), c.white ? 6 : -6);
        EXPECT_EQ(code(c.rookTo), c.white ? 2 : -2);
        cgChessPieceScript* rook = b.pieces()._getPieceOn(c.rookTo);
        ASSERT_NE(rook, nullptr);
        EXPECT_LT(Vec3::distance(viewPosition(rook), squareAt(c.rookTo)), 1e-3f);
    }
}

std::string fieldText(platform::TestHarness& h) {
    auto* field = h.component<platform::InputField>("MoveBoxField");
    return field ? field->text() : "<missing>";
}

// A typed move: played on Enter, or its fault named in the box with nothing changed; Escape
// closes the box (and opens no pause panel); a key press alone opens it, as in a window.
TEST_F(ByHand, TypedMovesPlayOrNameTheirFault) {
    cgChessBoardScript& b = load();
    h.typeText("Nf3");
    h.step();
    ASSERT_TRUE(b.handMoves().moveBoxOpen());
    EXPECT_EQ(fieldText(h), "Nf3");
    h.tapKey(platform::Key::Enter);
    settle();
    EXPECT_FALSE(b.handMoves().moveBoxOpen());
    EXPECT_EQ(code("f3"), 3);
    ASSERT_EQ(b.movesMade(), 2);

    const std::string before = saved();
    for (const char* text : {"Ke5", "e2e5", "Qxf7#", "e\xff\x01", "Nf3Nf3Nf3Nf3Nf3Nf3Nf3"}) {
        SCOPED_TRACE(text);
        h.typeText(text);
        h.step();
        h.tapKey(platform::Key::Enter);
        EXPECT_TRUE(b.handMoves().moveBoxOpen());
        EXPECT_NE(this->text("MoveBoxError"), "");
        EXPECT_EQ(b.movesMade(), 2);
        EXPECT_EQ(saved(), before);
        h.tapKey(platform::Key::Escape);
    }
    h.typeText("Ke5");
    h.step();
    h.tapKey(platform::Key::Enter);
    EXPECT_EQ(text("MoveBoxError"), "Ke5: no king can go there");
    h.tapKey(platform::Key::Escape);
    EXPECT_FALSE(b.handMoves().moveBoxOpen());
    EXPECT_FALSE(active("PausePanel"));

    h.tapKey(platform::Key::A);
    ASSERT_TRUE(b.handMoves().moveBoxOpen());
    h.typeText("3");
    h.step();
    EXPECT_EQ(fieldText(h), "a3");
    h.tapKey(platform::Key::Enter);
    settle();
    EXPECT_EQ(code("a3"), 1);
    EXPECT_EQ(b.movesMade(), 4);
}

TEST_F(ByHand, TypedPromotionNamesItsPieceOrAsksForIt) {
    h.prefs().setInt(korvane::pref::TWO_PLAYERS, 1);
    cgChessBoardScript& b = load();
    startPosition({{"e1", 6}, {"a7", 1}, {"h2", -1}, {"h5", -6}}, BoardMode::PlayerVsPlayer);
    h.typeText("a8");
    h.step();
    h.tapKey(platform::Key::Enter);
    ASSERT_TRUE(b.handMoves().promotionPicker().isOpen());
    touchSquare("a7");  // the rook
    settle();
    EXPECT_EQ(b.game().san().back(), "a8=R");
    h.typeText("h2h1n");
    h.step();
    h.tapKey(platform::Key::Enter);
    settle();
    EXPECT_FALSE(b.handMoves().promotionPicker().isOpen());
    EXPECT_EQ(b.game().san().back(), "h1=N");
}

// Escape puts a lifted piece back before it opens the pause panel; Ctrl+Z takes back as
// the Undo button does; Shift+F turns the board and leaves the game as it is.
TEST_F(ByHand, KeysPutBackTakeBackAndTurnTheBoard) {
    using platform::Key;
    cgChessBoardScript& b = load();
    touchPiece("e2");
    ASSERT_NE(b.pieces().selectedPiece(), nullptr);
    h.tapKey(Key::Escape);
    EXPECT_EQ(b.pieces().selectedPiece(), nullptr);
    EXPECT_FALSE(active("PausePanel"));
    h.tapKey(Key::Escape);
    EXPECT_TRUE(active("PausePanel"));
    h.tapKey(Key::Escape);
    EXPECT_FALSE(active("PausePanel"));

    play("e2", "e4");
    ASSERT_EQ(b.movesMade(), 2);
    h.pressKey(Key::LeftControl);
    h.tapKey(Key::Z);
    h.releaseKey(Key::LeftControl);
    settle();
    EXPECT_EQ(b.movesMade(), 0);
    EXPECT_EQ(code("e2"), 1);

    const Vec3 before = squareAt("e2");
    h.pressKey(Key::LeftShift);
    h.tapKey(Key::F);
    h.releaseKey(Key::LeftShift);
    h.step();
    EXPECT_NEAR(squareAt("e2").z, -before.z, 1e-3f);
    EXPECT_EQ(b.movesMade(), 0);
    EXPECT_FALSE(b.handMoves().moveBoxOpen());
    // The turned board still plays by touch, where its squares now are.
    ASSERT_TRUE(h.tapWorld(squareAt("d2") + Vec3{0, 0.4f, 0}));
    ASSERT_TRUE(h.tapWorld(squareAt("d4")));
    settle();
    EXPECT_EQ(code("d4"), 1);
}

// Ctrl+Shift+Z and Ctrl+Y play again what the take-back took: against the computer the
// player's move and its answer together, for two players both moves; refused with nothing
// taken back and after another move.
TEST_F(ByHand, RedoPlaysAgainWhatTheTakeBackTook) {
    using platform::Key;
    auto chord = [&](std::initializer_list<Key> held, Key key) {
        for (Key k : held) {
            h.pressKey(k);
        }
        h.tapKey(key);
        for (Key k : held) {
            h.releaseKey(k);
        }
        settle();
    };
    for (const int twoPlayers : {0, 1}) {
        SCOPED_TRACE(twoPlayers);
        h.prefs().setInt(korvane::pref::TWO_PLAYERS, twoPlayers);
        cgChessBoardScript& b = load();
        chord({Key::LeftControl}, Key::Y);  // nothing was taken back
        EXPECT_EQ(b.movesMade(), 0);
        play("e2", "e4");
        if (twoPlayers == 1) {
            play("d7", "d5");
            play("e4", "d5");  // a capture, to be counted again in the panel
            play("d8", "d5");
        }
        const std::vector<std::string> san = b.game().san();
        ASSERT_EQ(san.size(), twoPlayers == 1 ? 4u : 2u);
        const int takenWhite = b.presentation().capturedPieces().lost(true);
        chord({Key::LeftControl}, Key::Z);
        EXPECT_EQ(b.game().plies(), san.size() - 2);
        chord({Key::LeftControl, Key::LeftShift}, Key::Z);
        EXPECT_EQ(b.game().san(), san);
        EXPECT_EQ(b.presentation().capturedPieces().lost(true), takenWhite);
        EXPECT_TRUE(b.playerCanMove());
        EXPECT_FALSE(b.engineTurns().engineThinking());
        chord({Key::LeftControl}, Key::Y);  // once only
        EXPECT_EQ(b.game().san(), san);

        // Ctrl+Y after Ctrl+Z, then a new move forgets what was taken back.
        chord({Key::LeftControl}, Key::Z);
        chord({Key::LeftControl}, Key::Y);
        EXPECT_EQ(b.game().san(), san);
        chord({Key::LeftControl}, Key::Z);
        play("g1", "f3");
        const std::size_t plies = b.game().plies();
        chord({Key::LeftControl}, Key::Y);
        EXPECT_EQ(b.game().plies(), plies);
        EXPECT_FALSE(b.canRedo());
    }
}

// A right-click puts a lifted piece back, ends a drag in flight with the piece back on its
// square, and closes the promotion picker and the move box, as Escape does; it never opens
// the pause panel.
TEST_F(ByHand, RightClickCancelsALiftADragThePickerAndTheBox) {
    cgChessBoardScript& b = load();
    touchPiece("e2");
    ASSERT_NE(b.pieces().selectedPiece(), nullptr);
    h.rightClick(screenOf("e4", 0.0f));
    h.step();
    EXPECT_EQ(b.pieces().selectedPiece(), nullptr);
    EXPECT_FALSE(active("PausePanel"));

    cgChessPieceScript* pawn = b.pieces()._getPieceOn("d2");
    liftTo("d2", "d4");
    ASSERT_TRUE(b.handMoves().pieceDragged());
    h.rightClick(screenOf("d4", 0.0f));
    h.release();
    settle();
    EXPECT_FALSE(b.handMoves().pieceDragged());
    EXPECT_EQ(code("d2"), 1);
    EXPECT_EQ(b.movesMade(), 0);
    EXPECT_NEAR(viewPosition(pawn).z, squareAt("d2").z, 1e-3f);

    h.typeText("e4");
    h.step();
    ASSERT_TRUE(b.handMoves().moveBoxOpen());
    h.rightClick(screenOf("a3", 0.0f));
    h.step();
    EXPECT_FALSE(b.handMoves().moveBoxOpen());
    EXPECT_EQ(b.movesMade(), 0);

    h.prefs().setInt(korvane::pref::TWO_PLAYERS, 1);
    cgChessBoardScript& two = load();
    startPosition({{"e1", 6}, {"a7", 1}, {"e8", -6}}, BoardMode::PlayerVsPlayer);
    touchPiece("a7");
    touchSquare("a8");
    h.step();
    ASSERT_TRUE(two.handMoves().promotionPicker().isOpen());
    h.rightClick(screenOf("a8", 0.0f));
    h.step();
    EXPECT_FALSE(two.handMoves().promotionPicker().isOpen());
    EXPECT_EQ(code("a7"), 1);
    EXPECT_FALSE(active("PausePanel"));
}

// The Keys panel: from the pause panel, listing every key; Back or Escape returns to the
// pause panel, and the clock waits while it is open.
TEST_F(ByHand, TheKeysPanelOpensFromThePausePanelAndGoesBack) {
    using platform::Key;
    load();
    h.tapKey(Key::Escape);
    ASSERT_TRUE(active("PausePanel"));
    ASSERT_TRUE(h.tapObject("ShowKeys"));
    EXPECT_TRUE(active("KeysPanel"));
    EXPECT_FALSE(active("PausePanel"));
    const auto keys = korvane::board::boardKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(text("KeyName" + std::to_string(i)), keys[i].keys);
        EXPECT_EQ(text("KeyAction" + std::to_string(i)), keys[i].action);
    }
    // Typing does not open the move box behind the panel.
    h.typeText("e4");
    h.step();
    EXPECT_FALSE(board().handMoves().moveBoxOpen());
    ASSERT_TRUE(h.tapObject("CloseKeys"));
    EXPECT_FALSE(active("KeysPanel"));
    EXPECT_TRUE(active("PausePanel"));
    ASSERT_TRUE(h.tapObject("ShowKeys"));
    h.tapKey(Key::Escape);
    EXPECT_FALSE(active("KeysPanel"));
    EXPECT_TRUE(active("PausePanel"));
    h.tapKey(Key::Escape);
    EXPECT_FALSE(active("PausePanel"));
    // F11 switches full screen on the board too.
    h.tapKey(Key::F11);
    EXPECT_TRUE(h.backend().fullScreen);
}

// The keyboard alone plays a whole game for two at one table, the board turning for each
// player: Up shows the cursor, the arrows move it as the board is seen, Space lifts and puts
// down.
TEST_F(ByHand, SquareCursorPlaysAWholeGame) {
    using platform::Key;
    h.prefs().setInt(korvane::pref::TWO_PLAYERS, 1);
    cgChessBoardScript& b = load();
    ASSERT_EQ(b.mode(), BoardMode::PlayerVsPlayer);
    auto at = [&](std::uint8_t index) {
        const auto& names = b.game().board().SquareNames;
        const auto p      = h.scene().mainCamera()->worldToScreenPoint(squareAt(names.at(index)));
        return p.value_or(Vec2{});
    };
    // Presses the arrow that points from the cursor toward `target` on screen until it is
    // there.
    auto cursorTo = [&](const std::string& target) {
        const std::uint8_t goal = b.game().board().IndexFromCellName(target);
        for (int guard = 0; guard < 20 && b.handMoves().cursor() != goal; ++guard) {
            const Vec2 d = at(goal) - at(*b.handMoves().cursor());
            h.tapKey(std::abs(d.x) > std::abs(d.y) ? (d.x > 0 ? Key::Right : Key::Left)
                                                   : (d.y > 0 ? Key::Up : Key::Down));
        }
        ASSERT_EQ(b.handMoves().cursor(), goal) << target;
    };
    h.tapKey(Key::Up);
    ASSERT_EQ(b.handMoves().cursor(), squareIndex("e1"));
    cgSquareScript* e1 = b.pieces()._getSquare("e1");
    EXPECT_EQ(e1->currentSprite(), e1->hintSpr);
    for (const auto& [from, to] : {std::pair{"f2", "f3"}, std::pair{"e7", "e5"},
                                   std::pair{"g2", "g4"}, std::pair{"d8", "h4"}}) {
        cursorTo(from);
        h.tapKey(Key::Space);
        EXPECT_EQ(b.pieces().selectedPiece(), b.pieces()._getPieceOn(from));
        cursorTo(to);
        h.tapKey(Key::Space);
        settle();
    }
    EXPECT_EQ(b.game().san(), (std::vector<std::string>{"f3", "e5", "g4", "Qh4#"}));
    EXPECT_TRUE(b.game().over());
}

// Ctrl+C saves the game and puts its PGN on the clipboard; Ctrl+V starts from a game or FEN
// on the clipboard (an under-promotion and an en-passant square included), and restores the
// saved game when the clipboard holds neither.
TEST_F(ByHand, CopyAndPasteReachTheClipboard) {
    using platform::Key;
    auto chord = [&](Key k) {
        h.pressKey(Key::LeftControl);
        h.tapKey(k);
        h.releaseKey(Key::LeftControl);
        settle();
    };
    cgChessBoardScript& b = load();
    play("e2", "e4");
    ASSERT_EQ(b.movesMade(), 2);
    chord(Key::C);
    const std::string pgn = h.engine().app().clipboardText().value_or("");
    EXPECT_NE(pgn.find("1. e4 "), std::string::npos) << pgn;
    EXPECT_EQ(saved().rfind("1. e4 ", 0), 0u) << saved();

    h.engine().app().setClipboardText("1. a4 b5 2. axb5 a6 3. bxa6 Bb7 4. axb7 Nc6 5. bxa8=N *");
    chord(Key::V);
    ASSERT_GE(b.movesMade(), 9);
    EXPECT_EQ(b.game().san()[8], "bxa8=N");
    EXPECT_EQ(b.game().moves()[8].promotionKind(), 3);

    h.engine().app().setClipboardText(
        "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3");
    chord(Key::V);
    EXPECT_EQ(b.movesMade(), 0);
    touchPiece("e5");
    touchSquare("d6");  // the en-passant capture the FEN allows
    settle();
    EXPECT_EQ(b.game().san().front(), "exd6");
    const std::string kept = saved();

    // Text that is no game restores the saved game as before and leaves the saved text.
    h.engine().app().setClipboardText("not a game \xff");
    chord(Key::V);
    EXPECT_EQ(saved(), kept);
    EXPECT_EQ(h.engine().app().clipboardText(), "not a game \xff");
}

}  // namespace
}  // namespace board_test
