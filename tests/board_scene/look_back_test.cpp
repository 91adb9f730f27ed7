// Looking back through a game on the board: step buttons, keys and log touches show an
// earlier position with its marks, nothing is played on it, and a new game can go on from it.
#include "board_fixture.h"
#include "board_scene/log_view.h"
#include "notation/fen.h"
#include "platform/input.h"

namespace board_test {
namespace {

using platform::Key;

class LookBack : public BoardScene {
protected:
    // A 64-half-move game: knights touring out and back (no position three times in a row
    // of eight half-moves ends it), resumed from the saved game.
    cgChessBoardScript& loadLongGame() {
        std::string game;
        const char* cycle[] = {"Nf3 Nf6 ", "Nc3 Nc6 ", "Ng1 Ng8 ", "Nb1 Nb8 "};
        for (int i = 0; i < 32; ++i) {
            game += std::to_string(i + 1) + ". " + cycle[i % 4];
        }
        h.prefs().setString(korvane::pref::SAVED_GAME_LIST, game);
        cgChessBoardScript& b = load();
        h.step();
        return b;
    }
    std::string pieceOn(const std::string& square) {
        cgChessPieceScript* p = board().pieces()._getPieceOn(square);
        return p ? std::to_string(p->gameObject().activeSelf()) : "";
    }
    std::string barText() {
        auto* b = h.component<platform::Button>("BackToGame");
        return b ? b->label : "<missing>";
    }
    void key(Key k) {
        h.tapKey(k);
        h.step(2);
    }
};

TEST_F(LookBack, ButtonsKeysAndLogTouchesStepThroughTheGame) {
    cgChessBoardScript& b = loadLongGame();
    ASSERT_EQ(b.movesMade(), 64);
    EXPECT_FALSE(b.lookingBack());
    EXPECT_FALSE(active("LookBack"));

    ASSERT_TRUE(h.tapObject("LogBack"));
    h.step();
    EXPECT_TRUE(b.lookingBack());
    EXPECT_EQ(b.shownPly(), 63);
    EXPECT_TRUE(active("LookBack"));
    EXPECT_EQ(barText(), "Move 32. of 32 \u2014 Back to the game");
    // The half-move shown is marked in the log, not black's move after it.
    auto* view = h.component<korvane::board::LogView>("MoveLog");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->shownPly(), 63);
    EXPECT_EQ(h.component<platform::Button>("LogLine18W")->labelColor, view->currentColor);
    EXPECT_EQ(h.component<platform::Button>("LogLine18B")->labelColor, view->rowColor);

    key(Key::Left);
    EXPECT_EQ(b.shownPly(), 62);
    EXPECT_EQ(barText(), "Move 31\u2026 of 32 \u2014 Back to the game");

    // Home: the start, with its pieces where they began and the log's first row in view.
    key(Key::Home);
    EXPECT_EQ(b.shownPly(), 0);
    EXPECT_NE(b.pieces()._getPieceOn("g1"), nullptr);
    EXPECT_NE(b.pieces()._getPieceOn("b8"), nullptr);
    EXPECT_EQ(logLine(0).rfind("1. Nf3 Nf6", 0), 0u) << logLine(0);

    key(Key::Right);
    EXPECT_EQ(b.shownPly(), 1);
    EXPECT_EQ(b.pieces()._getPieceOn("g1"), nullptr);
    EXPECT_NE(b.pieces()._getPieceOn("f3"), nullptr);
    EXPECT_EQ(squaresColoured(b.pieces()._getSquare("f3")->recentMoveColor),
              (std::vector<std::string>{"f3", "g1"}));

    // A touch on black's first half-move in the log shows the position after it.
    ASSERT_TRUE(h.tapObject("LogLine0B"));
    h.step();
    EXPECT_EQ(b.shownPly(), 2);
    EXPECT_NE(b.pieces()._getPieceOn("f6"), nullptr);

    ASSERT_TRUE(h.tapObject("LogForward"));
    h.step();
    EXPECT_EQ(b.shownPly(), 3);
    ASSERT_TRUE(h.tapObject("LogFirst"));
    h.step();
    EXPECT_EQ(b.shownPly(), 0);

    // End, or the bar, returns to the game; so does stepping past its last move.
    key(Key::End);
    EXPECT_FALSE(b.lookingBack());
    EXPECT_EQ(b.shownPly(), 64);
    EXPECT_FALSE(active("LookBack"));
    b.showPly(10);
    ASSERT_TRUE(h.tapObject("BackToGame"));
    h.step();
    EXPECT_FALSE(b.lookingBack());
    EXPECT_NE(b.pieces()._getPieceOn("b1"), nullptr);
    key(Key::Right);
    EXPECT_FALSE(b.lookingBack());
    EXPECT_EQ(b.movesMade(), 64);
}

TEST_F(LookBack, NoMoveIsPlayedOnAnEarlierPosition) {
    cgChessBoardScript& b = loadLongGame();
    key(Key::Home);
    ASSERT_EQ(b.shownPly(), 0);
    touchPiece("e2");
    touchSquare("e4");
    settle();
    EXPECT_EQ(b.movesMade(), 64);
    EXPECT_EQ(b.shownPly(), 0);
    EXPECT_NE(b.pieces()._getPieceOn("e2"), nullptr);
    // Back at the game the same move plays.
    key(Key::End);
    play("e2", "e4");
    EXPECT_GE(b.movesMade(), 65);
}

// A new game from the position shown: the player takes the side to move against the
// computer, or both sides; the game begins there, with its move counters.
TEST_F(LookBack, ContinueFromHereAgainstTheComputer) {
    cgChessBoardScript& b = loadLongGame();
    b.showPly(3);  // black to move after 2. Nc3
    h.step();
    const std::string fen = writeFen(b.game().positionAt(3));
    ASSERT_TRUE(h.tapObject("ContinueComputer"));
    settle();
    h.stepSeconds(1.0f);
    EXPECT_EQ(
        writeFen(b.game().startPosition(), b.game().startHalfMoveClock(), b.game().startFullMove()),
        fen);
    EXPECT_FALSE(b.lookingBack());
    EXPECT_FALSE(active("LookBack"));
    EXPECT_FALSE(b.twoPlayers());
    EXPECT_EQ(b.mode(), korvane::BoardMode::EngineVsPlayer);
    EXPECT_EQ(b.movesMade(), 0);
    EXPECT_EQ(h.prefs().getInt(korvane::pref::SIDE_PREF, 0), 1);
    play("b8", "c6");
    EXPECT_EQ(b.movesMade(), 2);
}

TEST_F(LookBack, ContinueFromHereForTwoPlayers) {
    cgChessBoardScript& b = loadLongGame();
    key(Key::Home);
    key(Key::Right);
    ASSERT_TRUE(h.tapObject("ContinueTwoPlayers"));
    settle();
    EXPECT_EQ(writeFen(b.game().startPosition()), writeFen(b.game().board()));
    EXPECT_FALSE(b.game().startPosition().whiteTurnToMove());
    EXPECT_TRUE(b.twoPlayers());
    EXPECT_EQ(h.prefs().getInt(korvane::pref::TWO_PLAYERS, 0), 1);
    EXPECT_EQ(b.mode(), korvane::BoardMode::PlayerVsPlayer);
    EXPECT_EQ(b.movesMade(), 0);
}

// A game opened with a result, or ending in mate or stalemate, opens finished at its last
// position with its banner; nothing is played on it, it can be stepped through, and the
// saved game stays as it was.
TEST_F(LookBack, FinishedGamesOpenFinished) {
    struct Case {
        const char* name;
        const char* pgn;
        const char* banner;
        bool canContinue;
    };
    const Case cases[] = {
        {"mate", "1. f3 e5 2. g4 Qh4# 0-1", "Checkmate \u2014 Black wins, 0\u20131", false},
        {"mate, result missing", "1. f3 e5 2. g4 Qh4#", "Checkmate \u2014 Black wins, 0\u20131",
         false},
        {"mate, result contradicting it", "[Result \"1-0\"]\n\n1. f3 e5 2. g4 Qh4# 1-0",
         "Checkmate \u2014 Black wins, 0\u20131", false},
        {"stalemate", "[SetUp \"1\"]\n[FEN \"7k/4Q3/6K1/8/8/8/8/8 w - - 0 1\"]\n\n1. Qf7 *",
         "Stalemate \u2014 draw, \u00BD\u2013\u00BD", false},
        {"resigned", "[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 1-0",
         "White won, 1\u20130 (as recorded)", true},
        {"drawn", "1. e4 e5 1/2-1/2", "Drawn, \u00BD\u2013\u00BD (as recorded)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. d4 d5 ");
        h.prefs().setString(korvane::pref::PENDING_GAME, c.pgn);
        cgChessBoardScript& b = load();
        settle();
        ASSERT_TRUE(b.game().over());
        EXPECT_TRUE(active("GameOver"));
        EXPECT_EQ(text("GameOverText"), c.banner);
        EXPECT_FALSE(b.lookingBack());
        const int plies = b.movesMade();
        // The saved game is the one saved before.
        EXPECT_EQ(h.prefs().getString(korvane::pref::SAVED_GAME_LIST, ""), "1. d4 d5 ");
        if (plies == 0) {
            continue;
        }
        key(Key::Left);
        EXPECT_EQ(b.shownPly(), plies - 1);
        EXPECT_FALSE(active("GameOver"));
        EXPECT_TRUE(active("LookBack"));
        key(Key::End);
        EXPECT_TRUE(active("GameOver"));
        EXPECT_FALSE(active("LookBack"));
        EXPECT_EQ(b.movesMade(), plies);
        if (c.canContinue) {
            EXPECT_TRUE(b.continueFromHere(true));
            EXPECT_FALSE(b.game().over());
            EXPECT_FALSE(active("GameOver"));
            h.prefs().setInt(korvane::pref::TWO_PLAYERS, 0);
        } else {
            EXPECT_FALSE(b.continueFromHere(true));
        }
    }
}

// Once a game is over its menu holds no way back into it, no resignation and no draw.
TEST_F(LookBack, AFinishedGamesMenuOffersNoWayBackIn) {
    h.prefs().setString(korvane::pref::PENDING_GAME, "1. e4 e5 2. Nf3 1-0");
    cgChessBoardScript& b = load();
    settle();
    ASSERT_TRUE(b.game().over());
    ASSERT_TRUE(h.tapObject("PauseButton"));
    h.step(2);
    EXPECT_TRUE(active("PausePanel"));
    EXPECT_FALSE(active("Resign"));
    EXPECT_FALSE(active("OfferDraw"));
    EXPECT_TRUE(active("SavePgn"));
    EXPECT_EQ(h.component<platform::Button>("Resume")->label, "Close");
}

}  // namespace
}  // namespace board_test
