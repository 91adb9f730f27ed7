// The analysis board: a variation played for both sides by every way of moving, the
// engine's lines from a scripted analyser, the game put back exactly, the variation as PGN,
// the end of a variation named, and the worker cancelled and joined.
#include "board_scene/analysis_board.h"
#include "board_scene/review_panel.h"
#include "notation/pgn.h"
#include "notation/san.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "review/analyser.h"
#include "tests/board_scene/board_fixture.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace board_test {
namespace {

using korvane::board::AnalysisBoard;
using korvane::board::LineAnalyser;
using korvane::strong_search::AnalysisLine;
using korvane::strong_search::AnalysisReport;
using korvane::strong_search::AnalysisRequest;
using korvane::strong_search::AnalysisScore;
using platform::Key;
namespace pref = korvane::pref;

const char* const GAME = "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 ";

// What the scripted analyser saw, shared with the test (the analyser itself lives on the
// worker thread and goes with it).
struct Seen {
    std::mutex mutex;
    std::vector<AnalysisRequest> requests;
    std::atomic<int> running{0};
    std::atomic<int> cancels{0};
    std::vector<AnalysisRequest> all() {
        const std::lock_guard lock(mutex);
        return requests;
    }
};

// Three lines for any position: the first legal-looking moves of a fixed table by the
// number of moves played; with `hold`, each analysis then waits until cancelled.
class ScriptedAnalyser : public LineAnalyser {
public:
    ScriptedAnalyser(std::shared_ptr<Seen> seen, bool hold) : _seen(std::move(seen)), _hold(hold) {}
    AnalysisReport analyse(const AnalysisRequest& request,
                           const std::function<void(const AnalysisReport&)>& progress) override {
        {
            const std::lock_guard lock(_seen->mutex);
            _seen->requests.push_back(request);
        }
        ++_seen->running;
        AnalysisReport report;
        report.ok        = true;
        report.depth     = 12;
        const bool start = request.moves.empty();
        auto line        = [](int rank, AnalysisScore score, std::vector<std::string> pv) {
            AnalysisLine l;
            l.rank     = rank;
            l.depth    = 12;
            l.forWhite = score;
            l.pv       = std::move(pv);
            return l;
        };
        if (start) {
            report.lines = {
                line(1, {false, 35}, {"e2e4", "e7e5", "g1f3", "b8c6"}),
                line(2, {false, 30},
                     {"d2d4", "d7d5", "c2c4", "e7e6", "b1c3", "g8f6", "c1g5", "f8e7", "e2e3",
                      "e8g8", "g1f3", "b8d7", "a1c1", "c7c6", "f1d3", "d5c4", "f3d2", "f6d5"}),
                line(3, {true, -3}, {"g2g4"})};
        } else {
            report.lines = {line(1, {false, -120}, {}), line(2, {false, 0}, {}),
                            line(3, {false, 5}, {})};
        }
        progress(report);
        while (_hold && !_cancelled.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        report.cancelled = _cancelled.load();
        --_seen->running;
        return report;
    }
    void cancel() override {
        _cancelled = true;
        ++_seen->cancels;
    }
    void reset() override { _cancelled = false; }

private:
    std::shared_ptr<Seen> _seen;
    bool _hold;
    std::atomic<bool> _cancelled{false};
};

class Analysis : public BoardScene {
protected:
    std::shared_ptr<Seen> seen = std::make_shared<Seen>();

    AnalysisBoard& analysis() { return *h.component<AnalysisBoard>("ChessBoard"); }
    void useScripted(bool hold = false) {
        analysis().makeAnalyser = [seen = seen, hold] {
            return std::make_unique<ScriptedAnalyser>(seen, hold);
        };
    }
    void openFromPausePanel() {
        ASSERT_TRUE(h.tapObject("PauseButton"));
        h.step();
        ASSERT_TRUE(h.tapObject("Analyse"));
        h.step();
        ASSERT_TRUE(analysis().active());
    }
    // Waits for the scripted lines of the position shown.
    void waitForLines() {
        ASSERT_TRUE(h.stepUntil([&] { return !analysis().shownLines().empty(); }, 2000));
    }
    void shiftA() {
        h.pressKey(Key::LeftShift);
        h.tapKey(Key::A);
        h.releaseKey(Key::LeftShift);
        h.step();
    }
    // Presses on the piece on `from`, moves in steps to `to` and releases there.
    void dragPiece(const std::string& from, const std::string& to) {
        platform::Camera* camera = h.scene().mainCamera();
        ASSERT_NE(camera, nullptr);
        auto screenOf = [&](const std::string& square, float lift) {
            return camera
                ->worldToScreenPoint(korvane::board::squarePosition(squareIndex(square))
                                     + platform::Vec3{0, lift, 0})
                .value_or(platform::Vec2{});
        };
        h.setPointer(screenOf(from, 0.4f));
        h.press();
        h.step();
        for (int i = 1; i <= 6; ++i) {
            const platform::Vec2 a = screenOf(from, 0.4f), b = screenOf(to, 0.0f);
            h.setPointer(a + (b - a) * (static_cast<float>(i) / 6.0f));
            h.step();
        }
        h.setPointer(screenOf(to, 0.0f));
        h.release();
        h.step();
        settle();
    }
    std::string label(const std::string& object) {
        auto* b = h.component<platform::Button>(object);
        return b ? b->label : std::string("<missing>");
    }
};

TEST_F(Analysis, ShowsTheLinesAndTakesMovesForBothSidesByEveryWay) {
    cgChessBoardScript& b    = load();  // against the computer, the player has white
    const std::string before = saved();
    useScripted();
    openFromPausePanel();
    EXPECT_TRUE(active("AnalysisPanel"));
    EXPECT_FALSE(active("PausePanel"));
    EXPECT_EQ(label("AnalysisBack"), "Analysis \u2014 Back to the game");
    waitForLines();
    h.step();
    ASSERT_EQ(analysis().shownLines().size(), 3u);
    EXPECT_EQ(analysis().shownLines()[0].score, "+0.35");
    EXPECT_EQ(analysis().shownLines()[2].score, "#-3");
    EXPECT_EQ(text("AnalysisLine0"), "+0.35 1. e4 e5 2. Nf3 Nc6");
    EXPECT_EQ(text("AnalysisLine2"), "#-3 1. g4");
    // A long line is cut between moves into two rows that fit their box, with an ellipsis.
    const std::string longLine = text("AnalysisLine1");
    const std::size_t rowEnd   = longLine.find('\n');
    ASSERT_NE(rowEnd, std::string::npos) << longLine;
    EXPECT_EQ(longLine.substr(0, 15), "+0.30 1. d4 d5 ");
    EXPECT_EQ(longLine.substr(longLine.size() - 4), " \u2026");
    auto* lineLabel = h.component<platform::Text>("AnalysisLine1");
    for (const std::string& row : {longLine.substr(0, rowEnd), longLine.substr(rowEnd + 1)}) {
        EXPECT_LE(lineLabel->measuredWidth(row, lineLabel->fontSize),
                  AnalysisBoard::LINE_TEXT_WIDTH)
            << row;
    }
    EXPECT_EQ(text("AnalysisState"), "White to move \u00b7 depth 12");

    // White by two touches, black by a typed move, white by a drag: the computer, whose
    // side black is, never answers.
    play("e2", "e4");
    h.typeText("e5");
    h.step();
    h.tapKey(Key::Enter);
    settle();
    dragPiece("g1", "f3");
    EXPECT_EQ(b.game().plies(), 3u);
    EXPECT_EQ(b.engineTurns().pendingEngineRequests(), 0u);
    ASSERT_EQ(analysis().variation().size(), 3u);
    EXPECT_EQ(label("AnalysisMove0"), "1. e4");
    EXPECT_EQ(label("AnalysisMove1"), "e5");
    EXPECT_EQ(label("AnalysisMove2"), "2. Nf3");
    // Each new position was analysed with the whole history.
    const std::vector<std::string> history{"e2e4", "e7e5", "g1f3"};
    ASSERT_TRUE(h.stepUntil([&] { return seen->all().back().moves == history; }, 2000));
    EXPECT_EQ(seen->all().back().multiPv, 3);

    // A touch on a move steps back to it; the same move again steps forward, another move
    // starts a new variation there.
    ASSERT_TRUE(h.tapObject("AnalysisMove0"));
    h.step();
    EXPECT_EQ(analysis().shownMoves(), 1u);
    EXPECT_EQ(code("e7"), -1);
    EXPECT_EQ(code("e4"), 1);
    play("e7", "e5");
    EXPECT_EQ(analysis().variation().size(), 3u);
    EXPECT_EQ(analysis().shownMoves(), 2u);
    play("d2", "d4");
    EXPECT_EQ(analysis().shownMoves(), 3u);
    ASSERT_EQ(analysis().variation().size(), 3u);
    EXPECT_EQ(label("AnalysisMove2"), "2. d4");
    // The keys step through it too.
    h.tapKey(Key::Home);
    EXPECT_EQ(analysis().shownMoves(), 0u);
    h.tapKey(Key::End);
    EXPECT_EQ(analysis().shownMoves(), 3u);

    // Back to the game: the game as it was, nothing saved, and no review of it touched.
    ASSERT_TRUE(h.tapObject("AnalysisBack"));
    h.step();
    EXPECT_FALSE(analysis().active());
    EXPECT_FALSE(analysis().workerRunning());
    EXPECT_FALSE(active("AnalysisPanel"));
    EXPECT_EQ(b.game().plies(), 0u);
    EXPECT_EQ(code("e2"), 1);
    EXPECT_EQ(code("d4"), 0);
    EXPECT_EQ(saved(), before);
}

// A running game's clocks wait while a variation is tried, and go on after it.
TEST_F(Analysis, TheClocksWaitAndTheComputerDoesNotMove) {
    h.prefs().setString(pref::TIME_CONTROL, "300+10");
    cgChessBoardScript& b = load();
    ASSERT_TRUE(b.clock().enabled());
    play("e2", "e4");  // and the computer's answer
    ASSERT_EQ(b.game().plies(), 2u);
    useScripted();
    openFromPausePanel();
    const auto white = b.playedGame().clock().remainingMs(true);
    const auto black = b.playedGame().clock().remainingMs(false);
    play("d2", "d4");
    h.stepSeconds(2);
    EXPECT_EQ(b.game().plies(), 3u);  // no answer in the variation
    ASSERT_TRUE(h.tapObject("AnalysisBack"));
    h.step();
    EXPECT_EQ(b.game().plies(), 2u);
    // The two seconds in the variation did not count; the frames since leaving it do.
    EXPECT_GT(b.clock().remainingMs(true), white - 100);
    EXPECT_EQ(b.clock().remainingMs(false), black);
    h.stepSeconds(1);
    EXPECT_LT(b.clock().remainingMs(true), white);
}

TEST_F(Analysis, APromotionIsChosenOnThePickerInTheVariation) {
    h.prefs().setInt(pref::TWO_PLAYERS, 1);
    cgChessBoardScript& b = load();
    startPosition({{"e1", 6}, {"a7", 1}, {"h2", -1}, {"e8", -6}}, BoardMode::PlayerVsPlayer);
    useScripted();
    shiftA();
    ASSERT_TRUE(analysis().active());
    touchPiece("a7");
    touchSquare("a8");
    h.step();
    ASSERT_TRUE(b.handMoves().promotionPicker().isOpen());
    touchSquare("a5");  // the knight's place in the picker
    settle();
    ASSERT_EQ(analysis().variation().size(), 1u);
    EXPECT_EQ(b.game().san().back(), "a8=N");
    EXPECT_EQ(label("AnalysisMove0"), "1. a8=N");
    // The board did not turn for black: one view for both sides.
    EXPECT_FALSE(b.presentation().boardTurning());
    play("h2", "h1");
    ASSERT_TRUE(b.handMoves().promotionPicker().isOpen());
    touchSquare("h1");
    settle();
    EXPECT_EQ(b.game().san().back(), "h1=Q+");
    shiftA();
    EXPECT_FALSE(analysis().active());
    EXPECT_EQ(b.game().plies(), 0u);
    EXPECT_EQ(code("a7"), 1);
    EXPECT_EQ(code("h2"), -1);
}

// A two-player game seen from black's side stays so through the variation, whose moves
// turn nothing, and turns for the player to move again afterwards.
TEST_F(Analysis, ATwoPlayerGameKeepsItsSideThroughTheVariation) {
    h.prefs().setInt(pref::TWO_PLAYERS, 1);
    cgChessBoardScript& b = load();
    play("e2", "e4");  // the board turns to black
    auto y = [&](const char* panel) {
        return h.scene().findIncludingInactive(panel)->localPosition().y;
    };
    ASSERT_LT(y("P2Panel"), y("P1Panel"));
    useScripted();
    shiftA();
    ASSERT_TRUE(analysis().active());
    EXPECT_LT(y("P2Panel"), y("P1Panel"));
    play("e7", "e5");
    play("g1", "f3");
    EXPECT_LT(y("P2Panel"), y("P1Panel"));
    EXPECT_FALSE(b.presentation().boardTurning());
    shiftA();
    EXPECT_EQ(b.game().plies(), 1u);
    EXPECT_LT(y("P2Panel"), y("P1Panel"));
}

// From an earlier position of a game, a variation with a capture and a check; back to the
// game: the same moves, the same position shown, the same taken pieces and saved game.
TEST_F(Analysis, BackToTheGameRestoresTheGameAndThePositionShown) {
    h.prefs().setString(pref::SAVED_GAME_LIST, GAME);
    cgChessBoardScript& b = load();
    ASSERT_EQ(b.game().plies(), 6u);
    const std::vector<cgSimpleMove> moves = b.game().moves();
    const std::string before              = saved();
    b.showPly(3);
    h.step();
    ASSERT_TRUE(b.lookingBack());
    const int takenBefore = static_cast<int>(b.presentation().capturedPieces().views().size());
    useScripted();
    shiftA();
    ASSERT_TRUE(analysis().active());
    EXPECT_EQ(analysis().branchPly(), 3u);
    EXPECT_FALSE(active("LookBack"));
    EXPECT_EQ(text("AnalysisVariation"), "Move a piece for either side.");
    play("g7", "g6");
    play("h5", "e5");
    EXPECT_EQ(b.game().san().back(), "Qxe5+");
    EXPECT_EQ(text("AnalysisVariation"), "Variation after 2. Qh5");
    EXPECT_EQ(label("AnalysisMove0"), "2\u2026 g6");
    EXPECT_EQ(label("AnalysisMove1"), "3. Qxe5+");
    EXPECT_EQ(b.playedGame().plies(), 6u);

    ASSERT_TRUE(h.tapObject("AnalysisBack"));
    h.step();
    EXPECT_FALSE(b.analysing());
    ASSERT_EQ(b.game().plies(), 6u);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(b.game().moves()[i].from, moves[i].from);
        EXPECT_EQ(b.game().moves()[i].to, moves[i].to);
    }
    EXPECT_TRUE(b.lookingBack());
    EXPECT_EQ(b.shownPly(), 3);
    EXPECT_TRUE(active("LookBack"));
    EXPECT_EQ(code("f7"), -1);  // the position shown: after 2. Qh5
    EXPECT_EQ(code("h5"), 5);
    EXPECT_EQ(static_cast<int>(b.presentation().capturedPieces().views().size()), takenBefore);
    EXPECT_EQ(saved(), before);
    b.backToGame();
    h.step();
    EXPECT_EQ(code("f6"), -3);
}

TEST_F(Analysis, TheVariationAsPgnReadsBackWithTheGameBeforeIt) {
    h.prefs().setString(pref::SAVED_GAME_LIST, GAME);
    cgChessBoardScript& b = load();
    b.showPly(2);
    h.step();
    useScripted();
    shiftA();
    play("g1", "f3");
    play("b8", "c6");
    const std::string pgn = analysis().variationPgn();
    const PgnReading read = readPgn(pgn);
    ASSERT_TRUE(read.game) << read.error << "\n" << pgn;
    ASSERT_EQ(read.game->moves.size(), 4u);
    EXPECT_EQ(sanHistory(read.game->board), (std::vector<std::string>{"e4", "e5", "Nf3", "Nc6"}));
    EXPECT_NE(pgn.find("e5 {Analysis from here}"), std::string::npos) << pgn;
    EXPECT_EQ(read.game->tag("SetUp"), "");
    ASSERT_TRUE(h.tapObject("CopyAnalysisPgn"));
    EXPECT_EQ(h.engine().app().clipboardText().value_or(""), pgn);
    EXPECT_EQ(text("AnalysisVariation"), "Variation copied as PGN.");
}

TEST_F(Analysis, AGameFromAPositionKeepsItsFenInThePgn) {
    load();
    startPosition({{"b6", 6}, {"c1", 5}, {"a8", -6}}, BoardMode::PlayerVsEngine);
    useScripted();
    shiftA();
    play("c1", "c8");
    const std::string pgn = analysis().variationPgn();
    const PgnReading read = readPgn(pgn);
    ASSERT_TRUE(read.game) << read.error << "\n" << pgn;
    EXPECT_EQ(read.game->tag("SetUp"), "1");
    EXPECT_EQ(read.game->tag("FEN").substr(0, 17), "k7/8/1K6/8/8/8/8/") << pgn;
    EXPECT_EQ(sanHistory(read.game->board), (std::vector<std::string>{"Qc8#"}));
}

// White to move: Qc8 mates, Qc7 stalemates. Either ends the variation: no lines, the state
// named, no analysis asked; a step back brings the lines again.
TEST_F(Analysis, AMateOrAStalemateInTheVariationIsNamedWithNoLines) {
    cgChessBoardScript& b = load();
    startPosition({{"b6", 6}, {"c1", 5}, {"a8", -6}}, BoardMode::PlayerVsEngine);
    useScripted();
    shiftA();
    waitForLines();
    struct Case {
        const char* to;
        const char* state;
    };
    for (const Case& c : {Case{"c8", "Checkmate \u2014 White wins, 1\u20130"},
                          Case{"c7", "Stalemate \u2014 draw, \u00bd\u2013\u00bd"}}) {
        SCOPED_TRACE(c.to);
        play("c1", c.to);
        const std::size_t asked = seen->all().size();
        h.step(3);
        EXPECT_EQ(text("AnalysisState"), c.state);
        EXPECT_TRUE(analysis().shownLines().empty());
        EXPECT_EQ(text("AnalysisLine0"), "");
        EXPECT_EQ(seen->all().size(), asked);
        // The game's end is not announced: no banner, no sound.
        EXPECT_FALSE(active("GameOver"));
        EXPECT_FALSE(b.playedGame().over());
        ASSERT_TRUE(h.tapObject("AnalysisPrev"));
        h.step();
        waitForLines();
        EXPECT_EQ(analysis().shownMoves(), 0u);
    }
}

// A review's positions left unscored: the panel stays open with what it has.
class NoScores : public korvane::review::PositionAnalyser {
public:
    std::optional<korvane::review::AnalysisLine>
    analyse(const korvane::review::PositionTask&, const korvane::review::AnalysisLimits&) override {
        return std::nullopt;
    }
    void cancel() override {}
};

// During a review the analysis board takes the review panel's place; back to the game, the
// review is there again as it was.
TEST_F(Analysis, DuringAReviewTheReviewComesBackAfterwards) {
    h.prefs().setString(pref::SAVED_GAME_LIST, GAME);
    cgChessBoardScript& b = load();
    auto& review          = *h.component<korvane::board::ReviewPanel>("ChessBoard");
    review.makeAnalyser   = [] { return std::make_unique<NoScores>(); };
    review.threads        = 1;
    ASSERT_TRUE(h.tapObject("PauseButton"));
    h.step();
    ASSERT_TRUE(h.tapObject("Review"));
    h.step();
    ASSERT_TRUE(active("ReviewPanel"));
    useScripted();
    openFromPausePanel();
    EXPECT_FALSE(active("ReviewPanel"));
    EXPECT_FALSE(active("ReviewBackdrop"));
    EXPECT_TRUE(active("AnalysisPanel"));
    play("g1", "f3");
    ASSERT_TRUE(h.tapObject("AnalysisBack"));
    h.step(2);
    EXPECT_TRUE(active("ReviewPanel"));
    EXPECT_TRUE(review.open());
    EXPECT_EQ(b.game().plies(), 6u);
}

TEST_F(Analysis, TheWorkerIsCancelledOnEveryNewPositionAndJoinedOnLeaving) {
    load();
    useScripted(true);
    openFromPausePanel();
    ASSERT_TRUE(h.stepUntil([&] { return seen->running.load() == 1; }, 2000));
    play("e2", "e4");
    ASSERT_TRUE(h.stepUntil([&] { return seen->all().size() == 2; }, 2000));
    EXPECT_GE(seen->cancels.load(), 1);
    EXPECT_EQ(seen->all().back().moves, std::vector<std::string>{"e2e4"});
    // Leaving stops the search under way and waits for the thread.
    ASSERT_TRUE(h.tapObject("AnalysisBack"));
    EXPECT_EQ(seen->running.load(), 0);
    EXPECT_FALSE(analysis().workerRunning());

    // A scene left (the window closed) during an analysis joins its worker too.
    openFromPausePanel();
    ASSERT_TRUE(h.stepUntil([&] { return seen->running.load() == 1; }, 2000));
    h.load("Menu_Free");
    h.step();
    EXPECT_EQ(seen->running.load(), 0);
}

}  // namespace
}  // namespace board_test
