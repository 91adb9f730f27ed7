// The menu on canvases of every window shape: the arrangement each shape gets, and on
// each screen every widget in view lies on the canvas, no two controls overlap, the
// elements of the other screens stay out of view, and on a tall screen every control is
// big enough for a thumb.

#include "menu_fixture.h"
#include "menus/menu_layout.h"
#include "platform/app.h"
#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/input.h"

#include <string>
#include <vector>

namespace korvane::menus::testing {
namespace {

// The name becomes part of the test's name, where GoogleTest accepts letters, digits and
// underscores, and it must be unique in the list. The size is that of the window; the engine works
// out the canvas from it.
struct WindowShape {
    const char* name;
    int width, height;
};

// Besides common screens the list holds shapes that strain the layout: a single pixel, a strip
// 4000 by 300, and a column 200 wide. A new shape added here runs through every MenuShape test.
const WindowShape SHAPES[] = {
    {"w16_9", 1920, 1080},    {"w21_9", 2560, 1080},  {"w4_3", 1024, 768},
    {"w4_3_small", 800, 600}, {"w3_2", 1440, 960},    {"w9_16", 1080, 1920},
    {"w9_19_5", 1080, 2340},  {"tiny", 320, 240},     {"tall_narrow", 200, 800},
    {"one_pixel", 1, 1},      {"extreme", 4000, 300}, {"three_four", 768, 1024},
};

bool cover(const platform::Rect& a, const platform::Rect& b) {
    return a.x + 0.5f < b.x + b.w && b.x + 0.5f < a.x + a.w && a.y + 0.5f < b.y + b.h
           && b.y + 0.5f < a.y + a.h;
}

TEST(MenuLayoutFor, EachShapeGetsItsArrangement) {
    // The stage is scaled and then centred, so on each axis the canvas equals stage * scale + 2 *
    // offset. For 720 by 720 the 960 wide stage needs a scale of 0.75, its height becomes 540, and
    // the 180 left over gives an offset of 90 above and below. An empty canvas is laid out as 1 by
    // 1, which keeps the scale above zero: 1 / 960, with (1 - 0.75) / 2 = 0.125 as the offset.
    const struct {
        platform::Vec2 canvas;
        MenuArrangement arrangement;
        float scale;
        platform::Vec2 stage, offset;
    } cases[] = {
        {{1280, 720}, MenuArrangement::Landscape, 1, {1280, 720}, {0, 0}},
        {{1680, 720}, MenuArrangement::Landscape, 1, {1680, 720}, {0, 0}},
        {{1800, 720}, MenuArrangement::Landscape, 1, {1800, 720}, {0, 0}},
        {{1080, 720}, MenuArrangement::Landscape, 1, {1080, 720}, {0, 0}},
        {{960, 720}, MenuArrangement::Landscape, 1, {960, 720}, {0, 0}},
        {{720, 720}, MenuArrangement::Landscape, 0.75f, {960, 720}, {0, 90}},
        {{720, 1280}, MenuArrangement::Portrait, 1, {720, 1280}, {0, 0}},
        {{720, 1560}, MenuArrangement::Portrait, 1, {720, 1560}, {0, 0}},
        {{720, 1800}, MenuArrangement::Portrait, 1, {720, 1800}, {0, 0}},
        {{720, 960}, MenuArrangement::Portrait, 0.75f, {720, 1280}, {90, 0}},
        {{0, 0}, MenuArrangement::Landscape, 1.0f / 960, {960, 720}, {0, 0.125f}},
    };
    for (const auto& c : cases) {
        const MenuLayout m = menuLayoutFor(c.canvas);
        SCOPED_TRACE(std::to_string(c.canvas.x) + "x" + std::to_string(c.canvas.y));
        EXPECT_EQ(m.arrangement, c.arrangement);
        EXPECT_FLOAT_EQ(m.scale, c.scale);
        EXPECT_NEAR(m.stage.x, c.stage.x, 0.01f);
        EXPECT_NEAR(m.stage.y, c.stage.y, 0.01f);
        EXPECT_NEAR(m.offset.x, c.offset.x, 0.01f);
        EXPECT_NEAR(m.offset.y, c.offset.y, 0.01f);
    }
    // The 16:9 menu stands where it always stood.
    const MenuSpots s = menuLayoutFor({1280, 720}).spots;
    EXPECT_EQ(s.modeLeftX, 426);
    EXPECT_EQ(s.modeRightX, 852);
    EXPECT_EQ(s.rowY, 72);
    EXPECT_EQ(s.playY, 72);
    EXPECT_NEAR(s.titleY, 514.29f, 0.01f);
    EXPECT_NEAR(s.newGame.x, 412.9f, 0.01f);
    EXPECT_EQ(s.lastGame.y, 250);
}

// Every element the portrait column places by name exists, once.
TEST_F(MenuTest, PortraitPlacementsNameTheScenesElements) {
    open();
    for (const Placement& p : portraitPlacements(layout::PORTRAIT_LEAST_HEIGHT)) {
        int found = 0;
        // Adding the comparison counts every object with the name, so a missing element gives 0
        // and a duplicate gives 2. Stopping at the first match would miss the duplicate.
        h.scene().forEachObject([&](platform::GameObject& o) { found += o.name() == p.name; });
        EXPECT_EQ(found, 1) << p.name;
    }
}

class MenuShape : public MenuTest, public ::testing::WithParamInterface<WindowShape> {
protected:
    // Checks the screen as it stands now, so callers let the change of screen finish first. It
    // makes one pass over the visible widgets, testing each against the canvas and collecting the
    // controls, and then compares the controls in pairs. The screen argument serves the failure
    // messages.
    void expectTidy(const std::string& screen) {
        const platform::Vec2 canvas = h.engine().canvasSize();
        const MenuLayout m          = menuLayoutFor(canvas);
        const bool portrait         = m.arrangement == MenuArrangement::Portrait;
        // While a question covers the menu only its own controls can be reached.
        const platform::GameObject* question = nullptr;
        // The last active name in this list wins, so the order matters: PastePanel comes after
        // GameListPanel because the question about a picked game stands over the list, and then
        // the list's controls must not be counted.
        for (const char* name : {"quitPanel", "GameListPanel", "PastePanel", "Cookie"}) {
            const auto* layer = h.scene().findIncludingInactive(name);
            if (layer != nullptr && layer->activeInHierarchy()) {
                question = layer;
            }
        }
        // Climbs from the object through its parents to see whether it belongs to the question.
        // With no question open the loop finds nothing and the last line lets every object
        // through.
        auto reachable = [question](const platform::GameObject& o) {
            for (const auto* up = &o; up != nullptr; up = up->parent()) {
                if (up == question) {
                    return true;
                }
            }
            return question == nullptr;
        };
        std::vector<std::pair<std::string, platform::Rect>> controls;
        h.scene().forEachObject([&](platform::GameObject& o) {
            for (platform::UiWidget* w : o.getComponents<platform::UiWidget>()) {
                if (!w->visible()) {
                    continue;
                }
                const platform::Rect r = w->screenRect();
                // Half a unit of slack on each side absorbs rounding from the scaled layout.
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= canvas.x + 0.5f
                            && r.y + r.h <= canvas.y + 0.5f)
                    << screen << ": " << o.name() << " off the canvas";
                // Texts and images are left out of the controls, since labels and backgrounds may
                // lie over or under a control. They still have to be on the canvas, which was
                // checked above.
                if (reachable(o) && w->raycastTarget && dynamic_cast<platform::Text*>(w) == nullptr
                    && dynamic_cast<platform::Image*>(w) == nullptr) {
                    controls.emplace_back(o.name(), r);
                    if (portrait) {
                        // The shorter side is measured, and the required size shrinks with the
                        // stage: at a scale of 0.75 a control needs three quarters of
                        // PORTRAIT_TOUCH.
                        EXPECT_GE(std::min(r.w, r.h), layout::PORTRAIT_TOUCH * m.scale - 0.5f)
                            << screen << ": " << o.name() << " too small for a thumb";
                    }
                }
            }
        });
        for (std::size_t i = 0; i < controls.size(); ++i) {
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(cover(controls[i].second, controls[j].second))
                    << screen << ": " << controls[i].first << " over " << controls[j].first;
            }
        }
    }
    // The window gets its size before the menu opens, so the first layout is already made for this
    // shape; changes of size while the menu is open have tests of their own below.
    void openAt(bool consentGiven = true) {
        h.setWindowSize(GetParam().width, GetParam().height);
        open(consentGiven);
    }
};

TEST_P(MenuShape, EveryScreenFitsTheCanvas) {
    openAt();
    expectTidy("main");
    // Each screen is left through "bb" before the next is opened, and the main screen is checked
    // again on return, which catches elements of the other screen that stayed in view.
    for (const char* screen : {"pve", "pvp", "ob"}) {
        press(screen);
        settle();
        expectTidy(screen);
        press("bb");
        settle();
        expectTidy(std::string("back from ") + screen);
    }
    press("qb");
    h.step();
    expectTidy("quit question");
    press("QuitCancel");
    h.step();

    // A clipboard with one game leads straight to the paste question, while one with many leads to
    // the list first. The asserts on the panels make sure that the intended screen is the one
    // being measured.
    h.engine().app().setClipboardText("1. e4 e5 2. Nf3");
    press("PasteGame");
    h.step(2);
    ASSERT_TRUE(object("PastePanel").activeSelf());
    expectTidy("paste question");
    press("PasteCancel");
    h.step();

    // A paste of many games: the list, filtered, and the question about the game picked.
    std::string games;
    // The names run from Player 0 to Player 29. Apart from case, "player 1" occurs in eleven of
    // them: 1 and 10 to 19.
    for (int i = 0; i < 30; ++i) {
        games += "[White \"Player " + std::to_string(i) + "\"]\n[Black \"Rival\"]\n\n1. e4 *\n\n";
    }
    h.engine().app().setClipboardText(games);
    press("PasteGame");
    h.step(2);
    ASSERT_TRUE(object("GameListPanel").activeSelf());
    expectTidy("game list");
    h.typeText("player 1");
    h.step(2);
    expectTidy("game list filtered");
    // Enter picks a game from the filtered list, which brings up the paste question on top of it.
    h.tapKey(platform::Key::Enter);
    h.step();
    ASSERT_TRUE(object("PastePanel").activeSelf());
    expectTidy("question over the game list");
}

// The saved game makes "pve" stop at the choice between continuing and a new game, so lastGame is
// in view. The consent question has to be answered first because it covers the menu.
TEST_P(MenuShape, TheContinueChoiceAndTheConsentFitTheCanvas) {
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. e4 e5 ");
    h.prefs().setInt(korvane::pref::POLICY_NOT_SHOWED, 1);
    openAt(false);
    expectTidy("consent");
    press("ConfirmPolicy");
    settle();
    press("pve");
    settle();
    ASSERT_TRUE(object("lastGame").activeSelf());
    expectTidy("continue or new game");
}

INSTANTIATE_TEST_SUITE_P(WindowShapes,
                         MenuShape,
                         ::testing::ValuesIn(SHAPES),
                         [](const auto& shape) { return std::string(shape.param.name); });

// A resized window lays the shown screen out again for its shape, and a 16:9 one keeps
// the menu as drawn.
TEST_F(MenuTest, TheShownScreenFollowsTheWindow) {
    open();
    EXPECT_FLOAT_EQ(object("pve").position().x, 426);
    press("pve");
    settle();
    EXPECT_FLOAT_EQ(object("aiLevel").position().x, 640);
    // This window has a canvas of 720 by 1280. The centre of the column is then x = 360, and
    // aiLevel narrows from 880, which would not fit, to 680.
    h.setWindowSize(1080, 1920);
    h.step(3);
    const platform::Rect background =
        object("Background").getComponent<platform::UiRect>()->screenRect();
    EXPECT_NEAR(background.w, 720, 0.01f);
    EXPECT_NEAR(background.h, 1280, 0.01f);
    EXPECT_FLOAT_EQ(object("aiLevel").position().x, 360);
    EXPECT_EQ(object("aiLevel").getComponent<platform::UiRect>()->size.x, 680);
    EXPECT_NEAR(object("pb").position().y, menuLayoutFor({720, 1280}).spots.playY, 0.01f);
    // Going back must restore the drawn positions and sizes exactly, both for the screen in view
    // and for the main screen reached afterwards, so nothing from the column may linger.
    h.setWindowSize(1280, 720);
    h.step(3);
    EXPECT_FLOAT_EQ(object("aiLevel").position().x, 640);
    EXPECT_EQ(object("aiLevel").getComponent<platform::UiRect>()->size.x, 880);
    press("bb");
    settle();
    EXPECT_FLOAT_EQ(object("pve").position().x, 426);
    EXPECT_FLOAT_EQ(object("pve").position().y, 375);
}

// A window turned upright in the middle of a change of screen: the change ends, then the
// screen it reached stands in the column.
TEST_F(MenuTest, AResizeDuringASlideEndsInTheNewArrangement) {
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. e4 e5 ");
    open();
    press("pve");
    // A tenth of a second after the press the change is still under way when the window is
    // resized.
    h.stepSeconds(0.1f);
    h.setWindowSize(1080, 1920);
    settle();
    EXPECT_EQ(menu().screen(), MenuScreen::ContinueOrNew);
    // The expected places are computed from the canvas after the resize, so a slide that ended at
    // its old landscape targets would fail here.
    expectScreen(screenAt(MenuScreen::ContinueOrNew, menuLayoutFor(h.engine().canvasSize()).spots));
}

}  // namespace
}  // namespace korvane::menus::testing
