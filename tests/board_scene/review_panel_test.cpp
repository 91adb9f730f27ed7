/*
 * Runs the review panel inside the board scene with a scripted analyser in place of a chess
 * engine, so scores, the blunder and the moment of cancelling are fixed in advance. A test that
 * needs a game stores its text in the preferences before loading the scene, which restores it. The
 * fixture then installs the analyser factory on the panel and opens the review through the pause
 * panel, in that order, since the review takes its analysers from the factory. Results arrive
 * while the scene is stepped, so the tests step until a condition holds and only then read the
 * panel.
 */
#include "board_scene/review_panel.h"
#include "notation/pgn.h"
#include "platform/engine.h"
#include "review/analyser.h"
#include "tests/board_scene/board_fixture.h"
#include "tests/board_scene/review_lines.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace board_test {
namespace {

using korvane::board::ReviewPanel;
using korvane::review::AnalysisLimits;
using korvane::review::AnalysisLine;
using korvane::review::MoveClass;
using korvane::review::PositionAnalyser;
using korvane::review::PositionTask;
using korvane::review::Score;
namespace pref = korvane::pref;

// Answers by the number of moves that led to the position; `slowFrom` and later positions
// wait until cancelled.
class ScriptedAnalyser : public PositionAnalyser {
public:
    // The default of 100 lies far beyond the seven positions of GAME, so no position waits unless
    // a test asks for it.
    explicit ScriptedAnalyser(std::size_t slowFrom = 100) : _slowFrom(slowFrom) {}
    std::optional<AnalysisLine> analyse(const PositionTask& task, const AnalysisLimits&) override {
        const std::size_t ply = task.moves.size();
        if (ply >= _slowFrom) {
            // Only cancel() ends this wait; a caller that joins its threads without cancelling
            // first would hang here.
            while (!_cancelled.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return std::nullopt;
        }
        // Indexed by the moves already made. Entries 0 to 4 are the moves GAME itself plays; entry
        // 5, g7g6, differs from the game's 3... Nf6, and entry 6, h5f7, is the mate that move
        // allows.
        static const char* const best[] = {"e2e4", "e7e5", "d1h5", "b8c6", "f1c4", "g7g6", "h5f7"};
        static const int centipawns[]   = {30, 30, 40, 60, 50, 40, 0};
        // Both tables hold seven entries, so longer games must be answered before they are
        // indexed.
        if (ply >= 7) {
            return lineOf(Score::fromCentipawns(0), {});
        }
        // At ply 6 the mate score replaces the table's 0. The step from 40 centipawns at ply 5 to
        // mate in one is what makes move index 5 a blunder.
        const Score score =
            ply == 6 ? Score::mateFor(true, 1) : Score::fromCentipawns(centipawns[ply]);
        return lineOf(score, {best[ply]});
    }
    void cancel() override { _cancelled = true; }

private:
    std::size_t _slowFrom;
    // Atomic because cancel() may come from another thread while analyse() polls it. It is not
    // reset, so a cancelled analyser stays cancelled.
    std::atomic<bool> _cancelled{false};
};

class Review : public BoardScene {
protected:
    // Looked up on every call, so it follows the scene loaded last; a scene must be loaded first.
    ReviewPanel& review() { return *h.component<ReviewPanel>("ChessBoard"); }

    void openFromPausePanel(std::size_t slowFrom = 100) {
        // Captures slowFrom by value, as the factory outlives this call. Every analyser it makes
        // has its own cancel flag.
        review().makeAnalyser = [slowFrom] { return std::make_unique<ScriptedAnalyser>(slowFrom); };
        review().threads      = 2;
        ASSERT_TRUE(h.tapObject("PauseButton"));
        h.step();
        ASSERT_TRUE(h.tapObject("Review"));
        h.step();
    }
};

TEST_F(Review, ShowsTheGraphTheCountsAndTheBlunderOfAShortGame) {
    h.prefs().setString(pref::SAVED_GAME_LIST, GAME);
    cgChessBoardScript& b = load();
    ASSERT_EQ(b.game().plies(), 6u);
    openFromPausePanel();
    EXPECT_TRUE(active("ReviewPanel"));
    EXPECT_FALSE(active("PausePanel"));
    ASSERT_TRUE(h.stepUntil([&] { return review().finished(); }, 2000));
    h.step();

    // Six moves give seven positions, the start included.
    EXPECT_EQ(review().graphPoints(), 7u);
    const auto& r = review().currentReview();
    EXPECT_EQ(r.black.blunders, 1);
    EXPECT_EQ(r.white.blunders + r.white.mistakes + r.white.inaccuracies, 0);
    // Move indices count plies from zero, so 5 is Black's third move.
    ASSERT_EQ(review().dotMoves(), std::vector<std::size_t>{5});
    EXPECT_EQ(r.moves[5].judgement.moveClass, MoveClass::Blunder);
    EXPECT_NE(text("ReviewBlack").find("blunders 1"), std::string::npos) << text("ReviewBlack");
    EXPECT_NE(text("ReviewWhite").find("accuracy "), std::string::npos);
    EXPECT_EQ(text("ReviewProgressText"), "Review complete");

    // Touching the dot shows the move, its class and the better move.
    ASSERT_TRUE(h.tapObject("ReviewDot"));
    h.step();
    EXPECT_EQ(review().shownMove(), std::optional<std::size_t>{5});
    EXPECT_NE(text("ReviewMove").find("3... Nf6??"), std::string::npos) << text("ReviewMove");
    EXPECT_NE(text("ReviewMove").find("Better was g6"), std::string::npos) << text("ReviewMove");

    // A bar of the graph shows its position on the board: the first one the start.
    ASSERT_TRUE(h.tapObject("ReviewBar"));
    h.step();
    EXPECT_EQ(b.shownPly(), 0);
    EXPECT_EQ(review().shownMove(), std::nullopt);

    // The export reads back with the scores and the blunder's NAG.
    const std::string pgn = review().reviewPgn();
    const PgnReading read = readPgn(pgn);
    ASSERT_TRUE(read.game) << read.error;
    EXPECT_EQ(read.game->moves.size(), 6u);
    EXPECT_NE(pgn.find("[%eval 0.30]"), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("Nf6 $4"), std::string::npos) << pgn;
    ASSERT_TRUE(h.tapObject("CopyReviewPgn"));
    EXPECT_EQ(h.engine().app().clipboardText().value_or(""), pgn);

    // The game and its saved form are as they were.
    EXPECT_EQ(b.game().plies(), 6u);
    EXPECT_EQ(h.prefs().getString(pref::SAVED_GAME_LIST, ""), GAME);
    ASSERT_TRUE(h.tapObject("CloseReview"));
    h.step();
    EXPECT_FALSE(active("ReviewPanel"));
}

TEST_F(Review, ACancelledReviewKeepsWhatItFoundAndLeavingDuringOneEndsIt) {
    h.prefs().setString(pref::SAVED_GAME_LIST, GAME);
    load();
    openFromPausePanel(3);
    // With slowFrom at 3, only the positions after 0, 1 and 2 moves are answered. The count
    // therefore rests at 3 and the review cannot finish by itself.
    ASSERT_TRUE(h.stepUntil([&] { return review().graphPoints() == 3; }, 2000));
    EXPECT_TRUE(review().running());
    EXPECT_TRUE(active("CancelReview"));
    ASSERT_TRUE(h.tapObject("CancelReview"));
    h.step();
    EXPECT_FALSE(review().running());
    EXPECT_EQ(review().graphPoints(), 3u);
    EXPECT_EQ(text("ReviewProgressText"), "Review stopped");
    EXPECT_TRUE(review().dotMoves().empty());

    // A review under way when the scene goes joins its threads.
    openFromPausePanel(3);
    ASSERT_TRUE(h.stepUntil([&] { return review().graphPoints() == 3; }, 2000));
    // The remaining positions are still waiting, so this load returns only if leaving the scene
    // cancels the analysers.
    h.load("Menu_Free");
    h.step();
}

TEST_F(Review, ThePanelFitsAndAnswersOnEveryScreenShape) {
    for (const auto& [w, hgt] : {std::pair{1280, 720}, {1024, 768}, {720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        h.setWindowSize(w, hgt);
        h.prefs().setString(pref::SAVED_GAME_LIST, GAME);
        load();
        openFromPausePanel();
        ASSERT_TRUE(h.stepUntil([&] { return review().finished(); }, 2000));
        h.step();
        const platform::Vec2 canvas = h.engine().canvasSize();
        for (const char* part : {"ReviewPanel", "ReviewGraphBack", "CloseReview", "ReviewMove"}) {
            const platform::Rect r =
                h.scene().find(part)->getComponent<platform::UiRect>()->screenRect();
            EXPECT_GE(r.x, 0) << part;
            EXPECT_GE(r.y, 0) << part;
            EXPECT_LE(r.x + r.w, canvas.x + 0.5f) << part;
            EXPECT_LE(r.y + r.h, canvas.y + 0.5f) << part;
        }
        ASSERT_TRUE(h.tapObject("ReviewDot"));
        h.step();
        EXPECT_EQ(review().shownMove(), std::optional<std::size_t>{5});
        ASSERT_TRUE(h.tapObject("CloseReview"));
        h.step();
        EXPECT_FALSE(active("ReviewBackdrop"));
    }
}

// Nothing is saved here, so even the start position gets no graph point.
TEST_F(Review, AGameWithoutMovesSaysSo) {
    load();
    openFromPausePanel();
    EXPECT_EQ(text("ReviewProgressText"), "No moves to review yet.");
    EXPECT_EQ(review().graphPoints(), 0u);
}

}  // namespace
}  // namespace board_test
