// What the squares and the log tell the player: check, the last move, the hint and the
// move log in standard notation, through take-backs, restores and the view switch.
#include "board_fixture.h"
#include "board_scene/log_view.h"
#include "board_scene/move_log_rows.h"

namespace board_test {
namespace {

using korvane::pref::TWO_PLAYERS;

class BoardMarks : public BoardScene {
protected:
    std::string look(const std::string& square) {
        cgSquareScript* s = board().pieces()._getSquare(square);
        if (s->currentSprite() == s->legalSpr && s->currentColor() == s->legalMoveToColor) {
            return "target";
        }
        if (s->currentColor() == s->checkColor) {
            return "check";
        }
        if (s->currentColor() == s->recentMoveColor) {
            return "last";
        }
        if (s->currentSprite() == s->hintSpr && s->currentColor() == s->hintColor) {
            return "hint";
        }
        if (s->currentColor() == s->fromMoveToColor) {
            return "selected";
        }
        return s->currentColor() == s->startColor ? "" : "other";
    }
    std::vector<std::string> marked(const std::string& kind) {
        std::vector<std::string> names;
        for (cgSquareScript* s : board().getSquares()) {
            if (look(s->uniqueName) == kind) {
                names.push_back(s->uniqueName);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    void switchView() {
        ASSERT_TRUE(h.tapObject("ViewBut"));
        settle();
        h.stepSeconds(1.0f);
        settle();
    }
};

using Names = std::vector<std::string>;

TEST_F(BoardMarks, TheMarksAreDistinctColours) {
    cgChessBoardScript& b     = load();
    cgSquareScript* s         = b.pieces()._getSquare("e4");
    const platform::Color red = s->checkColor;
    EXPECT_GT(red.r, 0.8f);
    EXPECT_LT(red.g, 0.3f);
    for (platform::Color c : {s->recentMoveColor, s->legalMoveToColor, s->hintColor}) {
        EXPECT_FALSE(c.r > 0.8f && c.g < 0.4f && c.b < 0.4f) << "reads as red";
    }
    EXPECT_NE(s->recentMoveColor, s->legalMoveToColor);
    // The selected square stands apart from the last move and the targets in lightness, which
    // the common colour-vision deficiencies keep (they confuse hues, red-green or blue-yellow),
    // and in hue for everyone else.
    auto lightness = [](platform::Color c) {
        return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    };
    const platform::Color selected = s->fromMoveToColor;
    EXPECT_GT(lightness(s->recentMoveColor) - lightness(selected), 0.3f);
    EXPECT_GT(lightness(s->legalMoveToColor) - lightness(selected), 0.2f);
    EXPECT_GT(selected.b, selected.g + 0.4f);  // violet, where the amber and green have little blue
    EXPECT_NE(s->hintSpr, s->legalSpr);
    EXPECT_NE(s->hintSpr, s->selectSpr);
}

TEST_F(BoardMarks, LastMoveOfBothSidesStaysThroughSelectionTakeBackAndViewSwitch) {
    cgChessBoardScript& b =
        load([](cgChessBoardScript& c) { c.engineTurns().setEarlyVariety(false); });
    play("e2", "e4");
    ASSERT_EQ(b.movesMade(), 2);
    const cgSimpleMove reply = b.game().moves().back();
    const auto& n            = b.game().board().SquareNames;
    Names engine{n[reply.from], n[reply.to]};
    std::sort(engine.begin(), engine.end());
    EXPECT_EQ(marked("last"), engine);  // the computer's move

    touchPiece("d2");  // a selection keeps the last move in view
    EXPECT_EQ(marked("last"), engine);
    EXPECT_EQ(marked("selected"), Names{"d2"});
    EXPECT_EQ(marked("target"), (Names{"d3", "d4"}));
    touchPiece("d2");
    EXPECT_TRUE(marked("selected").empty());
    EXPECT_TRUE(marked("target").empty());

    switchView();
    EXPECT_FALSE(b.presentation().displaysIn3d());
    EXPECT_EQ(marked("last"), engine);

    play("g1", "f3");
    b.CheckStepBack();
    h.step();
    EXPECT_EQ(marked("last"), engine);  // back at the position after the first pair
    b.CheckStepBack();
    h.step();
    EXPECT_TRUE(marked("last").empty());
}

TEST_F(BoardMarks, TwoPlayersSeeEachOthersLastMoveAndCheck) {
    h.prefs().setInt(TWO_PLAYERS, 1);
    cgChessBoardScript& b = load();
    play("e2", "e4");
    EXPECT_EQ(marked("last"), (Names{"e2", "e4"}));
    play("f7", "f6");
    EXPECT_EQ(marked("last"), (Names{"f6", "f7"}));
    play("d1", "h5");
    EXPECT_EQ(marked("check"), Names{"e8"});
    EXPECT_EQ(marked("last"), (Names{"d1", "h5"}));
    play("g7", "g6");
    EXPECT_TRUE(marked("check").empty());
    EXPECT_EQ(text("MoveLogText"), "1. e4 f6\n2. Qh5+ g6");
    EXPECT_EQ(b.movesMade(), 4);
}

TEST_F(BoardMarks, CheckAndMateShowOnTheBoardAndInTheLog) {
    // Fool's mate against the computer, restored from the saved game.
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. f3 e5 2. g4 Qh4 ");
    cgChessBoardScript& b = load();
    ASSERT_TRUE(b.game().over());
    EXPECT_EQ(marked("check"), Names{"e1"});
    EXPECT_EQ(marked("last"), (Names{"d8", "h4"}));
    EXPECT_EQ(text("MoveLogText"), "1. f3 e5\n2. g4 Qh4#");
    // The saved text stays as it was written.
    EXPECT_EQ(saved(), "1. f3 e5 2. g4 Qh4 ");
    // A later end (a flag falling, a resignation) leaves the result as it was.
    b.endGame({korvane::game::GameEndReason::TimeForfeit, korvane::game::GameOutcome::WhiteWins});
    EXPECT_EQ(b.game().end()->reason, korvane::game::GameEndReason::Checkmate);
    EXPECT_EQ(text("GameOverText"), "Checkmate \u2014 Black wins, 0\u20131");
    // The final position is for looking at: no piece can be picked up.
    ASSERT_TRUE(h.tapObject("HideResult"));
    h.step();
    touchPiece("e1");
    EXPECT_EQ(b.pieces().selectedPiece(), nullptr);
    switchView();
    EXPECT_EQ(marked("check"), Names{"e1"});
}

TEST_F(BoardMarks, HintHasItsOwnLookAndClearsAtTheNextMove) {
    cgChessBoardScript& b =
        load([](cgChessBoardScript& c) { c.engineTurns().setEarlyVariety(false); });
    b.engineTurns().SuggestMove();
    h.step(2);
    ASSERT_EQ(marked("hint").size(), 2u);
    touchPiece("a2");  // selecting another piece keeps the hint
    EXPECT_EQ(marked("hint").size(), 2u);
    touchSquare("a3");
    settle();
    EXPECT_TRUE(marked("hint").empty());
    EXPECT_EQ(marked("last").size(), 2u);
}

TEST_F(BoardMarks, LogFollowsTakeBacksAndRestores) {
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. e4 d5 2. exd5 Qxd5 3. Nc3 Qe5+ ");
    cgChessBoardScript& b = load();
    ASSERT_EQ(b.movesMade(), 6);
    EXPECT_EQ(marked("check"), Names{"e1"});
    EXPECT_EQ(text("MoveLogText"), "1. e4 d5\n2. exd5 Qxd5\n3. Nc3 Qe5+");
    EXPECT_EQ(logLine(2), "3. Nc3 Qe5+");
    b.CheckStepBack();
    h.step();
    EXPECT_EQ(text("MoveLogText"), "1. e4 d5\n2. exd5 Qxd5");
    EXPECT_EQ(logLine(1), "2. exd5 Qxd5");
    EXPECT_EQ(logLine(2), "");
    EXPECT_TRUE(marked("check").empty());
    EXPECT_EQ(marked("last"), (Names{"d5", "d8"}));
}

// In two-player games on the flat board, the board and its pieces turn together for the
// player to move: the camera half round and every picture with it.
TEST_F(BoardMarks, TwoPlayersFlatBoardTurnsWithItsPieces) {
    h.prefs().setInt(TWO_PLAYERS, 1);
    cgChessBoardScript& b = load();
    switchView();
    ASSERT_FALSE(b.presentation().displaysIn3d());
    platform::GameObject& camera = h.scene().mainCamera()->gameObject();
    auto upright                 = [&](float screenUpZ) {
        int shown = 0;
        for (platform::GameObject* image : h.scene().findAllWithTag("2d")) {
            if (image->activeInHierarchy()) {
                ++shown;
                EXPECT_FALSE(image->getComponent<platform::SpriteRenderer>()->flipY);
                // A picture's top lies along its forward axis.
                EXPECT_NEAR(image->forward().z, screenUpZ, 1e-4f);
            }
        }
        EXPECT_EQ(shown, 32);
    };
    EXPECT_NEAR(camera.up().z, -1.0f, 1e-4f);  // white at the bottom
    upright(-1.0f);
    play("e2", "e4");
    h.stepSeconds(2.0f);
    settle();
    EXPECT_NEAR(camera.up().z, 1.0f, 1e-4f);  // black to move: black at the bottom
    upright(1.0f);
    EXPECT_LT(h.find("P2Panel")->position().y, h.find("P1Panel")->position().y);
    play("e7", "e5");
    h.stepSeconds(2.0f);
    settle();
    EXPECT_NEAR(camera.up().z, -1.0f, 1e-4f);
    upright(-1.0f);
    EXPECT_EQ(b.movesMade(), 2);
}

TEST(MoveLogRows, GameBegunByBlackOpensWithAnEllipsis) {
    std::vector<std::int8_t> squares(64, 0);
    squares[static_cast<std::size_t>(squareIndex("e1"))] = 6;
    squares[static_cast<std::size_t>(squareIndex("e8"))] = -6;
    squares[static_cast<std::size_t>(squareIndex("a7"))] = -2;
    cgBoard board(squares, 8, 8, true);
    board._whiteTurnToMove = false;
    board.generateHypotheticalMoves();
    for (const char* move : {"a7a1"}) {
        for (cgSimpleMove& m : board.findStrictLegalMoves(false)) {
            if (board.SquareNames[m.from] + board.SquareNames[m.to] == move) {
                board.move(m);
                break;
            }
        }
    }
    EXPECT_EQ(korvane::board::MoveLogRows::text(board, NotationType::Algebraic), "1. \u2026 Ra1+");
}

}  // namespace
}  // namespace board_test
