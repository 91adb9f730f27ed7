/*
 * Drives the whole board scene through the actions that end, share, time or resume a game.
 * Preferences are set first and load() is called after them, because the number of players, the
 * time control and a saved or handed-over game take effect there; a second load() stands for
 * coming back to the board. Moves and button taps then go through the harness, and results are
 * read from the game state, the panels, the clipboard, the preferences or the PGN file. The
 * fixture gives the app a games folder of its own, so file checks see what that test wrote.
 */
#include "board_scene/board_pref_keys.h"
#include "board_scene/game_actions.h"
#include "notation/fen.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "tests/board_scene/board_fixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace board_test {
namespace {

using korvane::board::cgGameActions;
using korvane::game::GameEnd;
using korvane::game::GameEndReason;
using korvane::game::GameOutcome;
namespace pref = korvane::pref;

// The board scene with its games folder in a fresh temporary folder.
class GameActions : public BoardScene {
protected:
    std::filesystem::path dataDir;

    GameActions() {
        // The process id and the test name together keep test processes running side by side out
        // of each other's folder.
        dataDir = std::filesystem::path(::testing::TempDir())
                  / ("korvane-games-" + std::to_string(::getpid()) + "-"
                     + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can be reused, so an earlier run may have left a folder of this name; its
        // files would upset the checks that count or read them.
        std::filesystem::remove_all(dataDir);
        h.engine().app().setGamesPath(dataDir.string());
    }
    ~GameActions() override { std::filesystem::remove_all(dataDir); }

    // Looked up afresh on each call, so after another load() it finds the component of the board
    // now shown.
    cgGameActions& actions() { return *h.component<cgGameActions>("ChessBoard"); }

    // The step after each tap gives the panel a frame to appear before its button is tapped. A
    // failed ASSERT leaves just this helper, not the calling test.
    void pressOnPausePanel(const std::string& button) {
        ASSERT_TRUE(h.tapObject("PauseButton"));
        h.step();
        ASSERT_TRUE(h.tapObject(button)) << button;
        h.step();
    }

    // The one game file written, or empty.
    std::string gameFileText() {
        // Iterating over a missing folder would throw, and a test may ask before any game has been
        // written.
        if (!std::filesystem::exists(dataDir)) {
            return {};
        }
        for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // Returns from the first entry. Directory order is unspecified, so this suits tests
            // that expect a single file.
            return text.str();
        }
        return {};
    }

    // Piece codes are positive for white and negative for black: 6 is a king, 5 a queen. White
    // therefore has a queen more, and black has nothing to mate with.
    const std::vector<std::pair<std::string, int>> queenUp = {{"e1", 6}, {"d1", 5}, {"e8", -6}};
};

TEST_F(GameActions, TheBoardRemovesGameFilesAKillLeftHalfWritten) {
    std::filesystem::create_directories(dataDir);
    const auto leftover = dataDir / ".2027-01-03_101500_Anna-vs-Bo.pgn.x7Yq2B";
    // The temporary stream closes at the end of this statement, so its write cannot renew the file
    // time set next.
    std::ofstream(leftover) << "[Event";
    std::filesystem::last_write_time(leftover, std::filesystem::file_time_type::clock::now()
                                                   - std::chrono::minutes(2));
    load();
    EXPECT_FALSE(std::filesystem::exists(leftover));
}

TEST_F(GameActions, ResigningAsksFirstThenEndsTheGameAndWritesIt) {
    h.prefs().setString(pref::SAVED_GAME_LIST, "1. e4 e5 ");
    cgChessBoardScript& b = load();
    play("e2", "e4");
    pressOnPausePanel("Resign");
    EXPECT_TRUE(active("ResignPanel"));
    EXPECT_FALSE(b.game().over());
    ASSERT_TRUE(h.tapObject("CancelResign"));
    h.step();
    EXPECT_FALSE(b.game().over());

    pressOnPausePanel("Resign");
    ASSERT_TRUE(h.tapObject("ConfirmResign"));
    h.step(2);
    ASSERT_TRUE(b.game().over());
    // The player has white here, so resigning gives the game to black, written as 0-1 in the file
    // below.
    EXPECT_EQ(*b.game().end(), (GameEnd{GameEndReason::Resignation, GameOutcome::BlackWins}));
    EXPECT_TRUE(active("GameOver"));
    EXPECT_FALSE(active("PausePanel"));
    // A resigned game is not resumed, and leaving does not save it again.
    EXPECT_EQ(saved(), " ");
    b.confirmExit();
    EXPECT_EQ(saved(), " ");

    const std::string pgn = gameFileText();
    EXPECT_NE(pgn.find("[Result \"0-1\"]"), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("[Termination \"normal\"]"), std::string::npos) << pgn;
    // The search text stops after "Level", so the check holds whatever level is set.
    EXPECT_NE(pgn.find("[Black \"Computer \u00B7 Level"), std::string::npos) << pgn;
    // The leading line break ties the match to the start of the move text rather than to a tag.
    EXPECT_NE(pgn.find("\n1. e4 "), std::string::npos) << pgn;
}

TEST_F(GameActions, AGameEndedOnTheBoardIsWrittenOnce) {
    // Fool's mate between two players is written when it ends.
    h.prefs().setInt(pref::TWO_PLAYERS, 1);
    cgChessBoardScript& b = load();
    play("f2", "f3");
    play("e7", "e5");
    play("g2", "g4");
    play("d8", "h4");
    ASSERT_TRUE(b.game().over());
    h.step(2);
    EXPECT_NE(gameFileText().find("[Result \"0-1\"]"), std::string::npos) << gameFileText();
    // The same game saved against the computer ends again on its return: no second file.
    h.prefs().setInt(pref::TWO_PLAYERS, 0);
    // These are the same four half-moves as above, stored as the one-player game that load() reads
    // once TWO_PLAYERS is 0.
    h.prefs().setString(pref::SAVED_GAME_LIST, "1. f3 e5 2. g4 Qh4 ");
    load();
    h.step(2);
    EXPECT_TRUE(board().game().over());
    // A default-constructed iterator is the end, so the distance is the number of entries: the
    // file from the two-player game and no other.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(GameActions, TheComputerTakesADrawOnlyWhenItIsNotBetter) {
    load();
    // The computer (black) is a queen down: it takes the draw.
    startPosition(queenUp, BoardMode::PlayerVsEngine);
    pressOnPausePanel("OfferDraw");
    ASSERT_TRUE(board().game().over());
    EXPECT_EQ(*board().game().end(), (GameEnd{GameEndReason::DrawAgreed, GameOutcome::Draw}));

    // The computer (white) is a queen up: it declines, and the game goes on. (The ended
    // game left no saved game to replace the position with.)
    h.prefs().setString(pref::SAVED_GAME_LIST, pref::SAVED_GAME_NONE);
    load();
    // The computer has white here, and `false` puts black to move, so it is the player's turn when
    // the draw is offered.
    startPosition(queenUp, BoardMode::EngineVsPlayer, false);
    actions().offerDraw();
    EXPECT_FALSE(board().game().over());
    EXPECT_EQ(text("ActionNotice"), "The computer declines the draw.");
}

TEST_F(GameActions, InATwoPlayerGameTheOtherSideAnswersTheOffer) {
    h.prefs().setInt(pref::TWO_PLAYERS, 1);
    cgChessBoardScript& b = load();
    pressOnPausePanel("OfferDraw");
    ASSERT_TRUE(active("DrawOfferPanel"));
    EXPECT_NE(text("DrawQuestion").find("offers a draw"), std::string::npos);
    ASSERT_TRUE(h.tapObject("DeclineDraw"));
    h.step();
    EXPECT_FALSE(active("DrawOfferPanel"));
    EXPECT_FALSE(b.game().over());

    // A declined offer does not rule out another one in the same position.
    pressOnPausePanel("OfferDraw");
    ASSERT_TRUE(h.tapObject("AcceptDraw"));
    h.step(2);
    ASSERT_TRUE(b.game().over());
    EXPECT_EQ(*b.game().end(), (GameEnd{GameEndReason::DrawAgreed, GameOutcome::Draw}));
    EXPECT_NE(gameFileText().find("[Result \"1/2-1/2\"]"), std::string::npos);
}

TEST_F(GameActions, CopiesTheGameAndThePosition) {
    h.prefs().setInt(pref::TWO_PLAYERS, 1);
    load();
    play("e2", "e4");
    pressOnPausePanel("CopyFen");
    // The pawn's move resets the half-move clock to 0, and the move number stays 1 until black has
    // moved. The en-passant field is "-": no black pawn stands beside e4 to capture on e3.
    EXPECT_EQ(h.engine().app().clipboardText(),
              "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    ASSERT_TRUE(h.tapObject("CopyPgn"));
    h.step();
    const std::string pgn = h.engine().app().clipboardText().value_or("");
    EXPECT_NE(pgn.find("[Result \"*\"]"), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("\n1. e4 *"), std::string::npos) << pgn;
    ASSERT_TRUE(h.tapObject("SavePgn"));
    h.step();
    // Saving writes the very text that was copied, still with the result "*" because the game is
    // not over.
    EXPECT_EQ(gameFileText(), pgn);
}

TEST_F(GameActions, ClocksRunForTheSideToMoveWithIncrementAndPause) {
    h.prefs().setInt(pref::TWO_PLAYERS, 1);
    // Base time and increment in seconds: 300000 ms each, and 10000 ms added after a move.
    h.prefs().setString(pref::TIME_CONTROL, "300+10");
    load();
    cgGameActions& a = actions();
    ASSERT_TRUE(a.clock().enabled());
    EXPECT_TRUE(active("P1Clock"));
    h.stepSeconds(2.0f);
    const auto white = a.clock().remainingMs(true);
    // 300000 - 2000 = 298000; the margin of 100 ms absorbs frames stepped besides the two seconds.
    EXPECT_NEAR(static_cast<double>(white), 298000.0, 100.0);
    EXPECT_EQ(a.clock().remainingMs(false), 300000);
    EXPECT_EQ(text("P2Clock"), "5:00");

    // White's move earns the increment; black's clock runs now.
    play("e2", "e4");
    const auto whiteAfter = a.clock().remainingMs(true);
    // The increment adds 10000 ms, less what white's clock loses while play() steps its frames;
    // the bound allows up to a second for that.
    EXPECT_GT(whiteAfter, white + 9000);
    h.stepSeconds(1.0f);
    EXPECT_EQ(a.clock().remainingMs(true), whiteAfter);
    EXPECT_LT(a.clock().remainingMs(false), 300000);

    // The pause panel and the background stop both clocks.
    ASSERT_TRUE(h.tapObject("PauseButton"));
    h.step();
    const auto black = a.clock().remainingMs(false);
    h.stepSeconds(3.0f);
    EXPECT_EQ(a.clock().remainingMs(false), black);
    ASSERT_TRUE(h.tapObject("Resume"));
    h.backend().next.windowHidden = true;
    // One frame lets the board see the hidden window before the reading that must then stay the
    // same.
    h.step();
    const auto hidden = a.clock().remainingMs(false);
    h.stepSeconds(3.0f);
    EXPECT_EQ(a.clock().remainingMs(false), hidden);
    h.backend().next.windowHidden = false;
    h.stepSeconds(1.0f);
    EXPECT_LT(a.clock().remainingMs(false), hidden);
}

TEST_F(GameActions, AFlagFallLosesOrDrawsWhenTheOtherSideCannotMate) {
    struct Case {
        bool whiteToMove;
        GameOutcome outcome;
    };
    // White has king and queen, black a lone king.
    for (Case c : {Case{true, GameOutcome::Draw}, Case{false, GameOutcome::WhiteWins}}) {
        h.prefs().setInt(pref::TWO_PLAYERS, 1);
        h.prefs().setString(pref::TIME_CONTROL, "1+0");
        load();
        startPosition(queenUp, BoardMode::PlayerVsPlayer, c.whiteToMove);
        // Half a second beyond the one-second base, with no increment, so the side to move runs
        // out.
        h.stepSeconds(1.5f);
        ASSERT_TRUE(board().game().over()) << c.whiteToMove;
        EXPECT_EQ(*board().game().end(), (GameEnd{GameEndReason::TimeForfeit, c.outcome}));
        EXPECT_EQ(actions().termination(), "time forfeit");
    }
}

TEST_F(GameActions, ClocksResumeWithTheSavedGame) {
    h.prefs().setInt(pref::TWO_PLAYERS, 1);
    h.prefs().setString(pref::TIME_CONTROL, "600+0");
    load();
    h.stepSeconds(5.0f);
    play("e2", "e4");
    // About 595000 ms: five seconds are gone and there is no increment to give any back.
    const auto white = actions().clock().remainingMs(true);
    // A new time control chosen meanwhile applies to new games only.
    h.prefs().setString(pref::TIME_CONTROL, "300+0");
    load();
    ASSERT_EQ(board().game().moves().size(), 1u);
    // Still 600 seconds, not the 300 now in the preferences: the control comes back with the saved
    // game.
    EXPECT_EQ(actions().clock().control().baseMs, 600000);
    EXPECT_NEAR(static_cast<double>(actions().clock().remainingMs(true)),
                static_cast<double>(white), 100.0);
}

TEST_F(GameActions, TwoPlayerGamesResumeUnderTheirOwnKey) {
    h.prefs().setString(pref::SAVED_GAME_LIST, "1. d4 d5 ");
    h.prefs().setInt(pref::TWO_PLAYERS, 1);
    load();
    play("e2", "e4");
    play("e7", "e5");
    load();
    EXPECT_EQ(board().game().moves().size(), 2u);
    // Both saved games have two half-moves, so the pawn on e4 is what shows that the two-player
    // one came back; d4 does the same for the other game below.
    EXPECT_EQ(code("e4"), 1);
    EXPECT_EQ(saved(), "1. d4 d5 ");  // the one-player game is untouched

    // A new two-player game forgets only the two-player game.
    board().confirmNewGame();
    h.step();
    EXPECT_TRUE(board().game().moves().empty());
    EXPECT_EQ(saved(), "1. d4 d5 ");
    h.prefs().setInt(pref::TWO_PLAYERS, 0);
    load();
    EXPECT_EQ(board().game().moves().size(), 2u);
    EXPECT_EQ(code("d4"), 1);
}

TEST_F(GameActions, AGameHandedOverStartsFromItsPosition) {
    h.prefs().setInt(pref::TWO_PLAYERS, 1);
    h.prefs().setString(pref::PENDING_GAME,
                        "[FEN \"4k3/8/8/8/8/8/8/4K2R b K - 0 30\"]\n\n30... Kd7 31. O-O *");
    load();
    // The fallback "x" tells an emptied key from an absent one: the text is used up once load()
    // has taken it.
    EXPECT_EQ(h.prefs().getString(pref::PENDING_GAME, "x"), "");
    EXPECT_EQ(board().game().moves().size(), 2u);
    EXPECT_EQ(code("g1"), 6);
    EXPECT_EQ(code("f1"), 2);
    EXPECT_FALSE(board().game().whiteToMove());
    // The game starts with black's move 30, so an ellipsis stands where white's would be.
    EXPECT_EQ(text("MoveLogText"), "30. \u2026 Kd7\n31. O-O");
    // It is kept and resumed like any two-player game, from its own start.
    load();
    EXPECT_EQ(code("g1"), 6);
    EXPECT_EQ(board().game().startFullMove(), 30);
    pressOnPausePanel("CopyFen");
    // Kd7 and O-O are neither captures nor pawn moves, so the half-move clock goes from 0 to 2.
    // Castling uses up white's last right, and the number stays 31 until black replies.
    EXPECT_EQ(h.engine().app().clipboardText(), "8/3k4/8/8/8/8/8/5RK1 b - - 2 31");

    // A one-player game from a position is kept beside the saved game text.
    h.prefs().setInt(pref::TWO_PLAYERS, 0);
    // A bare FEN without tags or moves is accepted as a handed-over game too.
    h.prefs().setString(pref::PENDING_GAME, "4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    load();
    play("e1", "h1");  // the king castles by touching its rook
    // A plain move list cannot tell where a game began, so this one is kept as PGN with a FEN tag,
    // from which the next load() rebuilds the castled position.
    EXPECT_NE(h.prefs().getString(pref::SAVED_GAME_PGN, "").find("[FEN"), std::string::npos);
    load();
    EXPECT_EQ(code("g1"), 6);
}

TEST_F(GameActions, AHandedOverGameThatDoesNotReadChangesNothing) {
    h.prefs().setString(pref::SAVED_GAME_LIST, "1. e4 e5 ");
    // An illegal king move after two good half-moves, bytes that are no notation, and a FEN with
    // four rows instead of eight.
    for (const char* bad : {"1. e4 e5 2. Ke3", "\x01\x02garbage", "8/8/8/8 w - - 0 1"}) {
        h.prefs().setString(pref::PENDING_GAME, bad);
        load();
        // Text that fails to read is cleared as well, so the next load() does not meet it again.
        EXPECT_EQ(h.prefs().getString(pref::PENDING_GAME, "x"), "");
        EXPECT_EQ(board().game().moves().size(), 2u) << bad;
        EXPECT_EQ(saved(), "1. e4 e5 ");
    }
}

}  // namespace
}  // namespace board_test
