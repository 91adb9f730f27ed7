#include "board_scene/board_look.h"
#include "board_scene/board_pref_keys.h"
#include "board_scene/review_board.h"
#include "board_scene/review_panel.h"
#include "board_scene/scene_layout.h"
#include "board_scene/screen_layout.h"
#include "game/game.h"
#include "notation/fen.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "review/analyser.h"
#include "review/win_chances.h"
#include "rules/coordinate_move.h"
#include "tests/board_scene/board_fixture.h"
#include "tests/board_scene/review_lines.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <thread>

namespace board_test {
namespace {

using korvane::board::LogView;
using korvane::board::ReviewOnBoard;
using korvane::board::ReviewPanel;
using korvane::review::AnalysisLimits;
using korvane::review::AnalysisLine;
using korvane::review::PositionAnalyser;
using korvane::review::PositionTask;
using korvane::review::Score;
namespace pref = korvane::pref;

// Answers from a function of the position's ply and FEN; with `slow`, every position
// waits until cancelled.
class FakeAnalyser : public PositionAnalyser {
public:
    using Answer = std::function<std::optional<AnalysisLine>(std::size_t, const std::string&)>;
    explicit FakeAnalyser(Answer answer, bool slow = false)
        : _answer(std::move(answer)), _slow(slow) {}
    std::optional<AnalysisLine> analyse(const PositionTask& task, const AnalysisLimits&) override {
        while (_slow && !_cancelled.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (_cancelled.load()) {
            return std::nullopt;
        }
        return _answer(task.moves.size(), task.fen);
    }
    void cancel() override { _cancelled = true; }

private:
    Answer _answer;
    bool _slow;
    std::atomic<bool> _cancelled{false};
};

std::optional<AnalysisLine> shortGameAnswer(std::size_t ply, const std::string&) {
    static const char* const best[] = {"e2e4", "e7e5", "d1h5", "b8c6", "f1c4", "g7g6"};
    static const int centipawns[]   = {30, 30, 40, 60, 50, 40};
    if (ply >= 6) {
        return lineOf(Score::mateFor(true, 1), {"h5f7"});
    }
    return lineOf(Score::fromCentipawns(centipawns[ply]), {best[ply]});
}

// Any position: the first legal move as the best; every third position good for the side
// to move, so that the move before it reads as an error of either side.
std::optional<AnalysisLine> anyGameAnswer(std::size_t ply, const std::string& fen) {
    FenReading read = readFen(fen);
    if (!read.start) {
        return std::nullopt;
    }
    korvane::game::Game g(*read.start);
    const auto moves = g.legalMoves();
    std::vector<std::string> line;
    if (!moves.empty()) {
        line.push_back(coordinateText(g.board(), moves.front()));
    }
    const int forMover = ply % 3 == 1 ? 300 : 0;
    return lineOf(Score::fromCentipawns(g.whiteToMove() ? forMover : -forMover), line);
}

class ReviewOnTheBoard : public BoardScene {
protected:
    ReviewPanel& review() { return *h.component<ReviewPanel>("ChessBoard"); }
    ReviewOnBoard& onBoard() { return *h.component<ReviewOnBoard>("ChessBoard"); }
    LogView& log() { return *h.component<LogView>("MoveLog"); }

    void startReview(FakeAnalyser::Answer answer, bool slow = false) {
        review().makeAnalyser = [answer, slow] {
            return std::make_unique<FakeAnalyser>(answer, slow);
        };
        review().threads = 2;
        review().startReview();
        h.step();
    }
    void reviewWhole(FakeAnalyser::Answer answer) {
        startReview(std::move(answer));
        ASSERT_TRUE(h.stepUntil([&] { return review().finished(); }, 4000));
        h.step();
    }
    // The mark the log shows after the half-move that led to ply `ply`.
    std::string markOf(int ply) {
        const auto& marks = log().marks();
        return ply >= 0 && static_cast<std::size_t>(ply) < marks.size() && marks[ply]
                   ? marks[ply]->text
                   : std::string();
    }
    platform::Rect rectOf(const char* name) {
        return h.scene().find(name)->getComponent<platform::UiRect>()->screenRect();
    }
};

TEST_F(ReviewOnTheBoard, ArrowMarksBarAndGraphFollowTheShownPosition) {
    h.prefs().setString(pref::SAVED_GAME_LIST, GAME);
    cgChessBoardScript& b = load();
    reviewWhole(shortGameAnswer);

    // The log marks the blunder, in the blunder's colour, and nothing else.
    const auto& marks = log().marks();
    ASSERT_EQ(marks.size(), 7u);
    for (std::size_t ply = 0; ply < marks.size(); ++ply) {
        EXPECT_EQ(marks[ply].has_value(), ply == 6) << ply;
    }
    EXPECT_EQ(marks[6]->text, "??");
    EXPECT_EQ(marks[6]->color, korvane::board::look::BLUNDER);
    bool shownInLog = false;
    for (std::size_t line = 0; line < log().lines.size(); ++line) {
        shownInLog = shownInLog || logLine(line) == "3. Bc4 Nf6??";
    }
    EXPECT_TRUE(shownInLog);

    // The bar: white's share of the last position (a mate in one for white) and its text.
    ASSERT_TRUE(active("EvalBar"));
    ASSERT_TRUE(onBoard().evalShare().has_value());
    EXPECT_NEAR(*onBoard().evalShare(),
                korvane::review::whiteWinPercent(Score::mateFor(true, 1)) / 100, 1e-4);
    EXPECT_EQ(onBoard().evalLabel(), "M1");
    EXPECT_FALSE(active("ReviewArrow"));  // no move shown yet

    // The blunder's dot shows its position and the better move as an arrow g7-g6.
    ASSERT_TRUE(h.tapObject("ReviewDot"));
    h.step();
    EXPECT_EQ(b.shownPly(), 6);
    EXPECT_TRUE(active("ReviewArrow"));
    EXPECT_EQ(onBoard().arrowSquares(), (std::pair{squareIndex("g7"), squareIndex("g6")}));

    // A touch on the middle of the graph shows the middle position: a best move, no arrow.
    const platform::Rect graph = rectOf("ReviewGraphBack");
    h.tap({graph.x + graph.w / 2, graph.y + graph.h / 2});
    h.step();
    EXPECT_EQ(b.shownPly(), 3);
    EXPECT_TRUE(b.lookingBack());
    EXPECT_EQ(review().shownMove(), std::optional<std::size_t>{2});
    EXPECT_FALSE(active("ReviewArrow"));
    EXPECT_NEAR(*onBoard().evalShare(),
                korvane::review::whiteWinPercent(Score::fromCentipawns(60)) / 100, 1e-4);
    EXPECT_EQ(onBoard().evalLabel(), "+0.60");

    // Dragging along the graph scrubs: to its left end, the start; to its right, the game.
    h.drag({graph.x + graph.w / 2, graph.y + 10}, {graph.x - 40, graph.y + 10}, 6);
    h.release();
    h.step(2);
    EXPECT_EQ(b.shownPly(), 0);
    EXPECT_EQ(review().shownMove(), std::nullopt);
    h.drag({graph.x + 2, graph.y + 10}, {graph.x + graph.w + 40, graph.y + 10}, 6);
    h.release();
    h.step(2);
    EXPECT_EQ(b.shownPly(), 6);
    EXPECT_FALSE(b.lookingBack());
    EXPECT_TRUE(active("ReviewArrow"));

    // Stepping on the board moves the review with it.
    h.tapKey(platform::Key::Left);
    h.step();
    EXPECT_EQ(review().shownMove(), std::optional<std::size_t>{4});
    EXPECT_FALSE(active("ReviewArrow"));
    h.tapKey(platform::Key::Right);
    h.step();
    EXPECT_TRUE(active("ReviewArrow"));

    // Closed, the review stays with the game: the marks and the arrow; the bar goes with
    // the panel. "Review" shows it again without analysing anew.
    ASSERT_TRUE(h.tapObject("CloseReview"));
    h.step();
    EXPECT_FALSE(active("EvalBar"));
    EXPECT_TRUE(active("ReviewArrow"));
    EXPECT_EQ(markOf(6), "??");
    review().makeAnalyser = [] {
        return std::make_unique<FakeAnalyser>(shortGameAnswer, true);  // would never end
    };
    review().startReview();
    h.step();
    EXPECT_TRUE(review().finished());
    EXPECT_TRUE(active("EvalBar"));

    // A move played puts the review away: marks, arrow and bar go.
    EXPECT_EQ(h.prefs().getString(pref::SAVED_GAME_LIST, ""), GAME);
    touchPiece("h5");
    touchSquare("f7");
    settle();
    ASSERT_EQ(b.movesMade(), 7);
    h.step();
    EXPECT_FALSE(review().reviewShown());
    EXPECT_TRUE(log().marks().empty());
    EXPECT_FALSE(active("ReviewArrow"));
    EXPECT_FALSE(active("EvalBar"));
}

// Long games, games from a position, an under-promotion and a mate on the board are
// reviewed whole, the game and the saved games untouched.
TEST_F(ReviewOnTheBoard, EveryKindOfGameIsReviewedAndNothingChanges) {
    // A long game: random legal moves, the same every run.
    std::string longGame;
    {
        std::mt19937 random(7);
        korvane::game::Game g;
        while (g.plies() < 1000 && !g.over()) {
            const auto moves     = g.legalMoves();
            const cgSimpleMove m = moves[random() % moves.size()];
            longGame += g.whiteToMove() ? std::to_string(g.plies() / 2 + 1) + ". " : "";
            g.play(m);
            longGame += g.san().back() + " ";
        }
    }
    struct Case {
        const char* name;
        std::string pgn;
        std::size_t plies;
        std::string lastLabel;  // the bar's text at the last position, "" for any
    };
    const std::vector<Case> cases = {
        {"from a FEN", "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 3 40\"]\n\n40... Kd7 41. e4 Ke6 *", 3,
         ""},
        {"an under-promotion", "[FEN \"7k/P7/8/8/8/8/8/K7 w - - 0 1\"]\n\n1. a8=N Kg7 2. Kb2 *", 3,
         ""},
        {"a mate on the board", "1. f3 e5 2. g4 Qh4# 0-1", 4, "0-1"},
        {"a long game", longGame + "*", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.prefs().setString(pref::PENDING_GAME, c.pgn);
        cgChessBoardScript& b = load();
        const auto moves      = b.game().moves();
        ASSERT_GT(moves.size(), 2u);
        if (c.plies > 0) {
            EXPECT_EQ(moves.size(), c.plies);
        } else {
            EXPECT_GE(moves.size(), 500u);
        }
        const std::string saved    = h.prefs().getString(pref::SAVED_GAME_LIST, "");
        const std::string savedPgn = h.prefs().getString(pref::SAVED_GAME_PGN, "");
        reviewWhole(anyGameAnswer);
        EXPECT_EQ(review().graphPoints(), moves.size() + 1);
        EXPECT_EQ(log().marks().size(), moves.size() + 1);
        if (!c.lastLabel.empty()) {
            EXPECT_EQ(onBoard().evalLabel(), c.lastLabel);
        }
        // Every dot shows its move, and where the engine wanted another, its arrow.
        ASSERT_FALSE(review().dotMoves().empty());
        for (std::size_t m : review().dotMoves()) {
            review().showMove(m);
            h.step();
            EXPECT_EQ(b.shownPly(), static_cast<int>(m) + 1);
            const auto& r = review().currentReview().moves[m];
            EXPECT_EQ(active("ReviewArrow"), !r.bestSan.empty()) << m;
        }
        // The graph's right end is the last position.
        const platform::Rect graph = rectOf("ReviewGraphBack");
        EXPECT_EQ(review().graphPositionAt({graph.x + graph.w - 0.5f, graph.y + 1}),
                  std::optional<std::size_t>{moves.size()});
        EXPECT_EQ(b.game().moves(), moves);
        EXPECT_EQ(h.prefs().getString(pref::SAVED_GAME_LIST, ""), saved);
        EXPECT_EQ(h.prefs().getString(pref::SAVED_GAME_PGN, ""), savedPgn);
    }
}

// Cut short, a review shows what it found: the bar reads "…" on a position not yet
// scored, the log marks only moves whose two positions are known. Seen from black's side,
// white's part of the bar starts at the top.
TEST_F(ReviewOnTheBoard, AShortReviewShowsWhatItFoundAndTheBarTurnsWithTheBoard) {
    h.prefs().setString(pref::SAVED_GAME_LIST, GAME);
    h.prefs().setInt(pref::SIDE_PREF, 1);
    cgChessBoardScript& b = load();
    ASSERT_EQ(b.mode(), BoardMode::EngineVsPlayer);
    settle();
    // Positions 0..3 are scored, the engine finds nothing for the others.
    review().makeAnalyser = [] {
        return std::make_unique<FakeAnalyser>(
            [](std::size_t ply, const std::string& fen) -> std::optional<AnalysisLine> {
                if (ply >= 4) {
                    return std::nullopt;
                }
                return shortGameAnswer(ply, fen);
            });
    };
    review().threads = 1;
    review().startReview();
    ASSERT_TRUE(h.stepUntil([&] { return !review().running(); }, 2000));
    h.step();
    // The computer, white, may have moved on since the game was saved; a mate it gave is
    // scored by the rules.
    const std::size_t positions = b.game().plies() + 1;
    EXPECT_EQ(review().graphPoints(), 4u + (b.game().over() ? 1 : 0));
    review().showPosition(5);
    h.step();
    EXPECT_EQ(onBoard().evalShare(), std::nullopt);
    EXPECT_EQ(onBoard().evalLabel(), "\u2026");
    EXPECT_EQ(log().marks().size(), positions);
    for (const auto& mark : log().marks()) {
        EXPECT_FALSE(mark.has_value());
    }
    review().showPosition(2);
    h.step();
    ASSERT_TRUE(onBoard().evalShare().has_value());
    const platform::Rect bar   = rectOf("EvalBar");
    const platform::Rect white = rectOf("EvalBarWhite");
    EXPECT_NEAR(white.y + white.h, bar.y + bar.h, 0.5f);  // from the top
    EXPECT_NEAR(white.h, bar.h * *onBoard().evalShare(), 0.5f);
}

TEST_F(ReviewOnTheBoard, AReviewUnderWayEndsWithTheWindow) {
    auto other = std::make_unique<platform::TestHarness>();
    korvane::board::registerChessScene(other->engine());
    other->prefs().setString(pref::SAVED_GAME_LIST, GAME);
    other->load("Chess_3D");
    other->step();
    auto* panel = other->component<ReviewPanel>("ChessBoard");
    ASSERT_NE(panel, nullptr);
    panel->makeAnalyser = [] { return std::make_unique<FakeAnalyser>(shortGameAnswer, true); };
    panel->threads      = 2;
    panel->startReview();
    other->step(3);
    EXPECT_TRUE(panel->running());
    other.reset();  // the window closed: the searches stop and their threads are joined
}

// Every gain a review names is worded, and a move judged best names no better one.
TEST(BetterMoveSentence, NamesEveryGainAndNothingForABestMove) {
    korvane::review::MoveReview move;
    move.judgement.moveClass = korvane::review::MoveClass::Blunder;
    move.bestSan             = "Qxh4";
    move.betterLine          = {"3. Qxh4"};
    EXPECT_EQ(korvane::board::betterMoveSentence(move), "Better was Qxh4: 3. Qxh4");
    for (const char* gain : korvane::review::MATERIAL_GAINS) {
        move.betterGain = gain;
        EXPECT_EQ(korvane::board::betterMoveSentence(move),
                  std::string("Better was Qxh4, ") + gain + ": 3. Qxh4");
    }
    move.judgement.moveClass = korvane::review::MoveClass::Best;
    EXPECT_EQ(korvane::board::betterMoveSentence(move), "");
}

// The classes' colours read on the log's panel and stay apart for the common colour-vision
// deficiencies, simulated on linear RGB (Machado, Oliveira and Fernandes, full severity).
TEST(ReviewColours, ReadableAndApartForColourVisionDeficiencies) {
    using Matrix = std::array<std::array<double, 3>, 3>;
    const std::vector<std::pair<const char*, Matrix>> visions = {
        {"normal", Matrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        {"protanopia", Matrix{{{0.152286, 1.052583, -0.204868},
                               {0.114503, 0.786281, 0.099216},
                               {-0.003882, -0.048116, 1.051998}}}},
        {"deuteranopia", Matrix{{{0.367322, 0.860646, -0.227968},
                                 {0.280085, 0.672501, 0.047413},
                                 {-0.011820, 0.042940, 0.968881}}}},
        {"tritanopia", Matrix{{{1.255528, -0.076749, -0.178779},
                               {-0.078411, 0.930809, 0.147602},
                               {0.004733, 0.691367, 0.303900}}}},
    };
    auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    auto seen = [&](platform::Color c, const Matrix& m) {
        const double l[3] = {linear(c.r), linear(c.g), linear(c.b)};
        std::array<double, 3> out{};
        for (int i = 0; i < 3; ++i) {
            out[i] = std::clamp(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2], 0.0, 1.0);
        }
        return out;
    };
    auto luminance = [](const std::array<double, 3>& l) {
        return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
    };
    auto lab = [&](const std::array<double, 3>& l) {
        const double x = (0.4124 * l[0] + 0.3576 * l[1] + 0.1805 * l[2]) / 0.9505;
        const double y = luminance(l);
        const double z = (0.0193 * l[0] + 0.1192 * l[1] + 0.9505 * l[2]) / 1.089;
        auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
        return std::array<double, 3>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
    };
    namespace look = korvane::board::look;
    // The log's panel over the table behind it.
    const platform::Color back{look::PANEL.r * look::PANEL.a + look::TABLE.r * (1 - look::PANEL.a),
                               look::PANEL.g * look::PANEL.a + look::TABLE.g * (1 - look::PANEL.a),
                               look::PANEL.b * look::PANEL.a + look::TABLE.b * (1 - look::PANEL.a),
                               1};
    const std::vector<std::pair<const char*, platform::Color>> classes = {
        {"inaccuracy", look::INACCURACY}, {"mistake", look::MISTAKE}, {"blunder", look::BLUNDER}};
    for (const auto& [vision, matrix] : visions) {
        SCOPED_TRACE(vision);
        const double backLight = luminance(seen(back, matrix));
        for (std::size_t i = 0; i < classes.size(); ++i) {
            const auto a = seen(classes[i].second, matrix);
            // The contrast asked of body text.
            EXPECT_GE((luminance(a) + 0.05) / (backLight + 0.05), 4.5) << classes[i].first;
            for (std::size_t j = i + 1; j < classes.size(); ++j) {
                const auto la = lab(a), lb = lab(seen(classes[j].second, matrix));
                const double apart = std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
                EXPECT_GE(apart, 20.0) << classes[i].first << " and " << classes[j].first;
            }
        }
    }
}

// The bar stands on the canvas, off the board's squares (2D and 3D) and clear of the side
// panels, the log and the toolbar on every screen shape; the arrow's sprites are on the board.
TEST_F(ReviewOnTheBoard, TheBarKeepsOffTheSquaresOnEveryShape) {
    for (const auto& [w, hgt] : {std::pair{1280, 720},
                                 {1024, 768},
                                 {720, 1280},
                                 {1440, 960},
                                 {2560, 1080},
                                 {720, 1560},
                                 {800, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        h.setWindowSize(w, hgt);
        h.prefs().setString(pref::SAVED_GAME_LIST, GAME);
        cgChessBoardScript& b = load();
        reviewWhole(shortGameAnswer);
        ASSERT_TRUE(active("EvalBar"));
        const platform::Vec2 canvas = h.engine().canvasSize();
        const bool portrait         = korvane::board::boardScreenLayout(canvas).shape
                              == korvane::board::ScreenShape::Portrait;
        for (int view = 0; view < 2; ++view) {
            const platform::Rect bar  = rectOf("EvalBar");
            const platform::Rect text = rectOf("EvalBarText");
            for (const platform::Rect& r : {bar, text}) {
                EXPECT_GE(r.x, 0);
                EXPECT_GE(r.y, 0);
                EXPECT_LE(r.x + r.w, canvas.x + 0.5f);
                EXPECT_LE(r.y + r.h, canvas.y + 0.5f);
                // No square's corner, nor the board's edge, under the bar or its text.
                const platform::Camera* camera = h.scene().mainCamera();
                for (float x = -4; x <= 4; x += 0.5f) {
                    for (float z = -4; z <= 4; z += 0.5f) {
                        const auto p = camera->worldToScreenPoint({x, 0, z});
                        ASSERT_TRUE(p.has_value());
                        EXPECT_FALSE(r.contains(*p)) << x << "," << z << (view ? " 2D" : " 3D");
                    }
                }
                // On phones the bar takes the band's top, over the bottom panel's place
                // that the review's backdrop covers.
                std::vector<const char*> others = {"ReviewPanel", "LookBack", "GameOver"};
                if (!portrait) {
                    others.insert(others.end(), {"P1Panel", "P2Panel"});
                }
                for (const char* other : others) {
                    const platform::GameObject* o = h.scene().find(other);
                    if (!o) {
                        continue;  // not shown
                    }
                    const platform::Rect q = rectOf(other);
                    EXPECT_FALSE(r.x < q.x + q.w && q.x < r.x + r.w && r.y < q.y + q.h
                                 && q.y < r.y + r.h)
                        << other;
                }
            }
            b.presentation().switchViewMode();
            h.stepSeconds(2);
        }
    }
}

}  // namespace
}  // namespace board_test
