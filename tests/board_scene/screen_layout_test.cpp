// The board scene laid out on canvases of every window shape: every widget in view lies
// on the canvas, and the board, the side panels, the log and the toolbar keep clear of
// each other.

#include "board_scene/analysis_board.h"
#include "board_scene/chess_board_script.h"
#include "board_scene/chess_scene.h"
#include "board_scene/screen_layout.h"
#include "platform/canvas.h"
#include "platform/game_object.h"
#include "platform/headless.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Rect;
using platform::Vec2;

struct WindowShape {
    const char* name;
    int width, height;
};

const WindowShape SHAPES[] = {
    {"16:9", 1920, 1080}, {"21:9", 2560, 1080},   {"4:3", 1024, 768}, {"3:2", 1620, 1080},
    {"9:16", 1080, 1920}, {"9:19.5", 1080, 2340}, {"tiny", 200, 150}, {"extreme", 4000, 300},
    {"square", 800, 800}, {"16:10", 1680, 1050},
};

// Overlap by more than `slack` pixels, not just touching edges. The board is measured by
// the box around its corners, wider than the board itself at the far side, so it gets a few
// pixels of slack.
bool cover(const Rect& a, const Rect& b, float slack = 0.5f) {
    return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h
           && b.y + slack < a.y + a.h;
}

bool onCanvas(const Rect& r, Vec2 canvas) {
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= canvas.x && r.y + r.h <= canvas.y;
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y))
           + " " + std::to_string(static_cast<int>(r.w)) + "x"
           + std::to_string(static_cast<int>(r.h)) + ")";
}

class ScreenLayout : public ::testing::TestWithParam<WindowShape> {
protected:
    platform::TestHarness h;

    ScreenLayout() {
        korvane::board::registerChessScene(h.engine());
        h.registerScene("Menu_Free", [](platform::Scene&) {});
        h.engine().workers().setInline(true);
    }

    Rect widgetRect(const char* name) {
        platform::GameObject* o = h.scene().findIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<platform::UiRect>()->screenRect() : Rect{};
    }

    // The screen rect of the board with its frame, as the main camera shows it.
    Rect boardOnScreen() {
        platform::Camera* camera = h.scene().mainCamera();
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (float x : {-4.7f, 4.7f}) {
            for (float z : {-4.7f, 4.7f}) {
                auto p = camera->worldToScreenPoint({x, 0, z});
                EXPECT_TRUE(p.has_value());
                if (p) {
                    left   = std::min(left, p->x);
                    right  = std::max(right, p->x);
                    bottom = std::min(bottom, p->y);
                    top    = std::max(top, p->y);
                }
            }
        }
        return {left, bottom, right - left, top - bottom};
    }

    void expectClearLayout(const std::string& view) {
        const Vec2 canvas = h.engine().canvasSize();
        const Rect whole{0, 0, canvas.x, canvas.y};
        // Every widget in view lies wholly on the canvas.
        h.scene().forEachObject([&](platform::GameObject& o) {
            for (platform::UiWidget* w : o.getComponents<platform::UiWidget>()) {
                if (!w->visible()) {
                    continue;
                }
                const Rect r = w->screenRect();
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= canvas.x + 0.5f
                            && r.y + r.h <= canvas.y + 0.5f)
                    << view << ": " << o.name() << " " << describe(r) << " off the canvas";
            }
        });
        const Rect board = boardOnScreen();
        EXPECT_TRUE(board.x >= 0 && board.y >= 0 && board.x + board.w <= canvas.x
                    && board.y + board.h <= canvas.y)
            << view << ": board " << describe(board);
        struct Part {
            const char* name;
            Rect rect;
        };
        std::vector<Part> parts = {{"board", board},
                                   {"P1Panel", widgetRect("P1Panel")},
                                   {"P2Panel", widgetRect("P2Panel")},
                                   {"MoveLog", widgetRect("MoveLog")}};
        for (const char* button : {"StepBack", "Hint", "ViewBut", "SoundBut", "PauseButton"}) {
            if (platform::GameObject* b = h.find(button)) {
                parts.push_back({button, b->getComponent<platform::UiRect>()->screenRect()});
            }
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(cover(parts[i].rect, whole)) << view << ": " << parts[i].name;
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                EXPECT_FALSE(cover(parts[i].rect, parts[j].rect, i == 0 ? 4.0f : 0.5f))
                    << view << ": " << parts[i].name << " " << describe(parts[i].rect) << " and "
                    << parts[j].name << " " << describe(parts[j].rect);
            }
        }
        // The board lies in the layout's board area, which the layout keeps clear of the
        // banner, the rate panel and everything else (checked on the layout's own rects).
        const Rect area = korvane::board::boardScreenLayout(canvas).boardArea;
        EXPECT_TRUE(board.x >= area.x - 4 && board.y >= area.y - 4
                    && board.x + board.w <= area.x + area.w + 4
                    && board.y + board.h <= area.y + area.h + 4)
            << view << ": board " << describe(board) << " outside its area " << describe(area);
        // The board keeps a size a player can use: at least 40% of the canvas's short side across.
        EXPECT_GT(std::max(board.w, board.h), 0.4f * std::min(canvas.x, canvas.y)) << view;
    }
    // The Keys panel, placed over the board as the other dialogs: in its box on the canvas,
    // each row's key and action apart from each other and from the next row, Back under them.
    void expectKeysPanelFits(const std::string& view) {
        // The way in: the pause panel's box, with its Keys button, on the canvas too.
        platform::GameObject* pause = h.scene().findIncludingInactive("PausePanel");
        ASSERT_NE(pause, nullptr);
        pause->setActive(true);
        h.step();
        const Vec2 size = h.engine().canvasSize();
        for (const char* part : {"PauseBox", "ShowKeys", "Resume"}) {
            const Rect r = widgetRect(part);
            EXPECT_TRUE(onCanvas(r, size)) << view << ": " << part << " " << describe(r);
        }
        pause->setActive(false);
        platform::GameObject* keys = h.scene().findIncludingInactive("KeysPanel");
        ASSERT_NE(keys, nullptr);
        keys->setActive(true);
        h.step();
        const Vec2 canvas = h.engine().canvasSize();
        const Rect box    = widgetRect("KeysBox");
        EXPECT_TRUE(onCanvas(box, canvas)) << view << ": KeysBox " << describe(box);
        auto inside = [&box](const Rect& r) {
            return r.x >= box.x && r.y >= box.y && r.x + r.w <= box.x + box.w
                   && r.y + r.h <= box.y + box.h;
        };
        std::vector<Rect> rows;
        for (int i = 0; h.scene().findIncludingInactive("KeyName" + std::to_string(i)); ++i) {
            const std::string n = std::to_string(i);
            const Rect name     = widgetRect(("KeyName" + n).c_str());
            const Rect does     = widgetRect(("KeyAction" + n).c_str());
            EXPECT_TRUE(inside(name) && inside(does)) << view << ": row " << n;
            EXPECT_FALSE(cover(name, does)) << view << ": row " << n;
            for (const Rect& above : rows) {
                EXPECT_FALSE(cover(above, name) || cover(above, does)) << view << ": row " << n;
            }
            rows.push_back(name);
            rows.push_back(does);
        }
        EXPECT_GE(rows.size(), 2 * 12u) << view;
        const Rect back = widgetRect("CloseKeys");
        EXPECT_TRUE(inside(back)) << view << ": CloseKeys " << describe(back);
        for (const Rect& row : rows) {
            EXPECT_FALSE(cover(row, back)) << view << ": CloseKeys over a row";
        }
        keys->setActive(false);
        h.step();
    }
};

// An analyser with nothing to say, so that the layout's walk needs no search.
class SilentAnalyser : public korvane::board::LineAnalyser {
public:
    korvane::strong_search::AnalysisReport
    analyse(const korvane::strong_search::AnalysisRequest&,
            const std::function<void(const korvane::strong_search::AnalysisReport&)>&) override {
        return {};
    }
    void cancel() override {}
    void reset() override {}
};

TEST_P(ScreenLayout, EveryPartOnTheCanvasAndClearOfTheOthers) {
    const WindowShape shape = GetParam();
    h.setWindowSize(shape.width, shape.height);
    h.load(korvane::board::CHESS_SCENE_NAME);
    h.step(3);
    expectClearLayout(std::string(shape.name) + " 3D");
    expectKeysPanelFits(std::string(shape.name));
    // The typed move's box: on the canvas, clear of the board, the panels, the toolbar and
    // the log's step buttons.
    {
        platform::GameObject* box = h.scene().findIncludingInactive("MoveBox");
        ASSERT_NE(box, nullptr);
        box->setActive(true);
        h.step();
        const Vec2 canvas = h.engine().canvasSize();
        const Rect r      = widgetRect("MoveBox");
        EXPECT_TRUE(onCanvas(r, canvas)) << shape.name << ": MoveBox " << describe(r);
        EXPECT_FALSE(cover(r, boardOnScreen(), 4.0f)) << shape.name << ": MoveBox " << describe(r);
        for (const char* other :
             {"P1Panel", "P2Panel", "LogFirst", "LogBack", "LogForward", "LogLast", "MoveLogTitle",
              "StepBack", "Hint", "ViewBut", "SoundBut", "PauseButton"}) {
            EXPECT_FALSE(cover(r, widgetRect(other)))
                << shape.name << ": MoveBox " << describe(r) << " over " << other;
        }
        box->setActive(false);
        h.step();
    }
    h.component<korvane::board::cgChessBoardScript>("ChessBoard")->presentation().switchViewMode();
    h.step(2);
    expectClearLayout(std::string(shape.name) + " 2D");

    // The analysis board's panel takes the log's place (on phones the band under the board,
    // the bottom player's panel with it), on the canvas and clear of the board, the other
    // panel and the toolbar, in 2D and 3D.
    auto* analysis = h.component<korvane::board::AnalysisBoard>("ChessBoard");
    ASSERT_NE(analysis, nullptr);
    analysis->makeAnalyser = [] { return std::make_unique<SilentAnalyser>(); };
    for (const char* view : {" 2D analysis", " 3D analysis"}) {
        if (std::string(view) == " 3D analysis") {
            h.component<korvane::board::cgChessBoardScript>("ChessBoard")
                ->presentation()
                .switchViewMode();
        }
        ASSERT_TRUE(analysis->startAnalysis());
        h.step(2);
        expectClearLayout(std::string(shape.name) + view);
        const Vec2 canvas   = h.engine().canvasSize();
        const Rect panel    = widgetRect("AnalysisPanel");
        const bool portrait = korvane::board::boardScreenLayout(canvas).shape
                              == korvane::board::ScreenShape::Portrait;
        std::vector<const char*> clearOf = {"StepBack", "Hint",        "ViewBut",
                                            "SoundBut", "PauseButton", "P2Panel"};
        if (!portrait) {
            clearOf.push_back("P1Panel");
        }
        EXPECT_FALSE(cover(panel, boardOnScreen(), 4.0f)) << shape.name << view;
        for (const char* other : clearOf) {
            EXPECT_FALSE(cover(panel, widgetRect(other))) << shape.name << view << ": " << other;
        }
        analysis->backToGame();
        h.step();
    }
}

INSTANTIATE_TEST_SUITE_P(
    WindowShapes, ScreenLayout, ::testing::ValuesIn(SHAPES), [](const auto& shapeInfo) {
        std::string name = shapeInfo.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return c == ':' || c == '.'; }, '_');
        return name;
    });

// The layout itself, over every canvas a window can give (720 on the short side, the long
// side up to 2.5 times that): what can be on screen at once never overlaps and stays on
// the canvas, the rate panel included.
TEST(ScreenLayoutRects, NothingShownTogetherOverlaps) {
    using korvane::board::BoardScreenLayout;
    struct Named {
        const char* name;
        Rect rect;
    };
    std::vector<Vec2> canvases;
    for (float aspect = 0.4f; aspect <= 2.5001f; aspect += 0.01f) {
        canvases.push_back(aspect >= 1 ? Vec2{std::round(720 * aspect), 720}
                                       : Vec2{720, std::round(720 / aspect)});
    }
    for (const Vec2 canvas : canvases) {
        const BoardScreenLayout l = korvane::board::boardScreenLayout(canvas);
        const std::string shape   = std::to_string(static_cast<int>(canvas.x)) + "x"
                                  + std::to_string(static_cast<int>(canvas.y));
        const std::vector<Named> always = {{"board", l.boardArea},
                                           {"top panel", l.topPanel},
                                           {"bottom panel", l.bottomPanel},
                                           {"toolbar", l.toolbar},
                                           {"camera lock", l.cameraLock}};
        std::vector<std::vector<Named>> together;
        auto with = [&always](std::vector<Named> more) {
            more.insert(more.begin(), always.begin(), always.end());
            return more;
        };
        together.push_back(with({{"log", l.log}, {"progress bar", l.progressBar}}));
        together.push_back(with({{"log", l.log}, {"banner", l.banner}}));
        together.push_back(
            with({{"log", l.logBesideRate}, {"banner", l.banner}, {"rate panel", l.rateApp}}));
        together.push_back(with({{"log", l.logBesideRate},
                                 {"result button", l.showResult},
                                 {"rate panel", l.rateApp}}));
        for (const auto& shown : together) {
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const Rect& r = shown[i].rect;
                EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= canvas.x
                            && r.y + r.h <= canvas.y)
                    << shape << ": " << shown[i].name << " " << describe(r);
                for (std::size_t j = i + 1; j < shown.size(); ++j) {
                    EXPECT_FALSE(cover(r, shown[j].rect))
                        << shape << ": " << shown[i].name << " " << describe(r) << " and "
                        << shown[j].name << " " << describe(shown[j].rect);
                }
            }
        }
        // The pause panel's box stands over the board, on the canvas, clear of the log, the
        // players' panels and the banner shown with it (the toolbar under the board it may
        // cover).
        const Rect& box = l.pauseBox;
        EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.w <= canvas.x
                    && box.y + box.h <= canvas.y)
            << shape << ": pause box " << describe(box);
        EXPECT_TRUE(box.center().x >= l.boardArea.x
                    && box.center().x <= l.boardArea.x + l.boardArea.w)
            << shape << ": pause box " << describe(box);
        for (const Named& beside : {Named{"log", l.log}, Named{"top panel", l.topPanel},
                                    Named{"bottom panel", l.bottomPanel}, Named{"banner", l.banner},
                                    Named{"camera lock", l.cameraLock}}) {
            EXPECT_FALSE(cover(box, beside.rect))
                << shape << ": pause box " << describe(box) << " and " << beside.name << " "
                << describe(beside.rect);
        }
        // The log keeps lines to read beside the rate panel, the end log's close button
        // stands on the log, and the banner keeps a readable size.
        EXPECT_GE(l.logBesideRate.h, korvane::board::LOG_FULL_HEIGHT - 15 * 26) << shape;
        EXPECT_TRUE(cover(l.closeLog, l.log) && l.closeLog.x >= l.log.x
                    && l.closeLog.x + l.closeLog.w <= l.log.x + l.log.w)
            << shape;
        // ... in its title row, clear of the step buttons along the log's foot.
        EXPECT_GE(l.closeLog.y, l.log.y + l.log.h - 48) << shape;
        EXPECT_GE(l.bannerScale, 0.55f) << shape;
        // Taken pieces: two rows inside the panel, under its name row, each piece at least
        // 30 pixels across.
        const auto panel =
            korvane::board::sidePanelLayout({l.topPanel.w, l.topPanel.h}, l.takenPitch);
        EXPECT_GE(panel.takenSize, 30) << shape;
        const Vec2 last = panel.taken(2 * korvane::board::TAKEN_PER_ROW - 1);
        EXPECT_GE(last.y, 0) << shape;
        EXPECT_LE(last.x + panel.takenSize, l.topPanel.w) << shape;
        EXPECT_LE(panel.taken(0).y + panel.takenSize, panel.name.y) << shape;
        EXPECT_LE(panel.avatar.y + panel.avatar.h, l.topPanel.h) << shape;
    }
}

// A window turned from landscape to portrait lays the scene out again.
TEST(ScreenLayoutResize, FollowsTheWindow) {
    platform::TestHarness h;
    korvane::board::registerChessScene(h.engine());
    h.engine().workers().setInline(true);
    h.load(korvane::board::CHESS_SCENE_NAME);
    h.step(2);
    const float wideLogX = h.find("MoveLog")->position().x;
    EXPECT_FLOAT_EQ(wideLogX, 960);
    h.setWindowSize(1080, 1920);
    h.step(2);
    EXPECT_EQ(h.engine().canvasSize().y, 1280);
    const Rect log = h.find("MoveLog")->getComponent<platform::UiRect>()->screenRect();
    EXPECT_LT(log.y + log.h, h.scene().mainCamera()->frame.y + 1);
    h.setWindowSize(1280, 720);
    h.step(2);
    EXPECT_FLOAT_EQ(h.find("MoveLog")->position().x, 960);
}

// Phones give the log at least ten rows, the board keeping most of the width; the dialogs
// stand over the board on every shape.
TEST(ScreenLayoutRects, PhonesShowTenLogRowsAndDialogsStandOverTheBoard) {
    for (const Vec2 canvas : {Vec2{720, 1280}, Vec2{720, 1480}, Vec2{720, 1560}}) {
        const korvane::board::BoardScreenLayout l = korvane::board::boardScreenLayout(canvas);
        EXPECT_GE(korvane::board::logLinesFor(l.log.h), 10) << canvas.y;
        EXPECT_GE(std::min(l.boardArea.w, l.boardArea.h), 0.7f * canvas.x) << canvas.y;
    }
    for (const Vec2 canvas : {Vec2{1280, 720}, Vec2{960, 720}, Vec2{720, 1280}, Vec2{1707, 720}}) {
        const korvane::board::BoardScreenLayout l = korvane::board::boardScreenLayout(canvas);
        EXPECT_NEAR(640 + l.dialogShift.x, l.boardArea.center().x, 1) << canvas.x;
        EXPECT_NEAR(360 + l.dialogShift.y, l.boardArea.center().y, 1) << canvas.x;
        EXPECT_NEAR(l.pauseBox.center().x, l.boardArea.center().x, 1) << canvas.x;
        EXPECT_GE(l.dialogScale, 0.8f) << canvas.x;
    }
}

}  // namespace
