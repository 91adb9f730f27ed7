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

#include "platform/math.h"
#include "scene_kit/canvas_layout.h"

namespace korvane::board {

enum class ScreenShape {
    Wide,
    Tablet,
    Portrait
};

inline constexpr platform::Vec2 SIDE_PANEL_SIZE{300, 110};
inline constexpr platform::Vec2 BANNER_SIZE{620, 94};
inline constexpr float LOG_WIDTH       = 300;
inline constexpr float LOG_FULL_HEIGHT = 600;

struct BoardScreenLayout {
    ScreenShape shape = ScreenShape::Wide;
    platform::Vec2 canvas;
    // The camera's frame: the board is drawn inside it.
    platform::Rect boardFrame;
    // Bottom-left corners of the side panels: the side seen at the bottom of the board
    // takes the bottom one.
    platform::Vec2 topPanel;
    platform::Vec2 bottomPanel;
    platform::Rect log;
    float toolbarCentreX = 640;
    platform::Vec2 progressBar;  // bottom-left of the engine's progress bar
    platform::Vec2 banner;       // bottom-left of the end-of-game banner
    float bannerScale = 1;
    platform::Vec2 showResult;  // bottom-left of the button that brings the banner back
    platform::Vec2 rateApp;
    platform::Vec2 closeLog;
    platform::Vec2 cameraLock;  // centre
    // Shift of the centred dialogs (authored around the 16:9 canvas's centre).
    platform::Vec2 dialogShift;
};

BoardScreenLayout boardScreenLayout(platform::Vec2 canvas);

// Lines the move log shows at a panel height.
int logLinesFor(float height);

// Places the scene's widgets and the camera's frame for the current canvas, at start and
// again whenever the canvas changes.
class ScreenLayoutScript : public kit::CanvasLayout {
protected:
    void layOut(platform::Vec2 canvas) override;
};

}  // namespace korvane::board
