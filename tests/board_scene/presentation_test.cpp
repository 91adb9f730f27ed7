// How the game is shown: the two-player board turn, the 2D/3D switch, names and pictures,
// captured pieces, shadows and the small panel components.
#include "board_fixture.h"
#include "board_scene/captured_tray.h"
#include "board_scene/ingame_player_info.h"
#include "board_scene/log_components.h"
#include "board_scene/log_view.h"
#include "platform/render.h"
#include "scene_kit/shadow_manager.h"

namespace board_test {
namespace {

using korvane::pref::TWO_PLAYERS;

float fadeAlpha(platform::TestHarness& h) {
    return h.component<platform::Image>("FadePanel")->color.a;
}

// The two-player turn: right after the piece lands the board turns for the other player
// in under 0.6 s, never dimming the screen, and what the players press meanwhile (a
// piece, its square, the 2D/3D switch, a key) is carried out after the turn.
TEST_F(BoardScene, TwoPlayerBoardTurnsQuicklyAndKeepsWhatIsPressedMeanwhile) {
    h.prefs().setInt(TWO_PLAYERS, 1);
    cgChessBoardScript& b = load();
    auto* orbit           = h.scene().findComponent<platform::OrbitCamera>();
    touchPiece("e2");
    touchSquare("e4");
    ASSERT_TRUE(b.presentation().boardTurning());
    ASSERT_TRUE(h.stepUntil([&] { return !b.moveAnimating(); }));
    const double landed = h.engine().time().time();
    ASSERT_TRUE(h.stepUntil([&] { return orbit->rootYaw() < -30.0f; }, 20));
    EXPECT_TRUE(b.presentation().boardTurning());
    EXPECT_GT(orbit->rootYaw(), -150.0f);  // mid-way, seen as it turns
    // Black presses e7 and e5 where they are seen now, half round.
    touchPiece("e7");
    touchSquare("e5");
    EXPECT_EQ(b.movesMade(), 1);
    float darkest = 0;
    ASSERT_TRUE(h.stepUntil(
        [&] {
            darkest = std::max(darkest, fadeAlpha(h));
            return !b.presentation().boardTurning();
        },
        60));
    EXPECT_LE(h.engine().time().time() - landed, 0.6);
    EXPECT_FLOAT_EQ(darkest, 0.0f);
    EXPECT_GT(h.find("P1Panel")->position().y, h.find("P2Panel")->position().y);
    // The kept presses play black's move, and the board turns back for white.
    settle();
    EXPECT_EQ(b.movesMade(), 2);
    EXPECT_EQ(code("e5"), -1);
    EXPECT_FLOAT_EQ(orbit->rootYaw(), 0.0f);

    // The view switch and a key pressed during the turn act after it.
    touchPiece("g1");
    touchSquare("f3");
    ASSERT_TRUE(h.stepUntil([&] { return !b.moveAnimating(); }));
    h.step(3);
    ASSERT_TRUE(b.presentation().boardTurning());
    ASSERT_TRUE(h.tapObject("ViewBut"));
    h.tapKey(platform::Key::Escape);
    EXPECT_TRUE(b.presentation().displaysIn3d());
    EXPECT_FALSE(active("PausePanel"));
    settle();
    EXPECT_FALSE(b.presentation().displaysIn3d());
    EXPECT_TRUE(active("PausePanel"));
    EXPECT_FALSE(h.engine().inputHeld());
}

// On the flat board the turn goes round with the pictures upright all the way.
TEST_F(BoardScene, TwoPlayerFlatBoardTurnsWithItsPicturesUpright) {
    h.prefs().setInt(TWO_PLAYERS, 1);
    h.prefs().setInt(korvane::pref::GAME_MODE, 0);
    cgChessBoardScript& b = load();
    if (b.presentation().displaysIn3d()) {
        b.presentation().fadeSwitchDelay();
        ASSERT_TRUE(h.stepUntil([&] { return !b.presentation().boardTurning(); }, 120));
    }
    ASSERT_FALSE(b.presentation().displaysIn3d());
    platform::GameObject& camera = h.scene().mainCamera()->gameObject();
    touchPiece("e2");
    touchSquare("e4");
    ASSERT_TRUE(h.stepUntil([&] { return !b.moveAnimating(); }));
    ASSERT_TRUE(h.stepUntil([&] { return std::abs(camera.up().z + 1.0f) > 0.3f; }, 20));
    ASSERT_TRUE(b.presentation().boardTurning());
    const platform::Vec3 up = camera.up();
    for (cgChessPieceScript* piece : b.presentation().livePieces()) {
        const platform::Vec3 top = piece->twoDPieceHolder->forward();
        EXPECT_NEAR(top.x, up.x, 1e-3f);
        EXPECT_NEAR(top.z, up.z, 1e-3f);
    }
    settle();
    EXPECT_NEAR(camera.up().z, 1.0f, 1e-4f);  // black at the bottom
    EXPECT_FLOAT_EQ(fadeAlpha(h), 0.0f);
}

// With "Turn the board for each player" off the board stays seen from white's side, in 3D
// and in 2D, and nothing waits for a turn.
TEST_F(BoardScene, TwoPlayersCanKeepTheBoardStill) {
    h.prefs().setInt(TWO_PLAYERS, 1);
    h.prefs().setInt(korvane::pref::TURN_BOARD_FOR_PLAYERS, 0);
    cgChessBoardScript& b = load();
    auto* orbit           = h.scene().findComponent<platform::OrbitCamera>();
    touchPiece("e2");
    touchSquare("e4");
    ASSERT_TRUE(h.stepUntil([&] { return !b.moveAnimating(); }));
    EXPECT_FALSE(b.presentation().boardTurning());
    EXPECT_FALSE(h.engine().inputHeld());
    EXPECT_FLOAT_EQ(orbit->rootYaw(), 0.0f);
    EXPECT_LT(h.find("P1Panel")->position().y, h.find("P2Panel")->position().y);
    b.presentation().fadeSwitchDelay();
    ASSERT_TRUE(h.stepUntil([&] { return !b.presentation().boardTurning(); }, 120));
    ASSERT_FALSE(b.presentation().displaysIn3d());
    platform::GameObject& camera = h.scene().mainCamera()->gameObject();
    EXPECT_NEAR(camera.up().z, -1.0f, 1e-4f);  // white at the bottom, black to move
    play("e7", "e5");
    EXPECT_EQ(b.movesMade(), 2);
    EXPECT_NEAR(camera.up().z, -1.0f, 1e-4f);
}

// After the last move of a two-player game the board does not turn: the view stays with
// the side that made it, in 3D and in 2D.
TEST_F(BoardScene, AFinishedTwoPlayerGameStaysSeenFromTheSideThatEndedIt) {
    h.prefs().setInt(TWO_PLAYERS, 1);
    cgChessBoardScript& b = load();
    auto* orbit           = h.scene().findComponent<platform::OrbitCamera>();
    for (const auto& [from, to] : {std::pair{"f2", "f3"}, {"e7", "e5"}, {"g2", "g4"}}) {
        play(from, to);
    }
    play("d8", "h4");  // mate
    ASSERT_TRUE(b.game().over());
    EXPECT_FALSE(b.presentation().boardTurning());
    EXPECT_FALSE(h.engine().inputHeld());
    EXPECT_FLOAT_EQ(orbit->rootYaw(), -180.0f);  // black, who mated, still at the bottom
    b.presentation().fadeSwitchDelay();
    ASSERT_TRUE(h.stepUntil([&] { return !b.presentation().boardTurning(); }, 120));
    ASSERT_FALSE(b.presentation().displaysIn3d());
    EXPECT_NEAR(h.scene().mainCamera()->gameObject().up().z, 1.0f, 1e-4f);
}

// The side to move glows up in a few timed steps when the turn passes, then holds its
// colour while the other panel stays plain: a handful of changed frames a turn, then none.
TEST_F(BoardScene, TheSideToMoveGlowsInAFewStepsThenHoldsItsColour) {
    h.prefs().setInt(TWO_PLAYERS, 1);
    load();
    auto colour = [&](const char* panel) { return h.component<platform::Image>(panel)->color; };
    h.stepSeconds(2);
    const platform::Color held  = colour("P1Panel");
    const platform::Color plain = colour("P2Panel");
    EXPECT_FALSE(held == plain);
    touchPiece("e2");
    touchSquare("e4");
    int changes = 0;
    for (platform::Color last = colour("P2Panel"); changes < 50 && h.engine().time().time() < 8;) {
        h.step();
        if (!(colour("P2Panel") == last)) {
            ++changes;
            last = colour("P2Panel");
        }
    }
    EXPECT_GE(changes, 2) << "no pulse";
    EXPECT_LE(changes, 6) << "the pulse changes the panel every frame";
    EXPECT_EQ(colour("P2Panel"), held);
    EXPECT_EQ(colour("P1Panel"), plain);
}

TEST_F(BoardScene, ViewSwitchIsRefusedWhilePiecesMoveTheEngineThinksOrAFadeRuns) {
    cgChessBoardScript& b =
        load([](cgChessBoardScript& c) { c.engineTurns().setSearchOnThreads(false); });
    touchPiece("e2");
    touchSquare("e4");
    b.presentation().fadeSwitchDelay();  // a piece is moving
    EXPECT_FALSE(b.presentation().boardTurning());
    ASSERT_TRUE(h.stepUntil([&] { return !b.moveAnimating(); }));
    ASSERT_FALSE(b.playerCanMove());
    b.presentation().fadeSwitchDelay();  // the engine is to move
    EXPECT_FALSE(b.presentation().boardTurning());
    settle();

    b.presentation().fadeSwitchDelay();
    EXPECT_TRUE(b.presentation().boardTurning());
    EXPECT_FALSE(h.component<platform::Button>("ViewBut")->interactable);
    h.step(3);
    b.presentation().fadeSwitchDelay();  // during the fade
    ASSERT_TRUE(h.stepUntil([&] { return !b.presentation().boardTurning(); }, 120));
    EXPECT_FALSE(b.presentation().displaysIn3d());
    EXPECT_TRUE(h.component<platform::Button>("ViewBut")->interactable);
    platform::Camera* camera = h.scene().mainCamera();
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FALSE(camera->gameObject().getComponent<platform::OrbitCamera>()->enabled());
    const platform::Vec3 forward = camera->gameObject().forward();
    EXPECT_NEAR(forward.y, -1.0f, 1e-4f);
    for (cgChessPieceScript* piece : b.presentation().livePieces()) {
        EXPECT_FALSE(piece->threeDPieceHolder->activeSelf());
        EXPECT_TRUE(piece->twoDPieceHolder->activeSelf());
    }
    // Touches still play in 2D, and the view switches back.
    play("d2", "d4");
    EXPECT_EQ(b.movesMade(), 4);
    b.presentation().fadeSwitchDelay();
    ASSERT_TRUE(h.stepUntil([&] { return !b.presentation().boardTurning(); }, 120));
    EXPECT_TRUE(b.presentation().displaysIn3d());
    EXPECT_FALSE(camera->orthographic);
    EXPECT_TRUE(b.presentation().livePieces().front()->threeDPieceHolder->activeSelf());
}

// The player mates the computer: the banner shows once the mating piece has landed, and the
// view still changes afterwards, to look at the final position.
TEST_F(BoardScene, MateShowsItsBannerOnceThePieceLandsAndTheViewStillSwitches) {
    cgChessBoardScript& b = load();
    startPosition({{"b6", 6}, {"h1", 2}, {"a8", -6}}, BoardMode::PlayerVsEngine);
    touchPiece("h1");
    touchSquare("h8");
    // The game is over at once; its banner waits for the rook to land.
    ASSERT_TRUE(b.game().over());
    ASSERT_TRUE(b.moveAnimating());
    h.step();
    EXPECT_FALSE(active("GameOver"));
    settle();
    EXPECT_TRUE(active("GameOver"));
    b.presentation().fadeSwitchDelay();
    ASSERT_TRUE(h.stepUntil([&] { return !b.presentation().boardTurning(); }, 120));
    EXPECT_FALSE(b.presentation().displaysIn3d());
}

TEST_F(BoardScene, FlatViewAsBlackTurnsTheCameraAndTheImages) {
    h.prefs().setInt(korvane::pref::SIDE_PREF, 1);
    cgChessBoardScript& b = load();
    settle();
    b.presentation().fadeSwitchDelay();
    ASSERT_TRUE(h.stepUntil([&] { return !b.presentation().boardTurning(); }, 120));
    platform::GameObject& camera = h.scene().mainCamera()->gameObject();
    EXPECT_NEAR(camera.forward().y, -1.0f, 1e-4f);
    EXPECT_NEAR(camera.up().z, 1.0f, 1e-4f);  // white's side at the top of the screen
    // Each picture turns with the camera, so it stands upright for black (not mirrored).
    for (platform::GameObject* image : h.scene().findAllWithTag("2d")) {
        if (image->activeInHierarchy()) {
            EXPECT_FALSE(image->getComponent<platform::SpriteRenderer>()->flipY);
            EXPECT_NEAR(image->forward().z, 1.0f, 1e-4f);
        }
    }
    // A black piece is picked by a touch from black's side.
    play("e7", "e5");
    EXPECT_EQ(code("e7"), 0);
    EXPECT_EQ(b.movesMade(), 3);
}

// The computer at the default level, as every screen names it.
const std::string COMPUTER_NAME = computerLabel(defaultLevel);
const char* const COMPUTER      = COMPUTER_NAME.c_str();

struct NamesCase {
    int twoPlayers, side;
    const char* stored1;
    const char *white, *black, *whitePicture, *blackPicture;
};

TEST_F(BoardScene, PanelsShowNamesAndPictures) {
    const NamesCase cases[] = {
        {0, 0, "Ann", "Ann", COMPUTER, "avatar.3", "avatar.7"},
        {0, 1, "Ann", COMPUTER, "Ann", "avatar.7", "avatar.3"},
        {1, 0, "Ann", "Ann", "Bo", "avatar.3", "avatar.5"},
        {0, 0, "", "Player 1", COMPUTER, "avatar.3", "avatar.7"},
    };
    for (const NamesCase& c : cases) {
        h.prefs().setInt(TWO_PLAYERS, c.twoPlayers);
        h.prefs().setInt(korvane::pref::SIDE_PREF, c.side);
        h.prefs().setString(korvane::pref::PROF_NAME1, c.stored1);
        h.prefs().setString(korvane::pref::PROF_NAME2, "Bo");
        h.prefs().setInt(korvane::pref::AVATAR1, 3);
        h.prefs().setInt(korvane::pref::AVATAR2, 5);
        cgChessBoardScript& b = load();
        // The whole names (the panel may shorten the computer's).
        EXPECT_EQ(b.playerName(true), c.white);
        EXPECT_EQ(b.playerName(false), c.black);
        EXPECT_EQ(h.component<platform::Image>("P1Avatar")->image, c.whitePicture);
        EXPECT_EQ(h.component<platform::Image>("P2Avatar")->image, c.blackPicture);
    }
    EXPECT_EQ(h.prefs().getString(korvane::pref::PROF_NAME1, "?"), "Player 1");  // written back
    // An avatar index outside the list shows the default picture.
    h.prefs().setInt(korvane::pref::AVATAR1, 42);
    load();
    EXPECT_EQ(h.component<platform::Image>("P1Avatar")->image, "avatar.0");
}

TEST_F(BoardScene, TakeBackButtonFollowsTheOption) {
    struct Case {
        int twoPlayers, sbBut;
        bool shown;
    };
    for (const Case c : {Case{0, 1, true}, Case{0, 0, false}, Case{1, 1, false}}) {
        h.prefs().setInt(TWO_PLAYERS, c.twoPlayers);
        h.prefs().setInt(korvane::pref::SB_BUT, c.sbBut);
        load();
        EXPECT_EQ(active("StepBack"), c.shown) << c.twoPlayers << c.sbBut;
    }
}

TEST_F(BoardScene, CapturedPiecesLineUpAndTakeBacksHideThem) {
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. e4 d5 2. exd5 Qxd5 3. Nc3 Qa5 ");
    cgChessBoardScript& b = load();
    // Three white pieces are taken in turn.
    std::vector<cgChessPieceScript*> whites;
    for (cgChessPieceScript* p : b.presentation().livePieces()) {
        if (p->white() && whites.size() < 3) {
            whites.push_back(p);
        }
    }
    for (cgChessPieceScript* p : whites) {
        b.presentation()._setDeadPiece(*p);
    }
    const platform::Vec3 third               = whites[2]->gameObject().position();
    const korvane::board::CapturedTray& tray = b.presentation().capturedPieces().whiteTray;
    EXPECT_NEAR(third.z, tray.first.z + 0.85f * 3, 1e-4f);  // one was taken before
    // Taken pieces stand in rows of eight, none on another's foot.
    for (int i = 0; i < 15; ++i) {
        for (int j = i + 1; j < 15; ++j) {
            EXPECT_GT(platform::Vec3::distance(tray.place(i), tray.place(j)), 0.75f)
                << i << " " << j;
        }
    }
    EXPECT_LT(tray.place(8).x, tray.place(0).x);  // the second row lies further out
    EXPECT_LE(tray.place(7).z, 3.5f);
    EXPECT_TRUE(b.presentation().capturedPieces().slots(true)[3]->enabled());
    EXPECT_EQ(b.presentation().capturedPieces().lost(true), 4);

    // A take-back of the capture pair hides the newest image of each colour.
    cgChessBoardScript& again = load();
    ASSERT_EQ(again.presentation().capturedPieces().lost(true), 1);
    play("d1", "h5");  // a quiet move and the engine's reply
    again.CheckStepBack();
    EXPECT_EQ(again.presentation().capturedPieces().lost(true), 1);
    again.CheckStepBack();  // takes back 3. Nc3 Qa5
    again.CheckStepBack();  // takes back 2. exd5 Qxd5: both captures
    EXPECT_EQ(again.presentation().capturedPieces().lost(true), 0);
    EXPECT_EQ(again.presentation().capturedPieces().lost(false), 0);
    EXPECT_FALSE(again.presentation().capturedPieces().slots(true)[0]->enabled());
    EXPECT_FALSE(again.presentation().capturedPieces().slots(false)[0]->enabled());
    EXPECT_EQ(again.movesMade(), 2);
}

// The taken pieces in the panels: each picture at the layout's size inside its panel, on a
// tray that covers the rows in use and goes once the take-backs have emptied it.
TEST_F(BoardScene, TakenPiecesStandOnATrayInTheirPanel) {
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. e4 d5 2. exd5 Qxd5 3. Nc3 Qa5 ");
    cgChessBoardScript& b = load();
    h.step();
    auto rectOf = [this](const char* name) {
        return h.scene()
            .findIncludingInactive(name)
            ->getComponent<platform::UiRect>()
            ->screenRect();
    };
    // Black lost a pawn (shown in white's panel), white a pawn (shown in black's).
    for (const char* prefix : {"P1", "P2"}) {
        const std::string p(prefix);
        const platform::Rect panel = rectOf((p + "Panel").c_str());
        const platform::Rect slot  = rectOf((p + "Slot0").c_str());
        const platform::Rect tray  = rectOf((p + "Tray").c_str());
        EXPECT_GE(slot.w, 30) << p;
        EXPECT_TRUE(panel.x <= tray.x && tray.x + tray.w <= panel.x + panel.w && panel.y <= tray.y
                    && tray.y + tray.h <= panel.y + panel.h)
            << p;
        EXPECT_TRUE(tray.x <= slot.x && slot.x + slot.w <= tray.x + tray.w && tray.y <= slot.y
                    && slot.y + slot.h <= tray.y + tray.h)
            << p;
        EXPECT_TRUE(h.component<platform::Image>(p + "Tray")->enabled()) << p;
    }
    b.CheckStepBack();  // 3. Nc3 Qa5
    b.CheckStepBack();  // 2. exd5 Qxd5
    h.step(2);
    EXPECT_FALSE(h.component<platform::Image>("P1Tray")->enabled());
    EXPECT_FALSE(h.component<platform::Image>("P2Tray")->enabled());
}

// The computer's progress bar shows while it searches and goes, empty, once it has moved;
// a two-player game never shows it.
TEST_F(BoardScene, ProgressBarShowsOnlyWhileTheComputerThinks) {
    h.engine().workers().setInline(false);
    h.prefs().setInt(korvane::pref::CHESS_STR, 3);
    cgChessBoardScript& b = load();
    EXPECT_FALSE(active("EngineProgress"));
    EXPECT_FALSE(active("ProgressTrack"));
    touchPiece("e2");
    touchSquare("e4");
    // The search runs on a worker over many frames; the bar is in view meanwhile.
    bool seenWhileThinking = false;
    ASSERT_TRUE(h.stepUntil(
        [&] {
            seenWhileThinking = seenWhileThinking
                                || (b.engineTurns().engineThinking() && active("EngineProgress")
                                    && active("ProgressTrack"));
            return b.movesMade() == 2 && b.engineTurns().pendingEngineRequests() == 0
                   && !b.moveAnimating();
        },
        20000));
    EXPECT_TRUE(seenWhileThinking);
    settle();
    EXPECT_EQ(b.movesMade(), 2);
    EXPECT_FALSE(active("EngineProgress"));
    EXPECT_FALSE(active("ProgressTrack"));

    h.prefs().setInt(TWO_PLAYERS, 1);
    load();
    play("e2", "e4");
    EXPECT_FALSE(active("ProgressTrack"));
}

TEST_F(BoardScene, FlatShadowsFollowTheOption) {
    cgChessBoardScript& b = load();
    auto* shadows         = h.component<korvane::kit::ShadowManager>("ChessBoard");
    EXPECT_EQ(shadows->shadowCount(), 32);
    h.prefs().setInt(korvane::pref::RTS, 1);
    cgChessBoardScript& lit = load();
    EXPECT_EQ(h.component<korvane::kit::ShadowManager>("ChessBoard")->shadowCount(), 0);
    EXPECT_EQ(h.scene().findComponent<platform::Light>()->shadows, platform::ShadowMode::Soft);
    (void)b;
    (void)lit;
}

TEST_F(BoardScene, EndOfGameLogAndBoardFlip) {
    cgChessBoardScript& b = load();
    b.ShowLog();
    EXPECT_TRUE(active("EndGameLog"));
    EXPECT_EQ(b.moveLogPanel().panel()->parent(), b.moveLogPanel().endGamePanel());
    b.ShowLog();
    EXPECT_FALSE(active("EndGameLog"));

    const platform::Vec3 a1 = b.pieces()._getSquare("a1")->gameObject().position();
    b.presentation().FlipBoard();
    const platform::Vec3 flipped = b.pieces()._getSquare("a1")->gameObject().position();
    EXPECT_NEAR(flipped.x, -a1.x, 1e-4f);
    EXPECT_NEAR(flipped.z, -a1.z, 1e-4f);
}

TEST_F(BoardScene, SoundButtonFollowsAndSwitchesTheStoredFlag) {
    load();
    h.step();
    EXPECT_FLOAT_EQ(h.engine().audio().listenerVolume(), 0.0f);  // absent counts as off
    ASSERT_TRUE(h.tapObject("SoundBut"));
    h.step();
    EXPECT_EQ(h.prefs().getInt(korvane::pref::SOUNDS, -1), 1);
    EXPECT_FLOAT_EQ(h.engine().audio().listenerVolume(), 5.0f);
    EXPECT_EQ(h.component<platform::Button>("SoundBut")->label, "Sound on");
}

TEST_F(BoardScene, LogPanelKeepsTheNewestLinesInView) {
    using korvane::board::LogView;
    EXPECT_EQ(LogView::lastLines("1. e4 e5\n 2. Nf3 Nc6\n 3. Bb5 ", 2),
              (std::vector<std::string>{"2. Nf3 Nc6", "3. Bb5 "}));
    EXPECT_EQ(LogView::lastLines("\ne2-e4 | e7-e5", 5),
              (std::vector<std::string>{"e2-e4 | e7-e5"}));
    EXPECT_TRUE(LogView::lastLines("", 3).empty());

    std::string game;
    // Knights touring out and back in a cycle of eight half-moves: no repetition ending.
    const char* cycle[] = {"Nf3 Nf6 ", "Nc3 Nc6 ", "Ng1 Ng8 ", "Nb1 Nb8 "};
    for (int i = 0; i < 32; ++i) {
        game += std::to_string(i + 1) + ". " + cycle[i % 4];
    }
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, game);
    cgChessBoardScript& b = load();
    h.step();
    ASSERT_GE(b.movesMade(), 60);
    ASSERT_FALSE(b.game().over());
    const auto tail = LogView::lastLines(b.moveLogPanel().text()->text, 19);
    ASSERT_EQ(tail.size(), 19u);
    auto* view = h.component<LogView>("MoveLog");
    ASSERT_NE(view, nullptr);
    // Each line starts at the panel's edge with its move number.
    EXPECT_EQ(view->lineText(0), tail.front());
    EXPECT_EQ(view->lineText(18), tail.back());
    EXPECT_EQ(view->lineText(18).rfind("32. ", 0), 0u) << view->lineText(18);
    // The newest half-move (not its whole line) is marked as the move on the board.
    EXPECT_EQ(h.component<platform::Button>("LogLine18B")->labelColor, view->currentColor);
    EXPECT_EQ(h.component<platform::Button>("LogLine18W")->labelColor, view->rowColor);
    EXPECT_EQ(h.component<platform::Button>("LogLine17B")->labelColor, view->rowColor);

    // The arrows scroll a row at a time back to the first move and forward again, no
    // further than the game.
    for (int i = 0; i < 32 - 19 + 3; ++i) {
        ASSERT_TRUE(h.tapObject("LogOlder"));
        h.step();
    }
    EXPECT_EQ(view->lineText(0).rfind("1. Nf3 Nf6", 0), 0u) << view->lineText(0);
    EXPECT_EQ(view->offset(), 32 - 19);
    ASSERT_TRUE(h.tapObject("LogNewer"));
    h.step();
    EXPECT_EQ(view->offset(), 32 - 19 - 1);
    view->scrollBy(-100);
    EXPECT_EQ(view->offset(), 0);
    h.setPointer(h.find("MoveLog")->getComponent<platform::UiRect>()->screenRect().center());
    h.scroll(1.0f);
    h.step(2);
    EXPECT_EQ(view->offset(), 1);
    EXPECT_EQ(view->lineText(18).rfind("31. ", 0), 0u) << view->lineText(18);
    h.scroll(-1.0f);
    h.step(2);
    EXPECT_EQ(view->lineText(18).rfind("32. ", 0), 0u) << view->lineText(18);
}

TEST_F(BoardScene, SmallLogComponents) {
    load();
    platform::GameObject& holder = h.scene().createObject("LogPanel");
    auto& log                    = holder.addComponent<korvane::board::gameLog>();
    h.step();
    log.sideChange(1);
    log.TempString = "d4";
    log.WriteTurn("d5");
    EXPECT_EQ(log.pMoves.back(), "d4 d5");
    EXPECT_EQ(log.currentTurn, 0);
    log.clearMoves();
    EXPECT_TRUE(log.pMoves.empty());

    auto& check   = h.scene().createObject("Last").addComponent<korvane::board::CheckLast>();
    auto& button  = h.scene().createObject("Cont").addComponent<platform::Button>();
    check.ContBut = &button;
    h.step();
    EXPECT_FALSE(button.interactable);
}

// The panels follow the side the game was started with, also when that side was drawn at
// random or the stored side is not one of the known values.
TEST_F(BoardScene, PanelsFollowTheSideActuallyPlayed) {
    for (int side : {2, 2, 2, 2, 2, 2, 7}) {
        h.prefs().setInt(TWO_PLAYERS, 0);
        h.prefs().setInt(korvane::pref::SIDE_PREF, side);
        h.prefs().setString(korvane::pref::PROF_NAME1, "Ann");
        cgChessBoardScript& b = load();
        const bool humanWhite = b.mode() == BoardMode::PlayerVsEngine;
        EXPECT_EQ(b.playerName(true), humanWhite ? "Ann" : COMPUTER) << side;
        EXPECT_EQ(b.playerName(false), humanWhite ? COMPUTER : "Ann") << side;
        EXPECT_EQ(text(humanWhite ? "P2Name" : "P1Name").rfind("Computer", 0), 0u);
    }
}

// A move cannot be completed while the view switch fades the board out and back: the board
// is rebuilt behind the fade, which would cut the move's animation short and leave the
// engine never asked for its reply.
TEST_F(BoardScene, NoMoveIsCompletedDuringTheViewSwitchFade) {
    cgChessBoardScript& b = load();
    touchPiece("e2");
    b.presentation().fadeSwitchDelay();
    ASSERT_TRUE(b.presentation().boardTurning());
    touchSquare("e4");
    EXPECT_EQ(b.movesMade(), 0);
    ASSERT_TRUE(h.stepUntil([&] { return !b.presentation().boardTurning(); }, 120));
    EXPECT_FALSE(b.presentation().displaysIn3d());
    // After the fade the game goes on as usual.
    play("e2", "e4");
    EXPECT_EQ(b.movesMade(), 2);
    EXPECT_TRUE(b.playerCanMove());
    EXPECT_FALSE(b.moveAnimating());
}

// A long stored name keeps to one line of its panel (a smaller font, and past a point an
// ellipsis); the result of a won game still names the player in full.
TEST_F(BoardScene, LongNamesKeepToTheirLabels) {
    auto fits = [&](const std::string& object) {
        auto* label       = h.component<platform::Text>(object);
        const float width = label->gameObject().getComponent<platform::UiRect>()->size.x;
        return label->measuredWidth(label->text, label->fontSize) <= width;
    };
    const std::string longName(16, 'W');
    h.prefs().setString(korvane::pref::PROF_NAME1, longName);
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 ");
    cgChessBoardScript& b = load();
    EXPECT_EQ(text("P1Name"), longName);
    EXPECT_TRUE(fits("P1Name"));
    touchPiece("h5");
    touchSquare("f7");
    settle();
    ASSERT_TRUE(b.game().over());
    EXPECT_TRUE(fits("GameOverDetail"));
    EXPECT_EQ(text("GameOverDetail").substr(0, 8), longName.substr(0, 8));

    const std::string hugeName = "Bartholomew Fitzgerald-Winterbottom the Third";
    h.prefs().setString(korvane::pref::PROF_NAME1, hugeName);
    load();
    const std::string shown = text("P1Name");
    EXPECT_TRUE(fits("P1Name"));
    EXPECT_LT(shown.size(), hugeName.size());
    EXPECT_EQ(shown.substr(0, 11), hugeName.substr(0, 11));
    EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6");
    EXPECT_EQ(h.prefs().getString(korvane::pref::PROF_NAME1, ""), hugeName);  // stored in full

    // With the clocks shown the names make room for them, and still fit.
    h.prefs().setString(korvane::pref::TIME_CONTROL, "300+5");
    h.prefs().setInt(TWO_PLAYERS, 1);
    h.prefs().setString(korvane::pref::PROF_NAME2, "Alexandra Konstantinopoulou");
    load();
    h.step(2);
    for (const char* side : {"P1", "P2"}) {
        const std::string p(side);
        EXPECT_TRUE(fits(p + "Name")) << p << ": " << text(p + "Name");
        auto rectOf = [this](const std::string& name) {
            return h.scene()
                .findIncludingInactive(name)
                ->getComponent<platform::UiRect>()
                ->screenRect();
        };
        EXPECT_LE(rectOf(p + "Name").x + rectOf(p + "Name").w, rectOf(p + "Clock").x) << p;
    }
}

// On the flat board a taken piece shows in the winner's panel only, never beside the board.
TEST_F(BoardScene, FlatBoardTakenPiecesShowOnlyInThePanels) {
    cgChessBoardScript& b = load();
    startPosition({{"e1", 6}, {"d1", 5}, {"e8", -6}, {"d7", -4}}, BoardMode::PlayerVsEngine);
    b.presentation().fadeSwitchDelay();
    ASSERT_TRUE(h.stepUntil([&] { return !b.presentation().boardTurning(); }, 200));
    settle();
    ASSERT_FALSE(b.presentation().displaysIn3d());
    play("d1", "d7");
    ASSERT_GE(b.movesMade(), 1);
    const auto& captured = b.presentation().capturedPieces();
    ASSERT_EQ(captured.lost(false), 1);
    ASSERT_FALSE(captured.views().empty());
    for (const cgChessPieceScript* piece : captured.views()) {
        EXPECT_FALSE(piece->gameObject().activeInHierarchy());
    }
    ASSERT_FALSE(captured.slots(false).empty());
    EXPECT_TRUE(captured.slots(false)[0]->enabled());
}

}  // namespace
}  // namespace board_test
