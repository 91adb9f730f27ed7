#pragma once
// Where the board scene's parts go on a canvas of any shape. Three arrangements:
//  - wide (16:9 and wider): the players' panels in a left column, the move log in a right
//    column, the board between them and the toolbar under it; a 16:9 canvas gets the
//    scene's first 1280x720 arrangement exactly, a wider one keeps the board centred and
//    moves the columns out to the edges;
//  - tablet (4:3, 3:2, up to a little under 16:9): the board on the left over the toolbar,
//    one right column with a panel at each end and the log between them;
//  - portrait (phones): a panel above the board, under it a band with the other panel
//    and the log, the toolbar at the bottom.
// The layout is redone whenever the canvas changes (a window resized).

#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

#include <string>

namespace korvane::board {

enum class ScreenShape {
    Wide,
    Tablet,
    Portrait
};

inline constexpr platform::Vec2 BANNER_SIZE{620, 94};
inline constexpr platform::Vec2 RATE_SIZE{300, 100};
inline constexpr platform::Vec2 MOVE_BOX_SIZE{300, 104};
// The log's foot that holds its step buttons, and its head that holds its title.
inline constexpr float LOG_FOOT        = 56;
inline constexpr float LOG_HEAD        = 50;
inline constexpr float LOG_WIDTH       = 300;
inline constexpr float LOG_FULL_HEIGHT = 600;
// Pieces a side has taken stand in rows of this many in its panel.
inline constexpr int TAKEN_PER_ROW = 8;

// Every rectangle is in canvas pixels, bottom-left corner first.
struct BoardScreenLayout {
    ScreenShape shape = ScreenShape::Wide;
    platform::Vec2 canvas;
    // The camera's frame in 3D and in 2D, and the part of them the board is drawn in.
    platform::Rect boardFrame;
    platform::Rect flatFrame;
    platform::Rect boardArea;
    float twoDViewSize = 6.45f;  // the flat view's half height, in board units
    // The side panels: the side seen at the bottom of the board takes the bottom one. The
    // pieces a side has taken stand in two rows across its panel's lower part, `takenPitch`
    // apart.
    platform::Rect topPanel;
    platform::Rect bottomPanel;
    float takenPitch = 35;
    // The move log, and the log while the rate panel is shown (shorter where the two share
    // a column).
    platform::Rect log;
    platform::Rect logBesideRate;
    platform::Rect toolbar;  // the widest row of game buttons, centred
    platform::Rect progressBar;
    platform::Rect banner;  // the end-of-game banner, at its scale
    // The typed move's box: clear of the board, the panels and the log's step buttons (on a
    // tablet over the log's older rows, under its title).
    platform::Rect moveBox;
    float bannerScale = 1;
    platform::Rect showResult;  // the button that brings the banner back
    platform::Rect rateApp;
    platform::Rect closeLog;
    platform::Rect cameraLock;
    // Shift of the centred dialogs (authored around the 16:9 canvas's centre).
    platform::Vec2 dialogShift;
    // The shift of a dialog whose box lies at `box` on the 1280x720 frame: dialogShift, less
    // what would take the box off the canvas (a board near the canvas's edge).
    platform::Vec2 dialogShiftFor(const platform::Rect& box) const;
    // The pause panel's layer: where it stands, its scale (below 1 where the board's column
    // is too small for its box) and where its box then is.
    platform::Vec2 pauseShift;
    float dialogScale = 1;
    platform::Rect pauseBox;
};

BoardScreenLayout boardScreenLayout(platform::Vec2 canvas);

// Where one panel's parts go, in the panel's own pixels: its picture and name in a row at
// the top, the taken pieces in two rows of TAKEN_PER_ROW under them.
struct SidePanelLayout {
    platform::Rect avatar;
    platform::Rect name;
    platform::Rect clock;
    float takenSize = 32;
    // The bottom-left corner of taken piece `index` (0 = the first taken).
    platform::Vec2 taken(int index) const;

    float takenPitch = 35;
    platform::Vec2 firstTaken;  // the first row's first slot
};
SidePanelLayout sidePanelLayout(platform::Vec2 panelSize, float takenPitch);

// Lines the move log shows at a panel height.
int logLinesFor(float height);

// Places the scene's widgets and the camera's frame for the current canvas, at start and
// again whenever the canvas changes, the rate panel comes or goes, the clocks appear or a
// piece is taken.
class ScreenLayoutScript : public platform::Component {
public:
    void start() override;
    void update() override;

private:
    // What the layout follows besides the canvas.
    struct Watched {
        platform::Vec2 canvas;
        bool flat    = false;   // the flat board: its camera frames the board's area
        bool rate    = false;   // the rate panel shown: the log makes room for it
        bool clocks  = false;   // the clocks shown: the names make room for them
        int taken[2] = {0, 0};  // taken pieces shown in the white and the black panel
        bool operator==(const Watched& o) const {
            return canvas.x == o.canvas.x && canvas.y == o.canvas.y && flat == o.flat
                   && rate == o.rate && clocks == o.clocks && taken[0] == o.taken[0]
                   && taken[1] == o.taken[1];
        }
    };
    Watched _watched() const;
    void _apply();
    void _placeSidePanel(const std::string& prefix, const BoardScreenLayout& layout);
    Watched _laidOut;
    platform::GameObject* _rate                   = nullptr;
    platform::Text* _clock                        = nullptr;
    platform::Image* _slots[2][2 * TAKEN_PER_ROW] = {};
};

}  // namespace korvane::board
