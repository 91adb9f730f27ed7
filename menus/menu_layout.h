#pragma once
// Where the menu's elements stand, for each shape of canvas. The menu has two
// arrangements: the landscape one, authored on a 1280x720 stage (960 to 1800 wide) that
// is scaled by one factor and centred in the canvas, and the portrait one for canvases
// taller than wide,
// a 720-wide column at least 1280 tall whose top and bottom rows follow the canvas's
// height. Both are pure functions of the canvas, so a test can check every shape without
// a scene.
//
// Every moving element starts off screen; the homes below double as the places elements
// slide back to when they are hidden, so each one lies fully outside the canvas for its
// widest user on every canvas shape: beside the 1280-wide stage on a 2.5:1 canvas, and
// above and below the portrait column of a 1:2.5 phone.

#include "platform/math.h"

#include <string_view>
#include <vector>

namespace korvane::menus::layout {

// Off-screen homes: left and right of the canvas for the big panels and buttons (wide
// enough for the 880-pixel panels), below it for the bottom row, above it for the title.
inline constexpr float LEFT_HOME   = -1000.0f;
inline constexpr float RIGHT_HOME  = 2300.0f;
inline constexpr float BELOW_HOME  = -1300.0f;
inline constexpr float LAUNCH_HOME = -1400.0f;
inline constexpr float ABOVE_HOME  = 2050.0f;

// The landscape stage as authored: the rows the controller slides things into. On a
// canvas of another shape the stage takes the canvas's width, from 960 (4:3) to 1800
// (2.5:1), instead of shrinking: what is centred stays centred, the right column follows
// the right edge.
inline constexpr platform::Vec2 LANDSCAPE_STAGE{1280, 720};
inline constexpr float LANDSCAPE_LEAST_WIDTH = 960.0f;
inline constexpr float LANDSCAPE_MOST_WIDTH  = 1800.0f;
inline constexpr float MODE_BUTTONS_Y        = 375.0f;
inline constexpr float PANEL_Y               = 300.0f;

inline constexpr platform::Vec2 MODE_BUTTON_SIZE{340, 170};
inline constexpr platform::Vec2 CHOICE_BUTTON_SIZE{250, 60};
inline constexpr platform::Vec2 WIDE_PANEL_SIZE{880, 340};
inline constexpr platform::Vec2 PROFILE_PANEL_SIZE{380, 340};
inline constexpr platform::Vec2 ROW_BUTTON_SIZE{150, 56};

// Bottom-row columns.
inline constexpr float LEFT_COLUMN_X  = 95.0f;
inline constexpr float LINK_COLUMN_X  = 260.0f;
inline constexpr float RIGHT_COLUMN_X = 1185.0f;
inline constexpr float CENTRE_X       = 640.0f;

// The portrait column: its width, its least height, and the smallest side of anything a
// thumb presses on it, in stage pixels (on a 9:16 phone one stage pixel is 1.5 screen
// pixels of a 1080-wide screen, so 72 is about 7 mm).
inline constexpr float PORTRAIT_WIDTH        = 720.0f;
inline constexpr float PORTRAIT_LEAST_HEIGHT = 1280.0f;
inline constexpr float PORTRAIT_TOUCH        = 72.0f;

}  // namespace korvane::menus::layout

namespace korvane::menus {

enum class MenuArrangement {
    Landscape,
    Portrait
};

// Where each screen puts its moving elements, on the axis they slide along (the other axis
// is the element's placement), in stage pixels.
struct MenuSpots {
    float modeLeftX  = 0;  // the one-player button on the main screen
    float modeRightX = 0;  // the two-player button on the main screen
    float centreX    = 0;  // the one-player button with a game to continue, the panels
    float player1X   = 0;  // the two-player screen's profile cards
    float player2X   = 0;
    float rowY       = 0;  // Quit, Back, Rules, Options
    float playY      = 0;  // Play
    float noteY      = 0;  // the options screen's "saved at once" note
    float titleY     = 0;
    platform::Vec2 newGame;  // the choices that come out from under the one-player button
    platform::Vec2 lastGame;
    friend bool operator==(const MenuSpots&, const MenuSpots&) = default;
};

struct MenuLayout {
    MenuArrangement arrangement = MenuArrangement::Landscape;
    platform::Vec2 stage;   // the stage's size in stage pixels
    float scale = 1;        // canvas pixels per stage pixel
    platform::Vec2 offset;  // canvas position of the stage's bottom-left corner
    MenuSpots spots;
};

// The arrangement for a canvas: portrait when it is taller than wide.
MenuLayout menuLayoutFor(platform::Vec2 canvas);

// Which axis of an element the menu's slides own; the stage sets only the other one.
enum class SlideAxis {
    None,
    X,
    Y,
    XY
};

// One element of the portrait arrangement, by object name: its position in its parent (in
// stage pixels for the stage's children), its size before scaling ({0, 0} keeps the
// authored one) and its scale. In the landscape arrangement every element is as built.
struct Placement {
    std::string_view name;
    platform::Vec2 at;
    platform::Vec2 size;
    float scale    = 1;
    SlideAxis axis = SlideAxis::None;
};

std::vector<Placement> portraitPlacements(float stageHeight);

// How the landscape arrangement moves an element from where it was built on a stage
// narrower or wider than 1280 pixels: across by `dx`, and to `width` when that is not 0.
struct Shift {
    std::string_view name;
    float dx    = 0;
    float width = 0;
};

std::vector<Shift> landscapeShifts(float stageWidth);

// Objects drawn in one arrangement only (the consent text is broken into shorter lines
// for the narrow column).
inline constexpr std::string_view LANDSCAPE_ONLY[] = {"CookieText1", "CookieText2", "CookieText3"};
inline constexpr std::string_view PORTRAIT_ONLY[]  = {"CookieTall1", "CookieTall2", "CookieTall3",
                                                      "CookieTall4", "CookieTall5"};

}  // namespace korvane::menus
