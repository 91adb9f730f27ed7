/*
 * Tests a chess engine's script bridge, in a headless scene and through a line-based host. The
 * scene tests send text operations to the "Vantor" object, step the harness, then read its label
 * and the answers that a receiver on "Script2" stored. The order matters: a scene must be built
 * before it is used, and a move appears only after a step following the request. The last two
 * tests need no scene of their own: one checks the move notation, the other the exact text the
 * host writes.
 */
#include "platform/game_object.h"
#include "platform/headless.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "second_engine/vantor_bridge_host.h"
#include "second_engine/vantor_script_object.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Vantor::Chess::Engine;

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A scene with the bridge object and, optionally, a "Script2" that collects answers.
class BridgeScene : public ::testing::Test {
protected:
    platform::TestHarness harness;
    std::vector<std::string> answers;

    // Must run before script() or label(), which dereference components of the loaded scene. The
    // step at the end lets a frame pass, so each test starts from a bridge that has already run.
    void build(bool withReceiver) {
        // The flag is captured by value because the parameter is gone once build() returns, while
        // the harness keeps the callback; `this` gives it access to the answers vector.
        harness.registerScene("Bridge", [this, withReceiver](platform::Scene& scene) {
            auto& object = scene.createObject("Vantor");
            object.addComponent<platform::Text>();
            object.addComponent<VantorScriptObject>();
            if (withReceiver) {
                scene.createObject("Script2").addComponent<Receiver>(answers);
            }
        });
        harness.load("Bridge");
        harness.step();
    }
    VantorScriptObject& script() { return *harness.component<VantorScriptObject>("Vantor"); }
    std::string label() { return harness.component<platform::Text>("Vantor")->text; }

    class Receiver : public platform::Component {
    public:
        explicit Receiver(std::vector<std::string>& into) : _into(into) {}
        // Registers the operation under the name "EngineAnswer" and appends each text, empty ones
        // included, so the vector's size counts the messages sent.
        void awake() override {
            addTextOperation("EngineAnswer", [this](const std::string& t) { _into.push_back(t); });
        }

    private:
        std::vector<std::string>& _into;
    };
};

TEST_F(BridgeScene, StartsWaitingAndSetsTheLevel) {
    build(true);
    EXPECT_EQ(label(), "Waiting...");
    EXPECT_EQ(script().Deep, 3);
    script().callOperation("JSSetDeep", "5");
    EXPECT_EQ(label(), "Level set to 5");
    // The rejected texts below leave this 5 in place. "5x" shows that a valid prefix is not
    // enough, and the 14-digit number is beyond a 32-bit int.
    EXPECT_EQ(script().Deep, 5);
    // Text that is not a decimal integer shows on the label but keeps the depth.
    for (const char* bad : {"five", "", "5x", "99999999999999"}) {
        script().callOperation("JSSetDeep", bad);
        EXPECT_EQ(label(), std::string("Level set to ") + bad);
        EXPECT_EQ(script().Deep, 5) << bad;
    }
}

TEST_F(BridgeScene, AnswersTheStartPositionFromTheBook) {
    build(true);
    script().callOperation("JSRequest", START);
    EXPECT_EQ(label(), "Calculating request...");
    // The request only changes the label; the answer arrives during the next step.
    EXPECT_TRUE(answers.empty());
    harness.step();
    ASSERT_EQ(answers.size(), 1U);
    // Several first moves are acceptable, so the test checks membership in a set, not one fixed
    // move.
    const std::set<std::string> book = {"g2-g3", "c2-c4", "d2-d3", "d2-d4",
                                        "e2-e4", "f2-f4", "g1-f3"};
    EXPECT_TRUE(book.count(answers[0])) << answers[0];
    EXPECT_EQ(label(), answers[0]);
    EXPECT_TRUE(script().Request.empty());
    // Further steps must not repeat the answer, since the request was cleared once handled.
    harness.step(3);
    EXPECT_EQ(answers.size(), 1U);
}

TEST_F(BridgeScene, TwoRequestsInOneFrameGiveOneAnswerForTheSecond) {
    build(true);
    script().callOperation("JSRequest", START);
    script().callOperation("JSRequest", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 20");
    harness.step();
    ASSERT_EQ(answers.size(), 1U);
    // The rook move a1-a8 is impossible in the start position, so this answer can only come from
    // the second request.
    EXPECT_EQ(answers[0], "a1-a8");
}

TEST_F(BridgeScene, PromotionAndNoMoveAnswers) {
    build(true);
    // The rook would take the pawn: promoting is the one good move.
    script().callOperation("JSRequest", "8/r3P3/8/8/8/6K1/8/k7 w - - 0 30");
    harness.step();
    // Stalemate: the black king on h8 is not in check, but g8, g7 and h7 are all covered. An empty
    // answer is still sent, so the count reaches two.
    script().callOperation("JSRequest", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 40");
    harness.step();
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_EQ(answers[0], "e7-e8=Q");
    EXPECT_EQ(answers[1], "");
    EXPECT_EQ(label(), "No legal move");
}

TEST_F(BridgeScene, WithoutScript2TheAnswerIsOnlyShown) {
    build(false);
    script().callOperation("JSRequest", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 20");
    harness.step();
    EXPECT_EQ(label(), "a1-a8");
}

// A request without a position, or for one no game can reach, is answered at once with
// an error label and sends no answer: never a label left at "Calculating request...",
// never "No legal move" as if the text were a position.
TEST_F(BridgeScene, MissingOrUnreachableFenGivesAnErrorLabel) {
    build(true);
    struct Case {
        const char* request;
        const char* label;
    } cases[] = {
        {"", "Error: no position given"},
        {"   ", "Error: no position given"},
        {"hello", "Error: white has 0 kings, not one"},
        {"4k3/8/8/8/8/8/8/4K2r b - - 0 1", "Error: white is in check with black to move"},
        {"QQQQk3/QQQQ4/QQQQ4/QQQQ4/8/8/8/4K3 w - - 0 1",
         "Error: white has 17 pieces, more than 16"},
    };
    for (const Case& c : cases) {
        script().callOperation("JSRequest", c.request);
        harness.step();
        EXPECT_EQ(label(), c.label) << c.request;
        // A refused request is cleared too, so it cannot be picked up again on a later frame.
        EXPECT_TRUE(script().Request.empty());
    }
    EXPECT_TRUE(answers.empty());
    // The bridge still answers the next good request.
    script().callOperation("JSRequest", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 20");
    harness.step();
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0], "a1-a8");
}

TEST(BridgeAnswerText, RewritesEngineMoves) {
    // The squares are split by a hyphen; a fifth character, the promotion piece, becomes "=" plus
    // its capital letter, so "e7e8q" gives "e7-e8=Q".
    EXPECT_EQ(VantorScriptObject::answerText("e2e4"), "e2-e4");
    EXPECT_EQ(VantorScriptObject::answerText("e7e8q"), "e7-e8=Q");
    EXPECT_EQ(VantorScriptObject::answerText("a2a1n"), "a2-a1=N");
    EXPECT_EQ(VantorScriptObject::answerText(""), "");
}

TEST(BridgeHost, SpeaksLinesForLabelsAndAnswers) {
    std::ostringstream out;
    VantorBridgeHost host(out);
    host.handleLine("JSSetDeep 2");
    // The trailing carriage return must not disturb the position. No step is called here, so
    // handleLine itself has to carry the request through to its answer.
    host.handleLine("JSRequest 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 20\r");
    host.handleLine("NoSuchOperation 1");
    host.handleLine("");
    host.handleLine("JSRequest");
    host.handleLine("JSRequest 8/8/8/8/8/8/8/8 w - - 0 1");
    // The whole transcript is compared, so order counts: the label with the move precedes the
    // EngineAnswer line. The blank line adds no output, and a refused request gives both an error
    // label and an error line.
    EXPECT_EQ(out.str(), "label Waiting...\n"
                         "label Level set to 2\n"
                         "label Calculating request...\n"
                         "label a1-a8\n"
                         "EngineAnswer a1-a8\n"
                         "error unknown operation NoSuchOperation\n"
                         "label Error: no position given\n"
                         "error JSRequest: no FEN position given\n"
                         "label Calculating request...\n"
                         "label Error: white has 0 kings, not one\n"
                         "error JSRequest: refused position: white has 0 kings, not one\n");
}

}  // namespace
