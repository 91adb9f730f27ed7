// Games against an outside UCI engine (a scripted one, in this process): played to their end
// through the board's engine requests on worker threads, and lost by an engine that dies,
// hangs or cheats, with a notice naming it and the frame loop never held.
#include "../uci_client/scripted_engine.h"
#include "board_fixture.h"
#include "scene_kit/outside_engine_keys.h"

#include <chrono>

namespace board_test {
namespace {

using std::chrono::milliseconds;

class OutsideEngineGames : public BoardScene {
protected:
    OutsideEngineGames() {
        h.engine().workers().setInline(false);
        platform::setProgramStarter(std::make_shared<uci_test::ScriptedStarter>());
    }
    ~OutsideEngineGames() override { platform::setProgramStarter(nullptr); }

    cgChessBoardScript& loadAgainst(const std::string& mode) {
        h.prefs().setString(korvane::pref::OUTSIDE_ENGINE, "/engines/" + mode);
        h.prefs().setString(korvane::pref::OUTSIDE_ENGINE_NAME, "Fake " + mode);
        h.prefs().setInt(korvane::pref::SIDE_PREF, 1);  // the engine has White and starts
        return load([](cgChessBoardScript& b) {
            b.engineTurns().setOutsideTimes(milliseconds(20), milliseconds(200));
        });
    }
};

TEST_F(OutsideEngineGames, AGameAgainstTheEngineRunsToItsEnd) {
    cgChessBoardScript& b = loadAgainst("good");
    ASSERT_NE(b.engineTurns().outside(), nullptr);
    b.start(cgBoard(), BoardMode::EngineVsEngine);
    // It plays its first legal move every time, so the game ends in a repetition or by the
    // rules long before this many frames.
    ASSERT_TRUE(h.stepUntil([&] { return b.game().over(); }, 200000)) << b.movesMade();
    EXPECT_GT(b.movesMade(), 4);
    EXPECT_TRUE(b.engineTurns().outsideNotice().empty()) << b.engineTurns().outsideNotice();
    EXPECT_EQ(b.engineTurns().outside()->name(), "Fake good");  // its own `id name`
}

TEST_F(OutsideEngineGames, AFailingEngineLosesAndIsNamed) {
    struct Case {
        const char* mode;
        const char* says;
    };
    for (const Case& c :
         {Case{"die:2", "stopped running"}, Case{"stall:1", "did not answer in time"},
          Case{"cheat:3", "illegal move (a1a1)"}, Case{"mute", "did not start as a UCI engine"},
          Case{"missing", "could not be started"}}) {
        cgChessBoardScript& b = loadAgainst(c.mode);
        b.start(cgBoard(), BoardMode::EngineVsEngine);
        // The frame loop runs on while the engine fails: no frame waits for it.
        ASSERT_TRUE(h.stepUntil([&] { return b.game().over(); }, 100000)) << c.mode;
        const auto& end = b.game().end();
        ASSERT_TRUE(end);
        // The side to move when the engine failed loses.
        EXPECT_EQ(end->outcome, b.game().whiteToMove() ? korvane::game::GameOutcome::BlackWins
                                                       : korvane::game::GameOutcome::WhiteWins)
            << c.mode;
        EXPECT_NE(b.engineTurns().outsideNotice().find(c.says), std::string::npos)
            << c.mode << ": " << b.engineTurns().outsideNotice();
        EXPECT_NE(b.engineTurns().outsideNotice().find("Fake"), std::string::npos) << c.mode;
        EXPECT_EQ(text("GameOverDetail"), b.engineTurns().outsideNotice()) << c.mode;
        // The choice stays for the next game.
        EXPECT_EQ(h.prefs().getString(korvane::pref::OUTSIDE_ENGINE),
                  std::string("/engines/") + c.mode);
    }
}

TEST_F(OutsideEngineGames, TheHumanMovesAndTheEngineReplies) {
    h.prefs().setString(korvane::pref::OUTSIDE_ENGINE, "/engines/good");
    h.prefs().setInt(korvane::pref::SIDE_PREF, 0);
    cgChessBoardScript& b = load([](cgChessBoardScript& c) {
        c.engineTurns().setOutsideTimes(milliseconds(20), milliseconds(200));
    });
    play("e2", "e4");
    ASSERT_TRUE(h.stepUntil([&] { return b.movesMade() == 2 && !b.moveAnimating(); }, 20000));
    EXPECT_FALSE(b.game().over());
    // Leaving while it thinks is safe: the request is dropped and the worker joined.
    play("d2", "d4");
    b.confirmNewGame();
    h.step(2);
    EXPECT_EQ(board().movesMade(), 0);
}

}  // namespace
}  // namespace board_test
