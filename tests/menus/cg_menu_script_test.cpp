// The stand-alone menu that starts a board in its own scene.

#include "menus/cg_menu_script.h"
#include "platform/game_object.h"
#include "platform/headless.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <optional>

namespace korvane::menus {
namespace {

// Holds its own copies of the board's name and setup, so a test can still read them after Play()
// has removed the menu.
struct Started {
    std::string board;
    BoardSetup setup;
};

class CgMenuScriptTest : public ::testing::Test {
protected:
    platform::TestHarness h;
    // Stays empty until the menu calls startBoard. A test that plays more than once must reset it,
    // or the result of an earlier round would pass for the new one.
    std::optional<Started> started;

    // Registers and loads a fresh scene on every call, so a reference from an earlier call must
    // not be used again. After Play() the returned menu is gone from the scene too.
    cgMenuScript& open(bool white, bool black, float difficulty, int boardType) {
        // The arguments are captured by copy because the harness keeps this builder, which would
        // otherwise refer to parameters that end with open().
        h.registerScene("Board", [=, this](platform::Scene& scene) {
            auto toggle = [&](const char* name, bool on) -> platform::GameObject& {
                auto& o = scene.createObject(name);
                o.addComponent<platform::Toggle>().setIsOn(on, false);
                return o;
            };
            auto& menuObject   = scene.createObject("Menu");
            auto& menu         = menuObject.addComponent<cgMenuScript>();
            menu.HumanAsWhite  = &toggle("White", white);
            menu.HumanAsBlack  = &toggle("Black", black);
            menu.DisplayAs3D   = &toggle("Show3D", false);
            auto& sliderObject = scene.createObject("Difficulty");
            auto& slider       = sliderObject.addComponent<platform::Slider>();
            slider.minValue    = 1;
            slider.maxValue    = 4;
            slider.setValue(difficulty, false);
            // The menu is handed no pointer to this label, so it has to find the label itself;
            // here it is a child of the slider's object.
            scene.createObject("DifficultyLabel", &sliderObject).addComponent<platform::Text>();
            menu.DifficultySlider = &sliderObject;
            auto& mode            = scene.createObject("Mode");
            mode.addComponent<platform::Text>();
            menu.ModeDisplayText = &mode;
            auto& dropdown       = scene.createObject("BoardType");
            auto& choice         = dropdown.addComponent<platform::Dropdown>();
            choice.options       = {"Standard", "Tiny"};
            choice.setValue(boardType, false);
            menu.BoardType  = &dropdown;
            // The two factories differ only in the name they give the board, and that name is how
            // a test tells which one the menu chose.
            menu.ChessBoard = [](platform::Scene& s,
                                 platform::GameObject* parent) -> platform::GameObject& {
                return s.createObject("Standard board", parent);
            };
            menu.ChessBoardTiny = [](platform::Scene& s,
                                     platform::GameObject* parent) -> platform::GameObject& {
                return s.createObject("Tiny board", parent);
            };
            menu.startBoard = [this](platform::GameObject& board, const BoardSetup& setup) {
                started = Started{board.name(), setup};
            };
        });
        h.load("Board");
        h.step();
        return *h.component<cgMenuScript>("Menu");
    }
};

// The mode names White's side first: with White off and Black on it is EngineVsPlayer. The slider
// is usable as soon as at least one side is an engine.
TEST_F(CgMenuScriptTest, SideTogglesChooseTheMode) {
    struct Case {
        bool white, black;
        BoardMode mode;
        const char* text;
        bool sliderUsable;
    };
    const Case cases[] = {
        {true, true, BoardMode::PlayerVsPlayer, "Player vs Player", false},
        {false, true, BoardMode::EngineVsPlayer, "Engine vs Player", true},
        {true, false, BoardMode::PlayerVsEngine, "Player vs Engine", true},
        {false, false, BoardMode::EngineVsEngine, "Engine vs Engine", true},
    };
    for (const auto& c : cases) {
        auto& menu = open(c.white, c.black, 2, 0);
        EXPECT_EQ(menu.currentBoardMode, c.mode) << c.text;
        EXPECT_EQ(h.component<platform::Text>("Mode")->text, c.text);
        EXPECT_EQ(h.component<platform::Slider>("Difficulty")->interactable, c.sliderUsable);
    }
}

// The two depths together grow by one for each whole step of difficulty: 3+3, 3+4, 4+4, 4+5. At
// 3.7 they are 4 and 4, not the 4 and 5 of difficulty 4, so the fraction is not rounded up, though
// the label still shows it.
TEST_F(CgMenuScriptTest, PlayStartsTheChosenBoardWithTheDifficultysDepthsAndLeaves) {
    struct Case {
        float difficulty;
        int boardType;
        const char* board;
        int weak, strong;
        const char* label;
    };
    const Case cases[] = {
        {1, 0, "Standard board", 3, 3, "Difficulty: 1"},
        {2, 1, "Tiny board", 3, 4, "Difficulty: 2"},
        {3.7f, 0, "Standard board", 4, 4, "Difficulty: 3.7"},
        {4, 0, "Standard board", 4, 5, "Difficulty: 4"},
    };
    for (const auto& c : cases) {
        started.reset();
        auto& menu = open(true, false, c.difficulty, c.boardType);
        // open() connects nothing to the slider, so the test makes this call itself before it
        // reads the label.
        menu.DifficultyChanged();
        EXPECT_EQ(h.component<platform::Text>("DifficultyLabel")->text, c.label);
        menu.Play();
        // This has to be an ASSERT, since the lines below dereference the optional.
        ASSERT_TRUE(started.has_value());
        EXPECT_EQ(started->board, c.board);
        EXPECT_EQ(started->setup.searchDepthWeak, c.weak);
        EXPECT_EQ(started->setup.searchDepthStrong, c.strong);
        EXPECT_EQ(started->setup.mode, BoardMode::PlayerVsEngine);
        EXPECT_FALSE(started->setup.displayAs3d);
        // No frame is stepped after Play(), so a removal put off to the next frame would fail
        // here.
        EXPECT_EQ(h.scene().find("Menu"), nullptr) << "the menu removes itself at once";
    }
}

}  // namespace
}  // namespace korvane::menus
