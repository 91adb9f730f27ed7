// The online scene on the headless engine, through the real relay and bridge, against the
// loopback chess server's scripted opponent: a whole game played by taps on the board, the
// result in the banner and the game written as PGN; a lost connection shown with the game
// kept.

#include "online/online_board.h"
#include "online/promotion_picker.h"
#include "platform/headless.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "relay/ch_socket.h"
#include "relay_bridge/relay_bridge.h"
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

class OnlineScene : public ::testing::Test {
protected:
    std::unique_ptr<relaybridgetest::FicsTestServer> server;
    std::unique_ptr<relaybridge::RelayBridge> bridge;
    std::thread runner;
    std::atomic<bool> stop{false};
    relaytest::FakeOs os;
    platform::TestHarness harness;
    fs::path games;
    // The opponent's moves.
    std::vector<std::string> script = {"e7e5", "b8c6", "g8f6"};

    void SetUp() override {
        relaybridgetest::ScriptedOpponent opponent;
        opponent.moves = script;
        server         = std::make_unique<relaybridgetest::FicsTestServer>(opponent);
        relaybridge::BridgeSettings settings;
        settings.serverHost = "127.0.0.1";
        settings.serverPort = server->port();
        settings.listenPort = 0;
        settings.clientPid  = ::getpid();
        settings.log        = [](const std::string&) {};
        bridge              = std::make_unique<relaybridge::RelayBridge>(settings);
        ASSERT_TRUE(bridge->listen());
        runner = std::thread([this] { bridge->run([this] { return stop.load(); }); });

        os.programDir = "/usr/games/";
        os.files.insert("/usr/games/korvane-relay-bridge");
        games = fs::temp_directory_path() / ("korvane-online-" + std::to_string(::getpid()));
        fs::remove_all(games);
        harness.engine().app().setPlatformName("LinuxPlayer");
        harness.engine().app().setGamesPath(games.string());
        harness.registerScene(ONLINE_SCENE_NAME, [this](platform::Scene& scene) {
            buildOnlineScene(scene, {&os, bridge->port(), true});
        });
    }
    void open() { harness.load(ONLINE_SCENE_NAME); }
    void TearDown() override {
        stop = true;
        if (runner.joinable()) {
            runner.join();
        }
        fs::remove_all(games);
    }

    OnlineBoard& board() { return *harness.component<OnlineBoard>("Script2"); }
    // Frames, 5 ms apart in real time, until `done`.
    bool until(const std::function<bool()>& done, double seconds = 20) {
        const auto limit =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < limit) {
            harness.step();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::string text(const char* object) {
        auto* t = harness.component<platform::Text>(object);
        return t ? t->text : "";
    }
    // Taps a square by its name ("e2"), seen from white's side.
    void tapSquare(const std::string& square) {
        const int index = (8 - (square[1] - '0')) * 8 + (square[0] - 'a');
        ASSERT_TRUE(harness.tapObject("sq" + std::to_string(index))) << square;
    }
    void play(const std::string& from, const std::string& to) {
        const std::size_t before = board().game().game().plies();
        tapSquare(from);
        tapSquare(to);
        ASSERT_TRUE(until([&] {
            return board().game().game().plies() >= before + 2 || !board().game().active();
        })) << from
            << to;
    }
};

TEST_F(OnlineScene, PlaysAWholeGameByTapsAndSavesItWithTheServersTags) {
    open();
    ASSERT_TRUE(until([&] { return board().game().active(); }, 30))
        << "connected, logged in as a guest and answered the 15 minute seek";
    EXPECT_EQ(server->countReceived("set style 12"), 1u) << "boards come as 12-field lines";
    EXPECT_EQ(text("OnlineOpponent"), "Slowmover (1520)");
    EXPECT_EQ(text("OnlinePlayer"), "GuestABCD (++++)");
    EXPECT_EQ(text("OnlineOpponentClock"), "15:00");
    EXPECT_EQ(harness.component<platform::Button>("sq52")->label, "\u2659") << "a white pawn on e2";
    play("e2", "e4");
    play("f1", "c4");
    play("d1", "h5");
    play("h5", "f7");
    ASSERT_TRUE(until([&] { return !board().game().active(); }));
    EXPECT_EQ(text("OnlineResult"), "Checkmate \u2014 White wins, 1\u20130");
    EXPECT_EQ(server->result(), "1-0");
    ASSERT_FALSE(board().savedFile().empty());
    std::ifstream file(board().savedFile());
    std::stringstream pgn;
    pgn << file.rdbuf();
    for (const char* part :
         {"[Event \"FICS unrated blitz game\"]", "[White \"GuestABCD\"]", "[BlackElo \"1520\"]",
          "[Result \"1-0\"]", "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0"}) {
        EXPECT_NE(pgn.str().find(part), std::string::npos) << part << "\n" << pgn.str();
    }
}

TEST_F(OnlineScene, ALostConnectionIsShownAndTheGameKept) {
    open();
    ASSERT_TRUE(until([&] { return board().game().active(); }, 30));
    play("e2", "e4");
    server->drop();
    ASSERT_TRUE(until([&] { return board().connectionLost(); }));
    EXPECT_EQ(text("OnlineResult"), "Connection lost");
    ASSERT_FALSE(board().savedFile().empty());
    std::ifstream file(board().savedFile());
    std::stringstream pgn;
    pgn << file.rdbuf();
    EXPECT_NE(pgn.str().find("1. e4 e5 *"), std::string::npos) << pgn.str();
    // Nothing more is sent: the board takes no move.
    tapSquare("g1");
    tapSquare("f3");
    EXPECT_EQ(board().game().game().plies(), 2u);
}

TEST_F(OnlineScene, AStoredAccountLogsInWithThePasswordFromTheSettingAndNeverShowsIt) {
    const std::string secret = "Zq7xW9pK";
    server->addAccount("Someone", secret);
    harness.prefs().setString(ONLINE_LOGIN_KEY, "Someone");
    ::setenv("KORVANE_FICS_PASSWORD", secret.c_str(), 1);
    open();
    ::unsetenv("KORVANE_FICS_PASSWORD");
    ASSERT_TRUE(until([&] { return board().game().active(); }, 30));
    EXPECT_EQ(text("OnlinePlayer"), "Someone (++++)");
    EXPECT_EQ(server->countReceived(secret), 1u);
    // The server echoes it back: the screen shows it masked.
    server->send("Your password is " + secret.substr(0, 4));
    until([] { return false; }, 0.1);
    server->send(secret.substr(4) + "\n\r");
    ASSERT_TRUE(until([&] { return text("OnlineServerLine").find("Your password") == 0; }))
        << text("OnlineServerLine");
    harness.scene().forEachObject([&](platform::GameObject& o) {
        for (auto* t : o.getComponents<platform::Text>()) {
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
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->masked);
    ASSERT_TRUE(harness.tapObject("OnlinePassword"));
    harness.typeText(secret);
    harness.step();
    harness.tapKey(platform::Key::Enter);
    harness.step();
    ASSERT_TRUE(until([&] { return board().game().active(); }, 30));
    EXPECT_EQ(text("OnlinePlayer"), "Someone (++++)");
    EXPECT_EQ(server->countReceived(secret), 1u);
    play("e2", "e4");
    const auto nowhere = [&] {
        harness.scene().forEachObject([&](platform::GameObject& o) {
            for (auto* t : o.getComponents<platform::Text>()) {
                EXPECT_EQ(t->text.find(secret), std::string::npos) << o.name();
            }
            for (auto* b : o.getComponents<platform::Button>()) {
                EXPECT_EQ(b->label.find(secret), std::string::npos) << o.name();
            }
        });
        auto* store = dynamic_cast<platform::MemoryPreferenceStore*>(&harness.prefs());
        ASSERT_NE(store, nullptr);
        for (const auto& [key, value] : store->values()) {
            const auto* s = std::get_if<std::string>(&value);
            EXPECT_TRUE(!s || s->find(secret) == std::string::npos) << key;
        }
    };
    nowhere();
    board().leave();
    ASSERT_FALSE(board().savedFile().empty());
    for (const auto& entry : fs::recursive_directory_iterator(games)) {
        std::ifstream file(entry.path());
        std::stringstream content;
        content << file.rdbuf();
        EXPECT_EQ(content.str().find(secret), std::string::npos) << entry.path();
    }
    // The screen opened again has it, masked, until it is cleared.
    open();
    harness.step();
    EXPECT_EQ(harness.component<platform::InputField>("OnlinePassword")->text(), secret);
    nowhere();
    board().choosePassword("");
    EXPECT_EQ(harness.component<relay::Ch_socket>("Relay")->password, "");
    EXPECT_EQ(harness.component<platform::InputField>("OnlinePassword")->text(), secret)
        << "the field keeps what was typed until it is edited";
}

TEST_F(OnlineScene, ABridgeThatEndsAtOnceIsToldAtOnce) {
    open();
    harness.step();
    os.processesRun = false;  // as a bridge that finds the port taken
    harness.step();
    EXPECT_TRUE(board().connectionLost());
    EXPECT_EQ(text("OnlineResult"), "Connection lost");
    EXPECT_NE(text("OnlineStatus").find("another game online here"), std::string::npos)
        << text("OnlineStatus");
}

TEST_F(OnlineScene, AnAccountNameIsCheckedBeforeItIsStored) {
    open();
    harness.step();
    for (const char* bad : {"ab", "Some one", "Guest!", "a\nb"}) {
        board().chooseLogin(bad);
        EXPECT_EQ(harness.prefs().getString(ONLINE_LOGIN_KEY, "unset"), "unset") << bad;
    }
    board().chooseLogin("Someone");
    EXPECT_EQ(harness.prefs().getString(ONLINE_LOGIN_KEY), "Someone");
    board().chooseLogin("");
    EXPECT_EQ(harness.prefs().getString(ONLINE_LOGIN_KEY, "unset"), "");
}

// The opponent lets white's h-pawn through to g8, where a black knight stands: 1. h4 g5
// 2. hxg5 h6 3. gxh6 Nf6 4. h7 Ng8, and after the promotion 5... a6.
class OnlinePromotion : public OnlineScene {
protected:
    OnlinePromotion() { script = {"g7g5", "h7h6", "g8f6", "f6g8", "a7a6"}; }
};

TEST_F(OnlinePromotion, APawnOnItsLastRankAsksForItsPieceAndAnUnderPromotionGoesOut) {
    open();
    ASSERT_TRUE(until([&] { return board().game().active(); }, 30));
    play("h2", "h4");
    play("h4", "g5");
    play("g5", "h6");
    play("h6", "h7");
    auto* picker = harness.component<PromotionPicker>("PromotionPicker");
    ASSERT_NE(picker, nullptr);
    const auto promotions = [&] {
        std::size_t n = 0;
        for (const char* m : {"h7g8", "h7g8q", "h7g8r", "h7g8b", "h7g8n"}) {
            n += server->countReceived(m);
        }
        return n;
    };
    // Escape and a touch beside the choices each take the move back.
    for (const bool escape : {true, false}) {
        tapSquare("h7");
        tapSquare("g8");
        ASSERT_TRUE(picker->isOpen());
        EXPECT_EQ(harness.component<platform::Button>("PromotionChoice3")->label, "\u2658");
        if (escape) {
            harness.tapKey(platform::Key::Escape);
        } else {
            harness.tap({5, 5});
        }
        harness.step();
        EXPECT_FALSE(picker->isOpen()) << escape;
        EXPECT_EQ(harness.component<platform::Button>("sq15")->label, "\u2659") << "h7";
    }
    until([] { return false; }, 0.2);
    EXPECT_EQ(promotions(), 0u);
    tapSquare("h7");
    tapSquare("g8");
    ASSERT_TRUE(harness.tapObject("PromotionChoice3"));
    ASSERT_TRUE(until([&] { return board().game().game().plies() >= 10; }));
    EXPECT_EQ(server->countReceived("h7g8n"), 1u);
    EXPECT_EQ(promotions(), 1u);
    EXPECT_EQ(harness.component<platform::Button>("sq6")->label, "\u2658") << "a knight on g8";
    EXPECT_EQ(board().game().game().board().squares[6], 3);
}

}  // namespace
}  // namespace korvane::online
