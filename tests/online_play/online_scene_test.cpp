// The online scene on the headless engine, through the real relay and bridge, against the
// loopback chess server's scripted opponent: whole games played by touches on the board
// scene in its online mode (a mate, a resignation, a draw, a game as black, a promotion),
// the result in the board's banner and the game written as PGN with the server's tags; a
// lost connection shown with the game kept; bad server lines that change nothing; the
// password never shown or stored.

#include "board_scene/chess_board_script.h"
#include "board_scene/game_actions.h"
#include "board_scene/scene_layout.h"
#include "notation/fen.h"
#include "online/online_session.h"
#include "platform/headless.h"
#include "platform/orbit_camera.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "relay/ch_socket.h"
#include "relay_bridge/relay_bridge.h"
#include "scene_kit/pref_keys.h"
#include "tests/relay/fake_host.h"
#include "tests/relay_bridge/fics_test_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace korvane::online {
namespace {

namespace fs = std::filesystem;
using board::cgChessBoardScript;

// Joins the parts of an online game in one process: a scripted chess server, the bridge on its own
// thread, and the scene on the headless engine stepped by the test. Members are destroyed in
// reverse order, so the harness goes first, while the fake system, bridge and server it uses still
// exist. Derived fixtures change the opponent in their constructors, before SetUp hands it to the
// server.
class OnlineScene : public ::testing::Test {
protected:
    std::unique_ptr<relaybridgetest::FicsTestServer> server;
    std::unique_ptr<relaybridge::RelayBridge> bridge;
    std::thread runner;
    // Written by the test thread and read by the bridge thread, hence atomic.
    std::atomic<bool> stop{false};
    relaytest::FakeOs os;
    platform::TestHarness harness;
    fs::path games;
    relaybridgetest::ScriptedOpponent opponent;

    // These replies let White mate with Bc4, Qh5 and Qxf7.
    OnlineScene() { opponent.moves = {"e7e5", "b8c6", "g8f6"}; }

    // The order matters: the server must exist before its port goes into the settings, and the
    // bridge must be listening before its thread runs and before a scene asks for its port.
    void SetUp() override {
        server = std::make_unique<relaybridgetest::FicsTestServer>(opponent);
        relaybridge::BridgeSettings settings;
        settings.serverHost = "127.0.0.1";
        settings.serverPort = server->port();
        // Port 0 lets the system choose a free one, so test runs side by side do not collide. The
        // scene gets the chosen number from the bridge.
        settings.listenPort = 0;
        settings.clientPid  = ::getpid();
        settings.log        = [](const std::string&) {};
        bridge              = std::make_unique<relaybridge::RelayBridge>(settings);
        ASSERT_TRUE(bridge->listen());
        runner = std::thread([this] { bridge->run([this] { return stop.load(); }); });

        os.programDir = "/usr/games/";
        os.files.insert("/usr/games/korvane-relay-bridge");
        // The process id keeps runs at the same time apart, and clearing the directory first
        // removes leftovers that would upset the file counts.
        games = fs::temp_directory_path() / ("korvane-online-" + std::to_string(::getpid()));
        fs::remove_all(games);
        harness.engine().app().setPlatformName("LinuxPlayer");
        harness.engine().app().setGamesPath(games.string());
        harness.engine().workers().setInline(true);
        harness.registerScene(ONLINE_SCENE_NAME, [this](platform::Scene& scene) {
            buildOnlineScene(scene, {&os, bridge->port(), true});
        });
        harness.registerScene("Menu_Free", [](platform::Scene&) {});
    }
    void open() {
        harness.load(ONLINE_SCENE_NAME);
        // Look almost straight down so that a touch at a square never lands on a piece.
        if (auto* orbit = harness.scene().findComponent<platform::OrbitCamera>()) {
            // The steep pitch lies inside the limits set with it, 15 to 89 degrees.
            orbit->pitch    = 85.0f;
            orbit->minPitch = 15.0f;
            orbit->maxPitch = 89.0f;
        }
    }
    // gtest calls this even when SetUp failed, so the thread may never have started. A started one
    // must be joined before its object is destroyed, or the program would terminate.
    void TearDown() override {
        stop = true;
        if (runner.joinable()) {
            runner.join();
        }
        fs::remove_all(games);
    }

    // Looked up at each call, because opening the scene again replaces its components. A scene
    // must be loaded first.
    OnlineSession& session() { return *harness.component<OnlineSession>("Script2"); }
    cgChessBoardScript& board() { return *harness.component<cgChessBoardScript>("ChessBoard"); }
    // Frames, 5 ms apart in real time, until `done`.
    bool until(const std::function<bool()>& done, double seconds = 20) {
        const auto limit =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The limit is real time and not a number of frames, since the server and bridge work at
        // their own pace on other threads. The condition is tested after a step, so at least one
        // frame normally runs even if it already holds.
        while (std::chrono::steady_clock::now() < limit) {
            harness.step();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Keeps stepping frames for the whole time. It is for checks that something does not happen,
    // where there is no event to wait for.
    void wait(double seconds) {
        until([] { return false; }, seconds);
    }
    // Session and board must agree, so a game known to one but not yet to the other does not
    // count.
    bool gameOn() { return session().game().active() && board().onlinePlaying(); }
    // A missing object reads as empty text, so the caller's search fails with a message instead of
    // a crash.
    std::string text(const char* object) {
        auto* t = harness.component<platform::Text>(object);
        return t ? t->text : "";
    }
    void touchSquare(const std::string& name) {
        // Squares are numbered by rows from a8 as 0 to h1 as 63: e4 gives (8 - 4) * 8 + 4 = 36.
        const int index = (8 - (name[1] - '0')) * 8 + (name[0] - 'a');
        ASSERT_TRUE(harness.tapWorld(board::squarePosition(index))) << name;
    }
    void touchPiece(const std::string& name) {
        const int index = (8 - (name[1] - '0')) * 8 + (name[0] - 'a');
        // Aims a little above the board so that the touch meets the piece and not the square under
        // it.
        ASSERT_TRUE(harness.tapWorld(board::squarePosition(index) + platform::Vec3{0, 0.4f, 0}))
            << name;
    }
    // Plays the player's move by touches and waits for the opponent's answer on the board.
    void play(const std::string& from, const std::string& to) {
        // Counted before the touches, since the player's own move already adds a half-move.
        const std::size_t before = board().game().plies();
        touchPiece(from);
        touchSquare(to);
        // Two more half-moves mean that the move and its answer are both on the board, and the end
        // of the animation leaves it still for the next touch. A move that ends the game gets no
        // answer, so an inactive game also ends the wait. A failed ASSERT here leaves this helper
        // but not the test that called it.
        ASSERT_TRUE(until([&] {
            return (board().game().plies() >= before + 2 && !board().moveAnimating())
                   || !session().game().active();
        })) << from
            << to;
    }
    // A file that cannot be opened gives an empty string, which makes the searches in the tests
    // fail.
    std::string savedPgn() {
        std::ifstream file(session().savedFile());
        std::stringstream pgn;
        pgn << file.rdbuf();
        return pgn.str();
    }
    // Visibility includes the parents: an active object under an inactive panel is not shown. An
    // object that does not exist counts as not shown too.
    bool shown(const char* object) {
        platform::GameObject* o = harness.scene().findIncludingInactive(object);
        return o && o->activeInHierarchy();
    }
};

TEST_F(OnlineScene, AWholeGameToMateOnTheBoardSavedWithTheServersTags) {
    // A local game is stored beforehand so that the end of the test can tell whether online play
    // overwrote it.
    harness.prefs().setString(pref::SAVED_GAME_LIST, "e2e4 e7e5");
    harness.prefs().setInt(pref::SIDE_PREF, 2);  // a random side for games here
    open();
    EXPECT_TRUE(shown("OnlineLobby")) << "the lobby covers the board until a game starts";
    ASSERT_TRUE(until([&] { return gameOn(); }, 30))
        << "connected, logged in as a guest and answered the 15 minute seek";
    EXPECT_FALSE(shown("OnlineLobby"));
    EXPECT_EQ(server->countReceived("set style 12"), 1u) << "boards come as 12-field lines";
    EXPECT_EQ(board().playerName(true), "GuestABCD");
    EXPECT_EQ(board().playerName(false), "Slowmover (1520)");
    EXPECT_EQ(text("P2Clock"), "15:00");
    // The computer, hints and take-back are off.
    EXPECT_FALSE(shown("Hint"));
    EXPECT_FALSE(shown("StepBack"));
    touchPiece("e2");
    touchSquare("e4");
    // The server's answer comes onto the board as a move, its piece sliding there.
    ASSERT_TRUE(until([&] { return board().game().plies() == 2; }));
    EXPECT_TRUE(board().moveAnimating());
    ASSERT_TRUE(until([&] { return !board().moveAnimating(); }));
    EXPECT_EQ(board().game().san().back(), "e5");
    // A drag plays too.
    const auto screenOf = [&](const std::string& square, float lift) {
        const int index = (8 - (square[1] - '0')) * 8 + (square[0] - 'a');
        return harness.scene()
            .mainCamera()
            ->worldToScreenPoint(board::squarePosition(index) + platform::Vec3{0, lift, 0})
            .value_or(platform::Vec2{});
    };
    harness.setPointer(screenOf("f1", 0.4f));
    harness.press();
    harness.step();
    // Six steps carry the pointer from the piece to the target. Both ends are worked out again
    // each time because the drag also turns the camera, which moves the squares on the screen.
    for (int i = 1; i <= 6; ++i) {
        const platform::Vec2 from = screenOf("f1", 0.4f), to = screenOf("c4", 0);
        harness.setPointer(from + (to - from) * (static_cast<float>(i) / 6.0f));
        harness.step();
    }
    // The last step may have turned the view again, so the pointer is put on c4 once more before
    // the release.
    harness.setPointer(screenOf("c4", 0));
    harness.release();
    harness.step();
    ASSERT_TRUE(until([&] { return board().game().plies() == 4 && !board().moveAnimating(); }));
    EXPECT_EQ(board().game().san()[2], "Bc4");
    // The pointer's path turned the camera as well: back to the view the touches aim from.
    if (auto* orbit = harness.scene().findComponent<platform::OrbitCamera>()) {
        orbit->pitch     = 85.0f;
        orbit->yawOffset = 0.0f;
        orbit->apply();
    }

    play("d1", "h5");
    // The mating move gets no answer; the helper returns because the game is no longer active.
    play("h5", "f7");
    ASSERT_TRUE(
        until([&] { return !session().game().active() && !session().savedFile().empty(); }));
    EXPECT_TRUE(board().game().over());
    EXPECT_TRUE(shown("GameOver"));
    // A search from the end limited to position 0 tests whether the text begins with the word.
    EXPECT_EQ(text("GameOverText").rfind("Checkmate", 0), 0u) << text("GameOverText");
    EXPECT_EQ(server->result(), "1-0");
    // Exactly one copy of the move reached the server, so the touch was not sent twice.
    EXPECT_EQ(server->countReceived("e2e4"), 1u);
    const std::string pgn = savedPgn();
    for (const char* part :
         {"[Event \"FICS unrated blitz game\"]", "[White \"GuestABCD\"]", "[BlackElo \"1520\"]",
          "[Result \"1-0\"]", "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0"}) {
        EXPECT_NE(pgn.find(part), std::string::npos) << part << "\n" << pgn;
    }
    // The saved game of this device is left as it was; one file for the game.
    EXPECT_EQ(harness.prefs().getString(pref::SAVED_GAME_LIST), "e2e4 e7e5");
    EXPECT_EQ(harness.prefs().getInt(pref::SIDE_PREF, -1), 2);
    // Counts the directory's entries: the finished game must have left one file, not one for each
    // stage.
    EXPECT_EQ(std::distance(fs::directory_iterator(games), fs::directory_iterator()), 1);
    // The banner's "New game" opens the lobby again.
    board().confirmNewGame();
    harness.step();
    EXPECT_TRUE(shown("OnlineLobby"));
}

// The opponent takes White and plays f3 and g4, which opens the diagonal for the queen's mate on
// h4.
class OnlineAsBlack : public OnlineScene {
protected:
    OnlineAsBlack() {
        opponent.colour = "white";
        opponent.moves  = {"f2f3", "g2g4"};
    }
};

TEST_F(OnlineAsBlack, TheBoardTurnsToBlackAndTheOpponentMovesFirst) {
    open();
    // The opponent's first move is part of the wait, since nothing the player does brings it.
    ASSERT_TRUE(until([&] { return gameOn() && board().game().plies() == 1; }, 30));
    EXPECT_EQ(board().mode(), BoardMode::EngineVsPlayer) << "the player has black";
    EXPECT_EQ(board().game().player(true), game::Player::Remote);
    // Starts from one half-move, so the helper waits for three: e5 and then White's g4.
    play("e7", "e5");
    touchPiece("d8");
    touchSquare("h4");
    ASSERT_TRUE(
        until([&] { return !session().game().active() && !session().savedFile().empty(); }));
    EXPECT_EQ(server->result(), "0-1");
    EXPECT_NE(savedPgn().find("1. f3 e5 2. g4 Qh4# 0-1"), std::string::npos) << savedPgn();
}

class OnlineResigns : public OnlineScene {
protected:
    OnlineResigns() { opponent.acceptsDraw = true; }
};

// Plays two games in one scene: the first ends in a draw the player offers after declining the
// opponent's, the second in the player's resignation.
TEST_F(OnlineResigns, AResignationAndADrawGoThroughTheServer) {
    open();
    ASSERT_TRUE(until([&] { return gameOn(); }, 30));
    play("e2", "e4");
    // The opponent's offer opens the board's draw panel; declining it sends nothing.
    server->send("Slowmover offers you a draw.\n\r");
    ASSERT_TRUE(until([&] { return shown("DrawOfferPanel"); }));
    EXPECT_NE(text("DrawQuestion").find("Slowmover offers a draw"), std::string::npos)
        << text("DrawQuestion");
    ASSERT_TRUE(harness.tapObject("DeclineDraw"));
    // Gives a wrongly sent draw command time to reach the server before the count is taken.
    wait(0.2);
    EXPECT_EQ(server->countReceived("draw"), 0u);
    // This pointer serves the second game too, because that one starts from the lobby without
    // loading the scene again.
    auto* actions = harness.component<board::cgGameActions>("ChessBoard");
    actions->offerDraw();
    ASSERT_TRUE(
        until([&] { return !session().game().active() && !session().savedFile().empty(); }));
    // The count runs over the whole connection, so 1 covers the offer alone and confirms that
    // declining sent nothing.
    EXPECT_EQ(server->countReceived("draw"), 1u);
    EXPECT_EQ(server->result(), "1/2-1/2");
    // The end must be there before the next line dereferences it.
    ASSERT_TRUE(board().game().end());
    EXPECT_EQ(board().game().end()->outcome, game::GameOutcome::Draw);
    EXPECT_NE(savedPgn().find("[Result \"1/2-1/2\"]"), std::string::npos) << savedPgn();
    // The next game, from the lobby: the player resigns it.
    board().confirmNewGame();
    // The list fills when the server's answer arrives, so the tap on its first row has to wait for
    // an entry.
    ASSERT_TRUE(until([&] { return !session().seeks().empty(); }));
    ASSERT_TRUE(harness.tapObject("OnlineSeek0")) << "the opponent's new seek, listed";
    ASSERT_TRUE(until([&] { return gameOn(); }, 30));
    EXPECT_EQ(board().game().plies(), 0u) << "a new game on the board";
    actions->confirmResign();
    ASSERT_TRUE(until([&] { return board().game().over(); }));
    EXPECT_EQ(server->countReceived("resign"), 1u);
    // The player has White here, so resigning gives the win to Black.
    EXPECT_EQ(board().game().end()->outcome, game::GameOutcome::BlackWins);
    EXPECT_EQ(board().game().end()->reason, game::GameEndReason::Resignation);
    EXPECT_NE(text("GameOverDetail").find("resigns"), std::string::npos)
        << "the server's words on the banner: " << text("GameOverDetail");
    EXPECT_EQ(std::distance(fs::directory_iterator(games), fs::directory_iterator()), 2)
        << "a file for each game";
}

TEST_F(OnlineScene, AGameTheServerAbortsKeepsItsMovesAndOpensTheLobby) {
    open();
    ASSERT_TRUE(until([&] { return gameOn(); }, 30));
    play("e2", "e4");
    // The end is sent straight from the server, outside the opponent's script. The asterisk is the
    // PGN result of an unfinished game and must appear in the saved file.
    server->send("{Game 42 (GuestABCD vs. Slowmover) Game aborted on move 1} *\n\r");
    ASSERT_TRUE(until([&] { return shown("OnlineLobby"); }));
    EXPECT_FALSE(board().onlinePlaying());
    EXPECT_EQ(board().game().plies(), 2u) << "the board keeps the game as it stood";
    EXPECT_NE(text("OnlineStatus").find("aborted"), std::string::npos) << text("OnlineStatus");
    EXPECT_NE(savedPgn().find("1. e4 e5 *"), std::string::npos) << savedPgn();
}

TEST_F(OnlineScene, ALostConnectionIsShownOnTheBoardAndTheGameKept) {
    open();
    ASSERT_TRUE(until([&] { return gameOn(); }, 30));
    play("e2", "e4");
    // Cuts the connection in the middle of a game. The moves so far must still be written, with
    // the result left open.
    server->drop();
    ASSERT_TRUE(until([&] { return session().connectionLost(); }));
    EXPECT_NE(text("OnlineNotice").find("Connection lost"), std::string::npos)
        << text("OnlineNotice");
    EXPECT_FALSE(shown("OnlineLobby")) << "the board stays in view";
    EXPECT_NE(savedPgn().find("1. e4 e5 *"), std::string::npos) << savedPgn();
    // The board takes no more moves.
    touchPiece("g1");
    touchSquare("f3");
    wait(0.3);
    EXPECT_EQ(board().game().plies(), 2u);
}

TEST_F(OnlineScene, BadServerLinesNeverChangeTheBoardsGame) {
    open();
    ASSERT_TRUE(until([&] { return gameOn(); }, 30));
    play("e2", "e4");
    // The position is kept as text so that a change of any piece shows in one comparison after the
    // bad input.
    const std::string before = writeFen(board().game().board());
    // The first entry is 1,048,576 characters before its line end. The others range from control
    // bytes and damaged board lines to a well-formed end of a different game.
    const std::string bad[]  = {
         std::string(1 << 20, 'x') + "\n\r",
         "\x01\x02\xff garbage \x7f\n\r",
         // Board lines cut short, with a wrong row, an impossible side and a bad number.
         "<12> rnbqkbnr pppp-ppp -------- ----p--- ----P--- -------- PPPP-PPP RNBQKBNR W -1 1 1\n\r",
         "<12> rnbqkbnr pppp-ppp -------- ----p--- ----P--- -------- PPPP-PPP RNBQKBN W -1 1 1 1 1 "
          "0 1 GuestABCD Slowmover 1 15 0 39 39 900 900 2 P/e7-e5 (0:00) e5 0 0 0\n\r",
         "<12> rnbqkbnr pppp-ppp -------- ----p--- ----P--- -------- PPPP-PPP RNBQKBNR X -1 1 1 1 1 "
          "0 1 GuestABCD Slowmover 1 15 0 39 39 900 900 2 P/e7-e5 (0:00) e5 0 0 0\n\r",
         "<12> rnbqkbnr pppp-ppp -------- ----p--- ----P--- -------- PPPP-PPP RNBQKBNR W -1 1 1 1 1 "
          "0 zz GuestABCD Slowmover 1 15 0 39 39 900 900 2 P/e7-e5 (0:00) e5 0 0 0\n\r",
         "{Game 99 (A vs. B) A resigns} 0-1\n\r",
    };
    for (const std::string& line : bad) {
        server->send(line);
    }
    // Nothing visible should follow these lines, so a fixed time is given for them to arrive and
    // be handled.
    wait(1.0);
    EXPECT_EQ(writeFen(board().game().board()), before);
    EXPECT_EQ(board().game().plies(), 2u);
    EXPECT_TRUE(gameOn()) << "another game's end is not this one's";
    // A normal move and its answer show that reading recovered after the junk and that the
    // connection still works.
    play("g1", "f3");
    EXPECT_EQ(board().game().plies(), 4u) << "the game goes on";
}

TEST_F(OnlineScene, AStoredAccountLogsInWithThePasswordFromTheSettingAndNeverShowsIt) {
    const std::string secret = "Zq7xW9pK";
    server->addAccount("Someone", secret);
    harness.prefs().setString(ONLINE_LOGIN_KEY, "Someone");
    ::setenv("KORVANE_FICS_PASSWORD", secret.c_str(), 1);
    open();
    ::unsetenv("KORVANE_FICS_PASSWORD");
    ASSERT_TRUE(until([&] { return gameOn(); }, 30));
    EXPECT_EQ(board().playerName(true), "Someone");
    // The password goes to the server once, for the login; another copy would mean it had also
    // been sent as a command.
    EXPECT_EQ(server->countReceived(secret), 1u);
    // The server echoes it back: the screen shows it masked.
    server->send("Your password is " + secret.substr(0, 4));
    // The pause lets the first four characters travel separately, so the masking has to work
    // across two reads.
    wait(0.1);
    server->send(secret.substr(4) + "\n\r");
    // The line must be on the screen before the search below, or finding no password would prove
    // nothing.
    ASSERT_TRUE(until([&] { return text("OnlineServerLine").find("Your password") == 0; }))
        << text("OnlineServerLine");
    harness.scene().forEachObject([&](platform::GameObject& o) {
        for (auto* t : o.getComponents<platform::Text>()) {
            // One check for each half of the split: the first three characters of either part must
            // not appear in a text object.
            EXPECT_EQ(t->text.find(secret.substr(0, 3)), std::string::npos) << o.name();
            EXPECT_EQ(t->text.find(secret.substr(4, 3)), std::string::npos) << o.name();
        }
    });
    EXPECT_EQ(harness.prefs().getString(ONLINE_LOGIN_KEY), "Someone");
}

// A password typed into the masked field logs in, shows nowhere, and is kept neither in the
// preferences nor in the game written; a later visit to the screen still has it.
TEST_F(OnlineScene, ATypedPasswordLogsInAndIsNeverStored) {
    const std::string secret = "Vb4nM2qR";
    server->addAccount("Someone", secret);
    harness.prefs().setString(ONLINE_LOGIN_KEY, "Someone");
    ::unsetenv("KORVANE_FICS_PASSWORD");
    open();
    auto* field = harness.component<platform::InputField>("OnlinePassword");
    // The field is dereferenced next, so a missing one has to stop the test here.
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->masked);
    // The tap gives the field the focus that the typing needs, and Enter then submits it.
    ASSERT_TRUE(harness.tapObject("OnlinePassword"));
    harness.typeText(secret);
    harness.step();
    harness.tapKey(platform::Key::Enter);
    harness.step();
    ASSERT_TRUE(until([&] { return gameOn(); }, 30));
    EXPECT_EQ(board().playerName(true), "Someone");
    EXPECT_EQ(server->countReceived(secret), 1u);
    play("e2", "e4");
    // Searches what the player can see, texts and button labels, and then the stored preferences.
    // It is run during the game and again on the reopened screen.
    const auto nowhere = [&] {
        harness.scene().forEachObject([&](platform::GameObject& o) {
            for (auto* t : o.getComponents<platform::Text>()) {
                EXPECT_EQ(t->text.find(secret), std::string::npos) << o.name();
            }
            for (auto* b : o.getComponents<platform::Button>()) {
                EXPECT_EQ(b->label.find(secret), std::string::npos) << o.name();
            }
        });
        // The in-memory store can list its values, which lets the search cover keys this test does
        // not know of.
        auto* store = dynamic_cast<platform::MemoryPreferenceStore*>(&harness.prefs());
        ASSERT_NE(store, nullptr);
        for (const auto& [key, value] : store->values()) {
            const auto* s = std::get_if<std::string>(&value);
            // Values that are not strings give a null pointer here and pass.
            EXPECT_TRUE(!s || s->find(secret) == std::string::npos) << key;
        }
    };
    nowhere();
    // Leaving in the middle of the game writes it to a file, which gives the search below
    // something to read.
    session().leave();
    ASSERT_FALSE(session().savedFile().empty());
    for (const auto& entry : fs::recursive_directory_iterator(games)) {
        std::ifstream file(entry.path());
        std::stringstream content;
        content << file.rdbuf();
        EXPECT_EQ(content.str().find(secret), std::string::npos) << entry.path();
    }
    // The screen opened again has it, masked, until it is cleared.
    open();
    harness.step();
    // The field still returns the real text to code, while the search that follows confirms that
    // what is drawn does not contain it.
    EXPECT_EQ(harness.component<platform::InputField>("OnlinePassword")->text(), secret);
    nowhere();
    session().choosePassword("");
    // Clearing the choice reaches the relay's copy at once, though the field itself is left alone.
    EXPECT_EQ(harness.component<relay::Ch_socket>("Relay")->password, "");
    EXPECT_EQ(harness.component<platform::InputField>("OnlinePassword")->text(), secret)
        << "the field keeps what was typed until it is edited";
}

TEST_F(OnlineScene, ABridgeThatEndsAtOnceIsToldAtOnce) {
    open();
    // The first frame passes while the bridge process still counts as running; the next must
    // notice that it has ended.
    harness.step();
    os.processesRun = false;  // as a bridge that finds the port taken
    harness.step();
    EXPECT_TRUE(session().connectionLost());
    EXPECT_NE(text("OnlineStatus").find("another game online here"), std::string::npos)
        << text("OnlineStatus");
}

TEST_F(OnlineScene, AnAccountNameIsCheckedBeforeItIsStored) {
    open();
    harness.step();
    // Two letters alone, a space, a punctuation mark and a line break are each refused. The
    // default "unset" comes back because nothing was stored, which an empty default could not tell
    // from a stored empty name.
    for (const char* bad : {"ab", "Some one", "Guest!", "a\nb"}) {
        session().chooseLogin(bad);
        EXPECT_EQ(harness.prefs().getString(ONLINE_LOGIN_KEY, "unset"), "unset") << bad;
    }
    session().chooseLogin("Someone");
    EXPECT_EQ(harness.prefs().getString(ONLINE_LOGIN_KEY), "Someone");
    // An empty name is accepted and stored as such, so the final check gets an empty string and
    // not the default.
    session().chooseLogin("");
    EXPECT_EQ(harness.prefs().getString(ONLINE_LOGIN_KEY, "unset"), "");
}

// The opponent lets white's h-pawn through to g8, where a black knight stands: 1. h4 g5
// 2. hxg5 h6 3. gxh6 Nf6 4. h7 Ng8, and after the promotion 5... a6.
class OnlinePromotion : public OnlineScene {
protected:
    // Five replies for White's five moves; the last answers the promotion, so that move can be
    // awaited like the others.
    OnlinePromotion() { opponent.moves = {"g7g5", "h7h6", "g8f6", "f6g8", "a7a6"}; }
};

TEST_F(OnlinePromotion, TheBoardsPickerSendsAnUnderPromotion) {
    open();
    ASSERT_TRUE(until([&] { return gameOn(); }, 30));
    play("h2", "h4");
    play("h4", "g5");
    play("g5", "h6");
    // Eight half-moves are now on the board and the pawn stands next to its capture on g8.
    play("h6", "h7");
    touchPiece("h7");
    touchSquare("g8");
    harness.step();
    // The move is held back until a piece is chosen, so the picker must be open before the next
    // touch can select one.
    ASSERT_TRUE(board().handMoves().promotionPicker().isOpen());
    // The knight stands fourth from the promotion square, on g5.
    touchSquare("g5");
    // Ten half-moves are the eight before, the promotion and the opponent's a6.
    ASSERT_TRUE(until([&] { return board().game().plies() >= 10 && !board().moveAnimating(); }));
    // The command is the coordinate move with the piece letter added, sent once after the choice.
    EXPECT_EQ(server->countReceived("h7g8n"), 1u);
    // Index 6 is g8, counting from a8 as 0.
    EXPECT_EQ(board().game().board().squares[6], 3) << "a knight on g8";
    // Index 8 is the ninth half-move, White's fifth. A knight on g8 does not attack e8, so no
    // check mark follows.
    EXPECT_EQ(session().game().game().san()[8], "hxg8=N");
}

}  // namespace
}  // namespace korvane::online
