// The menu on canvases of every window shape: on each screen every widget in view lies
// on the canvas, no two controls overlap, and the elements of the other screens stay out
// of view.

#include "menu_fixture.h"
#include "menus/menu_stage.h"
#include "platform/canvas.h"

#include <string>
#include <vector>

namespace korvane::menus::testing {
namespace {

struct WindowShape {
    const char* name;
    int width, height;
};

const WindowShape SHAPES[] = {
    {"w16_9", 1920, 1080}, {"w21_9", 2560, 1080},   {"w4_3", 1024, 768}, {"w3_2", 1620, 1080},
    {"w9_16", 1080, 1920}, {"w9_19_5", 1080, 2340}, {"tiny", 200, 150},  {"extreme", 4000, 300},
};

bool cover(const platform::Rect& a, const platform::Rect& b) {
    return a.x + 0.5f < b.x + b.w && b.x + 0.5f < a.x + a.w && a.y + 0.5f < b.y + b.h
           && b.y + 0.5f < a.y + a.h;
}

class MenuShape : public MenuTest, public ::testing::WithParamInterface<WindowShape> {
protected:
    void expectTidy(const std::string& screen) {
        const platform::Vec2 canvas = h.engine().canvasSize();
        std::vector<std::pair<std::string, platform::Rect>> controls;
        h.scene().forEachObject([&](platform::GameObject& o) {
            for (platform::UiWidget* w : o.getComponents<platform::UiWidget>()) {
                if (!w->visible()) {
                    continue;
                }
                const platform::Rect r = w->screenRect();
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= canvas.x + 0.5f
                            && r.y + r.h <= canvas.y + 0.5f)
                    << screen << ": " << o.name() << " off the canvas";
                if (w->raycastTarget && dynamic_cast<platform::Text*>(w) == nullptr
                    && dynamic_cast<platform::Image*>(w) == nullptr) {
                    controls.emplace_back(o.name(), r);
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
};

TEST_P(MenuShape, EveryScreenFitsTheCanvas) {
    h.setWindowSize(GetParam().width, GetParam().height);
    open();
    expectTidy("main");
    for (const char* screen : {"pve", "pvp", "ob"}) {
        press(screen);
        settle();
        expectTidy(screen);
        press("bb");
        settle();
        expectTidy(std::string("back from ") + screen);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowShapes,
                         MenuShape,
                         ::testing::ValuesIn(SHAPES),
                         [](const auto& info) { return std::string(info.param.name); });

// A resized window fits the menu again, and a 16:9 one keeps the menu as drawn.
TEST_F(MenuTest, StageFollowsTheWindow) {
    open();
    EXPECT_FLOAT_EQ(object("pve").position().x, 426);
    h.setWindowSize(1080, 1920);
    h.step();
    const MenuStage stage = menuStageFor(h.engine().canvasSize());
    EXPECT_FLOAT_EQ(stage.scale, 720.0f / 1280.0f);
    EXPECT_NEAR(object("pve").position().x, stage.offset.x + 426 * stage.scale, 0.01f);
    const platform::Rect background =
        object("Background").getComponent<platform::UiRect>()->screenRect();
    EXPECT_NEAR(background.w, 720, 0.01f);
    EXPECT_NEAR(background.h, 1280, 0.01f);
    h.setWindowSize(1280, 720);
    h.step();
    EXPECT_FLOAT_EQ(object("pve").position().x, 426);
}

}  // namespace
}  // namespace korvane::menus::testing
